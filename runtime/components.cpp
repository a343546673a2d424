#include "runtime/components.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

#include "runtime/events.h"
#include "runtime/gbk.h"
#include "runtime/integer_text.h"
#include "runtime/read_only_caret.h"

namespace rt {
namespace {

// White boxes with black text, read-only ones too; the selection shows only
// while the box has the focus.
void set_box_colours(QWidget* box)
{
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    box->setPalette(p);
}

// List rows one pixel taller than the style's own.
class ListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(size.height() + 1);
        return size;
    }
};

// A dropped-down list below the box, as tall as the stored height allows
// (scrolling when the rows do not fit), in every style: some styles would
// otherwise open a menu as tall as all the rows. The closed list is drawn
// black on white like an edit box, not as a button face.
class DropDownListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !combo || combo->editable) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The panel of an edit box, then the frame and arrow button that the
        // style draws around an editable list's field, which it leaves unpainted.
        QStyleOptionFrame field;
        field.QStyleOption::operator=(*combo);
        field.lineWidth = pixelMetric(PM_DefaultFrameWidth, &field, widget);
        field.state |= State_Sunken;
        drawPrimitive(PE_PanelLineEdit, &field, painter, widget);
        QStyleOptionComboBox framed(*combo);
        framed.editable = true;
        QProxyStyle::drawComplexControl(control, &framed, painter, widget);
    }
};

// Qt's push button draws its caption on one line; here it wraps onto more
// where it does not fit, still centred both ways.
class WrappingCaptionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextWordWrap, palette, enabled, text, role);
    }
};

