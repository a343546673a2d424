// The component kinds of the form runtime, built on Qt Widgets. Each raises
// its events through raise_component_event with its window and name.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <QFocusEvent>

#include <functional>
#include <string>
#include <utility>

#include "runtime/events.h"
#include "runtime/long_line.h"
#include "runtime/window_description.h"

namespace rt {

// A focus change to or from a popup (a context menu, the period list) leaves
// the keyboard focus where it was, as far as the program is concerned.
inline bool is_real_focus_change(const QFocusEvent* event) { return event->reason() != Qt::PopupFocusReason; }

// What every kind that raises events shares: its window and name, and the
// got-focus and lost-focus events.
template <typename QtWidget>
class FormComponent : public QtWidget {
public:
    template <typename... Args>
    FormComponent(WindowId window, std::string name, Args&&... args)
        : QtWidget(std::forward<Args>(args)...), window_(window), name_(std::move(name))
    {
    }

protected:
    void raise(int event_number) { raise_component_event(window_, name_, event_number); }
    void focusInEvent(QFocusEvent* event) override
    {
        QtWidget::focusInEvent(event);
        if (is_real_focus_change(event))
            raise(event_got_focus);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QtWidget::focusOutEvent(event);
        if (is_real_focus_change(event))
            raise(event_lost_focus);
    }

private:
    WindowId window_;
    std::string name_;
};

// An edit box as the handlers see it: a content to read and write.
class ContentBox {
public:
    virtual ~ContentBox() = default;
    virtual QString content() const = 0;
    // The write from code: the text replaced with its own notifications
    // dropped, then the content-changed event raised exactly once.
    virtual void write_content(const QString& text) = 0;
};

class SpinnerArrows;
class ReadOnlyCaret;

class EditBox : public FormComponent<QLineEdit>, public ContentBox {
    Q_OBJECT
public:
    EditBox(WindowId window, const ComponentDescription& description, QWidget* parent);
    QString content() const override { return text(); }
    void write_content(const QString& text) override;
    // One step of the spinner's up or down arrow.
    void spinner_step(bool up);
    // Puts the spinner beside the box, in the box's parent as it is now.
    void attach_spinner();
    SpinnerArrows* spinner() const { return spinner_; }
    bool has_spinner_setting() const { return has_spinner_; }

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool takes_input_method() const;
    // Decimal and integer boxes judge every typed character.
    bool filters_typing() const;
    bool typed_char_passes(QChar c) const;
    QString filtered(const QString& typed) const;
    void text_replaced();
    void rewrite_as_integer(int noted_position);
    // A mouse event moved to where QLineEdit's own scroll has its character.
    void pass_to_qt(QMouseEvent* event, const std::function<void(QMouseEvent*)>& qt_handler);

    InputMode mode_;
    bool has_spinner_ = false;
    int spinner_min_ = 0, spinner_max_ = 0;
    bool write_in_progress_ = false;
    SpinnerArrows* spinner_ = nullptr;
    ReadOnlyCaret* caret_ = nullptr;  // read-only boxes only
    LongLineView long_line_{this};
};

// The one multi-line box: read-only here, but it behaves like any edit box
// towards code. Its lines end in CR LF as the program writes them.
class MultiLineEditBox : public FormComponent<QPlainTextEdit>, public ContentBox {
    Q_OBJECT
public:
    MultiLineEditBox(WindowId window, const ComponentDescription& description, QWidget* parent);
    QString content() const override;
    void write_content(const QString& text) override;
    using QPlainTextEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

protected:
    // Only caret movement scrolls the box: the wheel does not, nor zooms it.
    void wheelEvent(QWheelEvent* event) override;

private:
    void text_replaced();

    bool write_in_progress_ = false;
};

// The up/down arrow pair standing against an edit box's right edge, outside
// it; never a tab stop. It follows its box's geometry, visibility and
// enabled state.
class SpinnerArrows : public QWidget {
    Q_OBJECT
public:
    SpinnerArrows(EditBox* box);
    QToolButton* up_arrow() const { return up_; }
    QToolButton* down_arrow() const { return down_; }
    static constexpr int width_px = 18;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_box();

    EditBox* box_;
    QToolButton* up_;
    QToolButton* down_;
};

class CheckBox : public FormComponent<QCheckBox> {
    Q_OBJECT
public:
    CheckBox(WindowId window, const ComponentDescription& description, QWidget* parent);
};

class ComboBox : public FormComponent<QComboBox> {
    Q_OBJECT
public:
    ComboBox(WindowId window, const ComponentDescription& description, QWidget* parent);
};

// Its caption at the left end of its top edge, the frame line running
// through it, and its inside in the window's own background colour: Qt's
// styles put the caption above the frame, some over a shaded panel.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(const ComponentDescription& description, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Button : public FormComponent<QPushButton> {
    Q_OBJECT
public:
    Button(WindowId window, const ComponentDescription& description, QWidget* parent);
};

// A caption shown as it is stored: '&' makes no mnemonic.
QString caption_without_mnemonics(const std::string& utf8);

}  // namespace rt
