#include "runtime/long_line.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace rt {
namespace {

// QLineEdit's own margins around the line inside its contents rectangle.
constexpr int horizontal_margin = 2;
constexpr int vertical_margin = 1;

// The characters QLineEdit shows as spaces, so that no box glyph appears.
QString as_displayed(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09) || u == QChar::LineSeparator || u == QChar::ParagraphSeparator ||
            u == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return text;
}

}  // namespace

LongLineView::LongLineView(QLineEdit* box) : box_(box)
{
    QObject::connect(&blink_, &QTimer::timeout, box, [this] { blink(); });
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [this] { caret_moved(); });
    QObject::connect(box, &QLineEdit::selectionChanged, box, [this] { caret_moved(); });
    QObject::connect(box, &QLineEdit::textChanged, box, [this] { caret_moved(); });
}

bool LongLineView::active() const { return !composing_ && box_->text().size() >= min_length; }

// QLineEdit repaints only around the caret when it moves or blinks, and it
// puts that area where its own scroll would show the caret: this view
// repaints the whole box itself, and blinks its own caret.
void LongLineView::caret_moved()
{
    qt_caret_x_.reset();
    if (!active()) {
        blink_.stop();
        return;
    }
    start_blink();
    box_->update();
}

void LongLineView::start_blink()
{
    caret_on_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0 && box_->hasFocus())
        blink_.start(flash / 2);
}

void LongLineView::blink()
{
    if (!active() || !box_->hasFocus()) {
        blink_.stop();
        caret_on_ = true;
    } else {
        caret_on_ = !caret_on_;
    }
    box_->update();
}

void LongLineView::paint(QPainter& painter, const QStyleOptionFrame& panel, const QRect& contents,
                         const std::function<int()>& qt_caret_x)
{
    if (!qt_caret_x_)
        qt_caret_x_ = qt_caret_x();
    if (!blink_.isActive() && box_->hasFocus())
        start_blink();
    box_->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, box_);
    painter.setClipRect(contents);

    // Enough characters on either side to fill the box from the caret,
    // even with the caret at one of its edges.
    const QString text = box_->text();
    const qsizetype caret = box_->cursorPosition();
    const qsizetype reach = 2 * qsizetype{std::max(contents.width(), 64)};
    qsizetype from = std::max<qsizetype>(0, caret - reach);
    qsizetype to = std::min(text.size(), caret + reach);
    if (from > 0 && text[from].isLowSurrogate())
        --from;
    if (to < text.size() && text[to].isLowSurrogate())
        ++to;
    QTextLayout layout(as_displayed(text.mid(from, to - from)), box_->font(), box_);
    QTextOption option = layout.textOption();
    option.setTextDirection(box_->layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    const QFontMetrics fm = box_->fontMetrics();
    const int line_height = std::max(fm.boundingRect(layout.text()).height(), fm.height());
    int top = contents.y() + (contents.height() - line_height + 1) / 2;
    if (box_->alignment() & Qt::AlignTop)
        top = contents.y() + vertical_margin;
    else if (box_->alignment() & Qt::AlignBottom)
        top = contents.y() + contents.height() - line_height - vertical_margin;
    const QRect line_rect(contents.x() + horizontal_margin, top, contents.width() - 2 * horizontal_margin, line_height);

    // QLineEdit's scrolling rule, with positions measured from its own
    // scroll: the caret stays inside, and a known end of the text stays at
    // the right edge rather than leave room after it.
    const int width = line_rect.width();
    const qreal caret_in_layout = line.cursorToX(static_cast<int>(caret - from));
    const int qt_caret = *qt_caret_x_ - line_rect.x();
    std::optional<int> qt_start, qt_end;
    if (from == 0)
        qt_start = qt_caret - qRound(caret_in_layout);
    if (to == text.size())
        qt_end = qt_caret - qRound(caret_in_layout) + qRound(line.naturalTextWidth()) + 1;
    if (qt_start && qt_end && *qt_end - *qt_start <= width)
        offset_ = *qt_start;
    else if (qt_caret - offset_ >= width)
        offset_ = qt_caret - width + 1;
    else if (qt_caret - offset_ < 0)
        offset_ = qt_caret;
    else if (qt_end && *qt_end - offset_ < width)
        offset_ = *qt_end - width + 1;
    else if (qt_start)
        offset_ = std::max(*qt_start, offset_);

    const QPointF origin(line_rect.x() + qt_caret - offset_ - caret_in_layout,
                         line_rect.y() - (qRound(line.ascent()) - fm.ascent()));
    const QPalette palette = box_->palette();
    QList<QTextLayout::FormatRange> selections;
    if (box_->hasSelectedText()) {
        const qsizetype start = std::max<qsizetype>(box_->selectionStart(), from);
        const qsizetype end = std::min<qsizetype>(box_->selectionEnd(), to);
        if (start < end) {
            QTextLayout::FormatRange selected;
            selected.start = static_cast<int>(start - from);
            selected.length = static_cast<int>(end - start);
            selected.format.setBackground(palette.brush(QPalette::Highlight));
            selected.format.setForeground(palette.brush(QPalette::HighlightedText));
            selections.append(selected);
        }
    }
    painter.setPen(palette.text().color());
    layout.draw(&painter, origin, selections, contents);
    // Read-only boxes show their caret too.
    if (caret_on_ && box_->hasFocus())
        layout.drawCursor(&painter, origin, static_cast<int>(caret - from),
                          box_->style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, box_));
}

// The pointer stays where it is on the screen; only its place in the box
// moves.
QMouseEvent LongLineView::to_qt(const QMouseEvent& event) const
{
    const QPointF shift(offset_, 0);
    return QMouseEvent(event.type(), event.position() + shift, event.scenePosition() + shift, event.globalPosition(),
                       event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
}

}  // namespace rt