// One instance of each style for all widgets that use it, over the
// application's own style.
template <typename Style>
QStyle* shared_style()
{
    static QPointer<Style> style;
    if (!style) {
        style = new Style(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

QString caption_without_mnemonics(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).replace(u'&', QStringLiteral("&&"));
}

// --- EditBox -------------------------------------------------------------------

EditBox::EditBox(WindowId window, const ComponentDescription& d, QWidget* parent)
    : FormComponent(window, d.name, parent), mode_(d.input_mode), has_spinner_(d.has_spinner),
      spinner_min_(d.spinner_min), spinner_max_(d.spinner_max)
{
    setReadOnly(mode_ == InputMode::read_only);
    if (mode_ == InputMode::read_only)
        caret_ = new ReadOnlyCaret(this);
    setMaxLength(std::numeric_limits<int>::max());  // no limit: Qt's own would cut texts at 32767
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    set_box_colours(this);
    write_in_progress_ = true;
    setText(QString::fromUtf8(d.text.data(), static_cast<qsizetype>(d.text.size())));
    setCursorPosition(0);
    write_in_progress_ = false;
    if (!takes_input_method())
        setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, &EditBox::text_replaced);
}

// Qt signals once per edit that touched the text, also when the edit put
// back the same text, and never for one that removed or inserted nothing.
void EditBox::text_replaced()
{
    if (!write_in_progress_)
        raise(event_changed_or_clicked);
}

void EditBox::write_content(const QString& new_text)
{
    write_in_progress_ = true;
    setText(new_text);
    setCursorPosition(0);
    write_in_progress_ = false;
    raise(event_changed_or_clicked);
}

bool EditBox::filters_typing() const { return mode_ == InputMode::decimal || mode_ == InputMode::integer; }

bool EditBox::typed_char_passes(QChar c) const
{
    const char16_t u = c.unicode();
    if (u < 32 || u == 0x7F)  // control characters, and Delete, which is no character
        return true;
    const bool digit_or_minus = (u >= u'0' && u <= u'9') || u == u'-';
    switch (mode_) {
    case InputMode::decimal: return digit_or_minus || u == u'.';
    case InputMode::integer: return digit_or_minus;
    default: return true;
    }
}

QString EditBox::filtered(const QString& typed) const
{
    QString kept;
    for (QChar c : typed)
        if (typed_char_passes(c))
            kept += c;
    return kept;
}

void EditBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Ctrl alone (or with Shift) types nothing in a Qt box: such a key is a
    // shortcut. Whatever Qt does type is judged: a character with Alt or
    // Meta, a keypad key with Ctrl, a formatting character with Ctrl+Shift.
    const Qt::KeyboardModifiers held = event->modifiers();
    const bool shortcut = (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier)) &&
                          !typed.isEmpty() && typed.front().category() != QChar::Other_Format;
    if (!typed.isEmpty() && !shortcut) {
        const QString kept = filtered(typed);
        if (kept.isEmpty()) {
            event->accept();  // dropped without a sound
            return;
        }
        if (filters_typing() && (kept != typed || kept.size() > 1)) {
            // Each character that passes goes in by itself, as its own key would.
            bool accepted = false;
            for (QChar c : kept) {
                QKeyEvent one(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                              event->nativeVirtualKey(), event->nativeModifiers(), QString(c), event->isAutoRepeat());
                QLineEdit::keyPressEvent(&one);
                accepted = accepted || one.isAccepted();
            }
            event->setAccepted(accepted);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// Only normal boxes take an input method. In the decimal and integer boxes
// its keys reach the typing filter as plain keys: a composition would take
// the selected text away before its characters were dropped. Qt itself
// answers yes for every line edit, read-only ones too.
bool EditBox::takes_input_method() const { return mode_ == InputMode::normal; }

void EditBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (takes_input_method()) {
        long_line_.set_composing(!event->preeditString().isEmpty());
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // An input method that sends anyway changes nothing here: no composition
    // touches the text, the selection or the caret, and each committed
    // character counts as if typed, in a box that takes typing.
    event->accept();
    if (isReadOnly())
        return;
    for (QChar c : event->commitString())
        if (typed_char_passes(c))
            insert(QString(c));
}

void EditBox::focusOutEvent(QFocusEvent* event)
{
    // FormComponent's own override is passed over on purpose: the rewrite must come before the lost-focus event.
    if (!is_real_focus_change(event)) {
        QLineEdit::focusOutEvent(event);  // NOLINT(bugprone-parent-virtual-call): see above
        return;
    }
    // Qt drops the selection on focus loss: note where it began first.
    const int noted = hasSelectedText() ? selectionStart() : cursorPosition();
    QLineEdit::focusOutEvent(event);  // NOLINT(bugprone-parent-virtual-call): see above
    if (mode_ == InputMode::integer)
        rewrite_as_integer(noted);
    raise(event_lost_focus);
}

void EditBox::paintEvent(QPaintEvent* event)
{
    if (!long_line_.active()) {
        QLineEdit::paintEvent(event);
        long_line_.qt_painted();
        if (caret_) {
            QPainter painter(this);
            caret_->paint(painter);
        }
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    // QLineEdit's caret rectangle starts 5 pixels left of the caret.
    long_line_.paint(painter, panel, contents, [this] { return cursorRect().x() + 5; });
}

void EditBox::pass_to_qt(QMouseEvent* event, const std::function<void(QMouseEvent*)>& qt_handler)
{
    QMouseEvent moved = long_line_.to_qt(*event);
    moved.setTimestamp(event->timestamp());
    qt_handler(&moved);
    event->setAccepted(moved.isAccepted());
}

void EditBox::mousePressEvent(QMouseEvent* event)
{
    pass_to_qt(event, [this](QMouseEvent* moved) { QLineEdit::mousePressEvent(moved); });
}

void EditBox::mouseMoveEvent(QMouseEvent* event)
{
    pass_to_qt(event, [this](QMouseEvent* moved) { QLineEdit::mouseMoveEvent(moved); });
}

void EditBox::mouseReleaseEvent(QMouseEvent* event)
{
    pass_to_qt(event, [this](QMouseEvent* moved) { QLineEdit::mouseReleaseEvent(moved); });
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    pass_to_qt(event, [this](QMouseEvent* moved) { QLineEdit::mouseDoubleClickEvent(moved); });
}

// Input methods get the caret where this box draws it, and only the text
// near the caret: the whole of a long text would cross to them on every
// change.
QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return takes_input_method();
    QVariant answer = QLineEdit::inputMethodQuery(query);
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
        return answer.toRect().translated(-long_line_.offset(), 0);
    const qsizetype around = 512;
    if (text().size() <= 2 * around)
        return answer;
    const qsizetype from = std::max<qsizetype>(0, cursorPosition() - around);
    const qsizetype to = std::min(text().size(), cursorPosition() + around);
    switch (query) {
    case Qt::ImSurroundingText: return text().mid(from, to - from);
    case Qt::ImTextBeforeCursor: return text().mid(from, cursorPosition() - from);
    case Qt::ImTextAfterCursor: return text().mid(cursorPosition(), to - cursorPosition());
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return static_cast<int>(std::clamp<qsizetype>(answer.toInt() - from, 0, to - from));
    default: return answer;
    }
}

void EditBox::rewrite_as_integer(int noted_position)
{
    const QString old_text = text();
    const std::string old_bytes = qstring_to_gbk(old_text);
    const std::string new_bytes = rewritten_integer_text(old_bytes);
    if (new_bytes == old_bytes)
        return;
    // The caret goes back to the same byte offset, as the box counts positions.
    const auto noted_bytes = static_cast<qsizetype>(qstring_to_gbk(old_text.left(noted_position)).size());
    setText(QString::fromLatin1(new_bytes.data(), static_cast<qsizetype>(new_bytes.size())));
    setCursorPosition(static_cast<int>(std::min(noted_bytes, text().size())));
}

void EditBox::spinner_step(bool up)
{
    if (!isEnabled() || !isVisible())
        return;
    const std::string next = spinner_step_text(qstring_to_gbk(text()), up, spinner_min_, spinner_max_);
    write_content(QString::fromLatin1(next.data(), static_cast<qsizetype>(next.size())));
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void EditBox::attach_spinner()
{
    if (has_spinner_ && !spinner_)
        spinner_ = new SpinnerArrows(this);
}

// --- MultiLineEditBox ----------------------------------------------------------

MultiLineEditBox::MultiLineEditBox(WindowId window, const ComponentDescription& d, QWidget* parent)
    : FormComponent(window, d.name, parent)
{
    if (d.input_mode == InputMode::read_only) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    if (d.thin_border) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    document()->setDocumentMargin(1);
    set_box_colours(this);
    write_in_progress_ = true;
    QString initial = QString::fromUtf8(d.text.data(), static_cast<qsizetype>(d.text.size()));
    setPlainText(initial.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    write_in_progress_ = false;
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineEditBox::text_replaced);
}

QVariant MultiLineEditBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled && isReadOnly())
        return false;
    return QPlainTextEdit::inputMethodQuery(query);
}

void MultiLineEditBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        event->accept();  // a read-only box takes no committed text either
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

QString MultiLineEditBox::content() const
{
    return document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void MultiLineEditBox::text_replaced()
{
    if (!write_in_progress_)
        raise(event_changed_or_clicked);
}

void MultiLineEditBox::write_content(const QString& new_text)
{
    write_in_progress_ = true;
    QString lines = new_text;
    setPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    write_in_progress_ = false;
    raise(event_changed_or_clicked);
}

void MultiLineEditBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

// --- SpinnerArrows ---------------------------------------------------------------

SpinnerArrows::SpinnerArrows(EditBox* box)
    : QWidget(box->parentWidget()), box_(box), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    setObjectName(box->objectName() + QStringLiteral("_spinner"));
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(box->objectName() + QStringLiteral("_up"));
    down_->setObjectName(box->objectName() + QStringLiteral("_down"));
    connect(up_, &QToolButton::clicked, box_, [this] { box_->spinner_step(true); });
    connect(down_, &QToolButton::clicked, box_, [this] { box_->spinner_step(false); });
    box_->installEventFilter(this);
    follow_box();
}

bool SpinnerArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::ParentChange: follow_box(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpinnerArrows::follow_box()
{
    if (parentWidget() != box_->parentWidget())
        setParent(box_->parentWidget());
    const QRect r = box_->geometry();
    setGeometry(r.x() + r.width(), r.y(), width_px, r.height());
    up_->setGeometry(0, 0, width_px, r.height() / 2);
    down_->setGeometry(0, r.height() / 2, width_px, r.height() - r.height() / 2);
    setEnabled(box_->isEnabled());
    setVisible(!box_->isHidden());
}

// --- GroupBox ----------------------------------------------------------------------

GroupBox::GroupBox(const ComponentDescription& d, QWidget* parent)
    : QGroupBox(caption_without_mnemonics(d.text), parent)
{
    setAlignment(Qt::AlignLeft);
}

void GroupBox::paintEvent(QPaintEvent*)
{
    constexpr int caption_indent = 8;
    constexpr int caption_gap = 2;  // between the caption and the ends of the line beside it
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QRect caption = style()->itemTextRect(
        metrics, QRect(caption_indent, 0, width() - 2 * caption_indent, metrics.height()), flags, isEnabled(), title());
    painter.save();
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) - caption.adjusted(-caption_gap, 0, caption_gap, 0));
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1);
    painter.restore();
    style()->drawItemText(&painter, caption, flags, palette(), isEnabled(), title(), QPalette::WindowText);
}

