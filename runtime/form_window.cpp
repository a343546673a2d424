#include "runtime/form_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "runtime/components.h"
#include "runtime/run_state.h"
#include "runtime/x11_frame.h"

namespace rt {
namespace {

QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// 9 pt at 96 dpi: the size every caption of the layout was drawn for.
constexpr int gui_font_pixels = 12;

QWidget* create_component(WindowId window, const ComponentDescription& d, QWidget* parent)
{
    switch (d.kind) {
    case ComponentKind::label: {
        auto* label = new QLabel(utf8(d.text), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(false);
        return label;
    }
    case ComponentKind::group_box: return new GroupBox(d, parent);
    case ComponentKind::edit_box:
        if (d.multiline)
            return new MultiLineEditBox(window, d, parent);
        return new EditBox(window, d, parent);
    case ComponentKind::check_box: return new CheckBox(window, d, parent);
    case ComponentKind::combo_box: return new ComboBox(window, d, parent);
    case ComponentKind::button: return new Button(window, d, parent);
    }
    return nullptr;
}

// The label or check box that names a box on the window: the nearest one
// left of it on its row (same parent, overlapping it vertically).
const ComponentDescription* naming_caption(const WindowDescription& d, const ComponentDescription& box)
{
    const ComponentDescription* nearest = nullptr;
    for (const auto& c : d.components) {
        if ((c.kind != ComponentKind::label && c.kind != ComponentKind::check_box) || c.parent != box.parent)
            continue;
        const bool same_row = c.top < box.top + box.height && box.top < c.top + c.height;
        if (same_row && c.left < box.left && (!nearest || c.left + c.width > nearest->left + nearest->width))
            nearest = &c;
    }
    return nearest;
}

class WindowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* window = qobject_cast<FormWindow*>(static_cast<QWidget*>(watched)->window());
        if (!window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            window->close();
            return true;
        }
        if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            window->move_focus(true);
            return true;
        }
        if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) && mods == Qt::ShiftModifier) {
            window->move_focus(false);
            return true;
        }
        // Arrow keys move no focus; Qt's buttons and check boxes would, and
        // do nothing else with them.
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
                           key->key() == Qt::Key_Down;
        if (arrow && qobject_cast<QAbstractButton*>(watched))
            return true;
        return false;
    }
};

}  // namespace

QPoint centred_position(QSize screen, QSize outer)
{
    // Truncating division: a screen smaller than the window gives a negative position.
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

FormWindow::FormWindow(const WindowDescription& d)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      id_(d.id), outer_size_(d.width, d.height)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(utf8(d.name));
    setAccessibleName(utf8(d.name));
    setWindowTitle(utf8(d.caption));
    if (!d.icon.empty())
        setWindowIcon(QIcon(utf8(d.icon)));
    QFont font = QApplication::font();
    font.setPixelSize(gui_font_pixels);
    setFont(font);
    // Until the window manager's frame is known, the client area takes the
    // whole outer size (as it does where nothing draws a frame).
    setFixedSize(outer_size_);
    centre_on_screen();
    frame_watch_ = std::make_unique<FrameExtentsWatch>(this, [this] { hold_outer_size(); });
}

void FormWindow::centre_on_screen()
{
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const QPoint frame_position = centred_position(screen.size(), outer_size_);
    if (windowHandle() && windowHandle()->handle())
        windowHandle()->setFramePosition(frame_position);
    else
        move(frame_position);
}

FormWindow::~FormWindow() { window_destroyed(id_); }

