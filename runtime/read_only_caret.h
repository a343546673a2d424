// Qt draws no caret in a read-only QLineEdit, so a user who clicks into one
// cannot see where the caret is. This draws it over the box, blinking at the
// platform's rate while the box has the focus, as an editable box does.
#pragma once

#include <QBasicTimer>
#include <QObject>

class QLineEdit;
class QPainter;

namespace rt {

class ReadOnlyCaret : public QObject {
public:
    explicit ReadOnlyCaret(QLineEdit* box);
    // Called by the box's paint event, after Qt has drawn the box.
    void paint(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Shows the caret and starts a blink period from the beginning.
    void restart();
    void stop();

    QLineEdit* box_;
    QBasicTimer blink_;
    bool shown_ = false;
};

}  // namespace rt
