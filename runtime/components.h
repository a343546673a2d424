// The component kinds of the form runtime, built on Qt Widgets. Each raises
// its events through raise_component_event with its window and name.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <string>

#include "runtime/window_description.h"

namespace rt {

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

class EditBox : public QLineEdit, public ContentBox {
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool typed_char_passes(QChar c) const;
    QString filtered(const QString& typed) const;
    void text_replaced();
    void rewrite_as_integer(int noted_position);
    void raise(int event_number);

    WindowId window_;
    std::string name_;
    InputMode mode_;
    bool has_spinner_ = false;
    int spinner_min_ = 0, spinner_max_ = 0;
    bool write_in_progress_ = false;
    QString last_text_;
    SpinnerArrows* spinner_ = nullptr;
};

// The one multi-line box: read-only here, but it behaves like any edit box
// towards code. Its lines end in CR LF as the program writes them.
class MultiLineEditBox : public QPlainTextEdit, public ContentBox {
    Q_OBJECT
public:
    MultiLineEditBox(WindowId window, const ComponentDescription& description, QWidget* parent);
    QString content() const override;
    void write_content(const QString& text) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void text_replaced();
    void raise(int event_number);

    WindowId window_;
    std::string name_;
    bool write_in_progress_ = false;
    QString last_text_;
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

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(WindowId window, const ComponentDescription& description, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WindowId window_;
    std::string name_;
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    ComboBox(WindowId window, const ComponentDescription& description, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WindowId window_;
    std::string name_;
};

class Button : public QPushButton {
    Q_OBJECT
public:
    Button(WindowId window, const ComponentDescription& description, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WindowId window_;
    std::string name_;
};

// A caption shown as it is stored: '&' makes no mnemonic.
QString caption_without_mnemonics(const std::string& utf8);

}  // namespace rt
