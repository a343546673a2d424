#include "runtime/read_only_caret.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

namespace rt {

ReadOnlyCaret::ReadOnlyCaret(QLineEdit* box) : QObject(box), box_(box)
{
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::cursorPositionChanged, this, &ReadOnlyCaret::restart);
    connect(box_, &QLineEdit::selectionChanged, this, &ReadOnlyCaret::restart);
}

void ReadOnlyCaret::restart()
{
    blink_.stop();
    if (!box_->hasFocus())
        return;
    shown_ = true;
    // A flash time below 2 ms means a caret that does not blink.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash >= 2)
        blink_.start(flash / 2, this);
    box_->update();
}

void ReadOnlyCaret::stop()
{
    blink_.stop();
    shown_ = false;
    box_->update();
}

bool ReadOnlyCaret::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_) {
        if (event->type() == QEvent::FocusIn)
            restart();
        else if (event->type() == QEvent::FocusOut)
            stop();
    }
    return QObject::eventFilter(watched, event);
}

void ReadOnlyCaret::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != blink_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    shown_ = !shown_;
    box_->update();
}

void ReadOnlyCaret::paint(QPainter& painter) const
{
    if (!shown_ || !box_->hasFocus())
        return;
    // Like an editable box, no caret beside a selection unless the style
    // wants one.
    if (box_->hasSelectedText()) {
        QStyleOptionFrame option;
        option.initFrom(box_);
        if (!box_->style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, box_))
            return;
    }
    // Qt's caret rectangle reaches 5 pixels left of the caret, and one row
    // below the line it stands in.
    const QRect around = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int width = box_->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box_);
    // Inverting what lies beneath, as Qt's caret does, keeps it visible over a selection.
    if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(around.x() + 5, around.y(), width, around.height() - 1),
                     box_->palette().color(QPalette::Text));
}

}  // namespace rt
