// A window built from its description, with its components by name, its tab
// order, and the keys it handles before the focused component sees them.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/window_description.h"

namespace rt {

class ContentBox;
class FrameExtentsWatch;

struct BuiltComponent {
    const ComponentDescription* description;
    QWidget* widget;
    ContentBox* content_box;  // edit boxes only
};

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const WindowDescription& description);
    ~FormWindow() override;

    WindowId id() const { return id_; }
    const BuiltComponent* find(std::string_view name) const;
    // Tab and Shift+Tab: the tab stops from the last in description order to
    // the first, cycling both ways.
    void move_focus(bool forward);
    const std::vector<QWidget*>& tab_order() const { return tab_order_; }
    // Outer size, frame included, as the window manager draws the frame; a
    // new frame keeps the top-left corner where the user left it.
    void hold_outer_size();
    void centre_on_screen();

    // Builds the components; false when the description cannot be built.
    bool build_components(const WindowDescription& description);

protected:
    bool event(QEvent* event) override;

private:
    // Each box by the caption that names it on the window, the others by their own.
    void name_for_screen_readers(const WindowDescription& description);

    WindowId id_;
    QSize outer_size_;
    bool frame_known_ = false;
    QPoint frame_origin_;
    std::unique_ptr<FrameExtentsWatch> frame_watch_;
    std::map<std::string, BuiltComponent, std::less<>> components_;
    std::vector<QWidget*> tab_order_;
};

// Top-left corner of a window of that outer size centred on that screen.
QPoint centred_position(QSize screen, QSize outer);

// Installed once on the application: Esc, Tab and Shift+Tab for form windows.
void install_window_keys();

}  // namespace rt
