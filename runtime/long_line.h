// The drawing of a single-line box whose text is far wider than the box.
//
// QLineEdit::paintEvent measures its whole text once more (for the line's
// height) and draws every glyph of the line on each paint, the caret's
// blinks included: with a million pasted characters each paint takes a good
// part of a second. Past min_length characters the box draws only the
// characters around the caret instead, laid out on their own. Its scroll is
// kept as an offset from QLineEdit's own scroll, which only QLineEdit's paint
// updates; mouse positions and the caret rectangle given to input methods are
// moved by that offset, so that QLineEdit still maps them to the right
// characters.
#pragma once

#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <optional>

class QMouseEvent;
class QPainter;
class QStyleOptionFrame;

namespace rt {

class LongLineView {
public:
    static constexpr qsizetype min_length = 1024;

    explicit LongLineView(QLineEdit* box);
    // Whether the box draws itself: a long text and no composition, which
    // only QLineEdit knows how to show.
    bool active() const;
    void set_composing(bool composing) { composing_ = composing; }
    // QLineEdit has just drawn the box: its own scroll is the one shown.
    void qt_painted()
    {
        offset_ = 0;
        qt_caret_x_.reset();
    }
    // qt_caret_x gives the caret's x in the box as QLineEdit's own scroll
    // puts it; asked again only after a change, since it walks the line.
    void paint(QPainter& painter, const QStyleOptionFrame& panel, const QRect& contents,
               const std::function<int()>& qt_caret_x);
    // A mouse event at the same character under QLineEdit's own scroll.
    QMouseEvent to_qt(const QMouseEvent& event) const;
    int offset() const { return offset_; }

private:
    void caret_moved();
    void start_blink();
    void blink();

    QLineEdit* box_;
    int offset_ = 0;  // this view's scroll minus QLineEdit's, in pixels
    std::optional<int> qt_caret_x_;
    bool composing_ = false;
    bool caret_on_ = true;
    QTimer blink_;
};

}  // namespace rt
