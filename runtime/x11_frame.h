// The window's frame as the X server has it, and a request for the window
// manager to place it. Qt reads the frame extents once per configure notice
// and keeps them, so after a move that the window manager sends before the
// new extents Qt would go on with those of the old frame.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace rt {

struct X11Frame {
    QMargins extents;  // as the window manager announces them; none without one
    QRect client;      // the client area on the screen
};

// Nothing when the window is not on an X server or has no native window yet.
std::optional<X11Frame> x11_frame(const QWidget* window);

// Asks the window manager to put the client area at `position`, the client's
// own corner whatever the frame, with that size. False when not on X.
bool x11_move_client(const QWidget* window, QPoint position, QSize size);

// Calls `changed`, from the event loop, after each change of the window's
// frame extents: the window manager may change them without moving the window.
class FrameExtentsWatch : public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QWidget* window, std::function<void()> changed);
    ~FrameExtentsWatch() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QWidget* window_;
    std::function<void()> changed_;
    std::uint32_t extents_atom_ = 0;
};

}  // namespace rt