bool FormWindow::build_components(const WindowDescription& d)
{
    // Created in reverse description order, all on the window at first.
    for (auto it = d.components.rbegin(); it != d.components.rend(); ++it) {
        QWidget* w = create_component(id_, *it, this);
        w->setObjectName(utf8(it->name));
        w->setGeometry(it->left, it->top, it->width, it->height);
        auto* box = dynamic_cast<ContentBox*>(w);
        components_.emplace(it->name, BuiltComponent{&*it, w, box});
    }
    // Children of a group box move into it, their left and top unchanged.
    for (const auto& c : d.components) {
        if (c.parent == window_parent_name)
            continue;
        const BuiltComponent* parent = find(c.parent);
        if (!parent || parent->description->kind != ComponentKind::group_box || c.parent == c.name)
            return false;
        QWidget* w = find(c.name)->widget;
        const QRect r = w->geometry();
        w->setParent(parent->widget);
        w->setGeometry(r);
        w->show();
    }
    for (const auto& c : d.components) {
        QWidget* w = find(c.name)->widget;
        if (auto* combo = qobject_cast<ComboBox*>(w)) {
            // The stored height bounds the dropped-down list; the closed box
            // takes the height that the font needs.
            const int closed = combo->sizeHint().height();
            combo->setGeometry(c.left, c.top, c.width, closed);
            const int row = std::max(1, combo->view()->sizeHintForRow(0));
            if (c.list_height > closed)
                combo->setMaxVisibleItems(std::max(1, (c.list_height - closed) / row));
        }
        if (auto* box = qobject_cast<EditBox*>(w))
            box->attach_spinner();
    }
    name_for_screen_readers(d);
    // Earlier in description order lies above later, within each parent.
    for (auto it = d.components.rbegin(); it != d.components.rend(); ++it)
        find(it->name)->widget->raise();
    for (auto it = d.components.rbegin(); it != d.components.rend(); ++it) {
        QWidget* w = find(it->name)->widget;
        if (it->tab_stop && it->kind != ComponentKind::label && it->kind != ComponentKind::group_box) {
            w->setFocusPolicy(Qt::StrongFocus);
            tab_order_.push_back(w);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
    for (std::size_t i = 1; i < tab_order_.size(); ++i)
        QWidget::setTabOrder(tab_order_[i - 1], tab_order_[i]);
    if (!tab_order_.empty())
        tab_order_.front()->setFocus(Qt::OtherFocusReason);
    return true;
}

void FormWindow::name_for_screen_readers(const WindowDescription& d)
{
    for (const auto& c : d.components) {
        QWidget* w = find(c.name)->widget;
        if (c.kind != ComponentKind::edit_box && c.kind != ComponentKind::combo_box) {
            w->setAccessibleName(utf8(c.text));
            continue;
        }
        // Set explicitly: Qt would otherwise fall back on the group box's caption.
        const ComponentDescription* naming = naming_caption(d, c);
        w->setAccessibleName(utf8(naming ? naming->text : c.name));
        // A buddy would turn an '&' of the caption into a mnemonic.
        auto* label = naming ? qobject_cast<QLabel*>(find(naming->name)->widget) : nullptr;
        if (label && !label->text().contains(u'&'))
            label->setBuddy(w);
        if (auto* box = qobject_cast<EditBox*>(w); box && box->spinner())
            box->spinner()->setAccessibleName(w->accessibleName());
    }
}

const BuiltComponent* FormWindow::find(std::string_view name) const
{
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : &it->second;
}

void FormWindow::move_focus(bool forward)
{
    std::vector<QWidget*> steps;
    for (QWidget* w : tab_order_)
        if (w->isVisible() && w->isEnabled())
            steps.push_back(w);
    if (steps.empty())
        return;
    auto at = std::find(steps.begin(), steps.end(), QApplication::focusWidget());
    std::size_t next = 0;
    if (at == steps.end())
        next = forward ? 0 : steps.size() - 1;
    else {
        const std::size_t here = static_cast<std::size_t>(at - steps.begin());
        next = forward ? (here + 1) % steps.size() : (here + steps.size() - 1) % steps.size();
    }
    steps[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void FormWindow::hold_outer_size()
{
    if (isMinimized())
        return;
    const QRect outer = frameGeometry();
    const X11Frame frame = x11_frame(this).value_or(
        X11Frame{QMargins(geometry().x() - outer.x(), geometry().y() - outer.y(), outer.right() - geometry().right(),
                          outer.bottom() - geometry().bottom()),
                 geometry()});
    const QMargins& e = frame.extents;
    const QSize client = outer_size_ - QSize(e.left() + e.right(), e.top() + e.bottom());
    if (!client.isValid())
        return;
    if (client == frame.client.size()) {
        // The outer size holds; a move is the user's.
        if (frame_known_)
            frame_origin_ = frame.client.topLeft() - QPoint(e.left(), e.top());
        return;
    }
    // A new frame: the client area takes what the outer size leaves of it.
    // The window is centred with its first frame; later ones (the window
    // manager's Un/Decorate) keep the corner where it was.
    if (!frame_known_) {
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
        frame_origin_ = centred_position(screen.size(), outer_size_);
        frame_known_ = true;
    }
    setFixedSize(client);
    // Qt's request for the new size carries the position and extents Qt
    // last heard of; this one, sent after it, has the last word.
    const QPoint position = frame_origin_ + QPoint(e.left(), e.top());
    QTimer::singleShot(0, this, [this, position, client] {
        if (!x11_move_client(this, position, client) && windowHandle() && windowHandle()->handle())
            windowHandle()->setFramePosition(frame_origin_);
    });
}

bool FormWindow::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show: QTimer::singleShot(0, this, &FormWindow::hold_outer_size); [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange: hold_outer_size(); break;
    default: break;
    }
    return result;
}

void install_window_keys()
{
    static WindowKeys* keys = nullptr;
    if (!keys) {
        keys = new WindowKeys(qApp);
        qApp->installEventFilter(keys);
    }
}

}  // namespace rt
