/*
 * Asks the X server where a window and its frame stand, moves the window through the window
 * manager, and reports when the frame's extents change. It shares Qt's own xcb connection; on
 * other platforms there is none, so the calls return nothing or false and the watch installs no
 * filter. x11_frame reads the extents from a property on the client window, and FrameExtentsWatch
 * listens for changes to that same property so that its owner can react.
 */
#include "runtime/x11_frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace rt {
namespace {

xcb_connection_t* x11_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t x11_atom(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create an atom it does not have yet, so XCB_ATOM_NONE here means that
    // the request itself failed.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t root_of(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::optional<X11Frame> x11_frame(const QWidget* window)
{
    xcb_connection_t* c = x11_connection();
    // internalWinId does not create a native window, as winId would; 0 means there is none to ask
    // about yet.
    if (!c || !window->internalWinId())
        return std::nullopt;
    static const xcb_atom_t extents_atom = x11_atom(c, "_NET_FRAME_EXTENTS");
    const auto client = static_cast<xcb_window_t>(window->internalWinId());
    const xcb_window_t root = root_of(c);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
    // The client's corner is translated to the root, since a window manager may put the client
    // inside a frame window, and the geometry's x and y are then relative to that.
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr);
    xcb_get_property_reply_t* extents =
        xcb_get_property_reply(c, xcb_get_property(c, 0, client, extents_atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<X11Frame> result;
    // Without usable extents the result still carries the client's place, with zero margins.
    if (size && place) {
        result = X11Frame{QMargins(), QRect(place->dst_x, place->dst_y, size->width, size->height)};
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents) == 16) {
            // Left, right, top, bottom.
            const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents));
            // QMargins takes left, top, right, bottom, so 1, 2, 30, 4 from the property become
            // QMargins(1, 30, 2, 4).
            result->extents = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        }
    }
    std::free(size);
    std::free(place);
    std::free(extents);
    return result;
}

bool x11_move_client(const QWidget* window, QPoint position, QSize size)
{
    xcb_connection_t* c = x11_connection();
    if (!c || !window->internalWinId())
        return false;
    static const xcb_atom_t moveresize = x11_atom(c, "_NET_MOVERESIZE_WINDOW");
    const xcb_window_t root = root_of(c);
    if (moveresize == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->internalWinId());
    message.type = moveresize;
    // Static gravity; x, y, width and height given; sent by an application.
    message.data.data32[0] = XCB_GRAVITY_STATIC | 0xf00u | (1u << 12);
    message.data.data32[1] = static_cast<uint32_t>(position.x());
    message.data.data32[2] = static_cast<uint32_t>(position.y());
    message.data.data32[3] = static_cast<uint32_t>(size.width());
    message.data.data32[4] = static_cast<uint32_t>(size.height());
    // Goes to the root, where the window manager listens with these masks. True means only that
    // the request was sent, not that the window has moved.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

FrameExtentsWatch::FrameExtentsWatch(QWidget* window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed))
{
    if (xcb_connection_t* c = x11_connection()) {
        extents_atom_ = x11_atom(c, "_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

// The base class's destructor takes the filter off the application.
FrameExtentsWatch::~FrameExtentsWatch() = default;

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t" || extents_atom_ == XCB_ATOM_NONE)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by a client; masking it lets 0x9c count as 28, a plain
    // property notification.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    // Runs changed_ from the event loop, after this filter has returned, and not at all if window_
    // is destroyed first.
    if (property->atom == extents_atom_ && window_->internalWinId() && property->window == window_->internalWinId())
        QTimer::singleShot(0, window_, changed_);
    return false;
}

}  // namespace rt