// --- CheckBox, ComboBox, Button ----------------------------------------------------

CheckBox::CheckBox(WindowId window, const ComponentDescription& d, QWidget* parent)
    : FormComponent(window, d.name, caption_without_mnemonics(d.text), parent)
{
    setChecked(d.checked);
    connect(this, &QCheckBox::clicked, this, [this] { raise(event_changed_or_clicked); });
}

ComboBox::ComboBox(WindowId window, const ComponentDescription& d, QWidget* parent)
    : FormComponent(window, d.name, parent)
{
    setEditable(false);
    setStyle(shared_style<DropDownListStyle>());
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setItemDelegate(new ListRowDelegate(this));
    for (const std::string& item : d.items)
        addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    setCurrentIndex(d.current_item);
    // The event comes after the combo box has finished with the choice, so
    // that the handler reads the chosen item as the current one.
    connect(this, &QComboBox::activated, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { raise(event_changed_or_clicked); }, Qt::QueuedConnection);
    });
}

Button::Button(WindowId window, const ComponentDescription& d, QWidget* parent)
    : FormComponent(window, d.name, caption_without_mnemonics(d.text), parent)
{
    setAutoDefault(false);  // Enter never presses it
    setDefault(false);
    setStyle(shared_style<WrappingCaptionStyle>());
    connect(this, &QPushButton::clicked, this, [this] { raise(event_changed_or_clicked); });
}

}  // namespace rt
