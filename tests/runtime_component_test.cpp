// Component behaviour through real Qt events: writes and user edits with
// their event counts, typing filters, the integer boxes' focus-loss rewrite,
// the spinner, the combo box's queued choice, the check box, read-only boxes.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

#include "runtime_test_window.h"

using namespace runtime_test;

namespace {

// Gives null when the component is not a QLineEdit, as with 编辑框14, which is a QPlainTextEdit. The
// callers use the result unchecked, so they must name a single-line box.
QLineEdit* line_edit(const char* name) { return qobject_cast<QLineEdit*>(widget(name)); }

// Writes as the program would, through the runtime property and not through the widget. The
// property takes GBK, so the UTF-8 literal is converted first, and the local array keeps the bytes
// alive for the view during the call.
void write(const char* box, const char* utf8)
{
    const QByteArray bytes = gbk(utf8);
    rt::write_property(window_id, box, rt::Property::content, std::string_view(bytes.constData(), bytes.size()));
}

// OtherFocusReason matters: QLineEdit selects its whole text when focus arrives by Tab, which
// would change what the next key does. A failed QVERIFY here marks the test as failed but returns
// only from this helper, not from the test that called it.
void focus(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    QVERIFY(w->hasFocus());
}

// Writes a long text into the box and returns a plain QLineEdit over it with
// the same text, font, colours and alignment: QLineEdit's own drawing to
// compare the box with. Glyphs at whole-pixel advances, since the box cannot
// know the fraction of a pixel where thousands of glyphs before its first one
// end.
std::unique_ptr<QLineEdit> long_text_beside_plain_box(const char* name, const QString& text)
{
    QLineEdit* box = line_edit(name);
    QFont whole_pixels = box->font();
    whole_pixels.setHintingPreference(QFont::PreferFullHinting);
    // The box gets the changed font too, not just the plain one, since both must place their
    // glyphs by the same advances before their pixels can be compared.
    box->setFont(whole_pixels);
    // The plain box is a child of the test window but belongs to the returned pointer. The caller
    // has to let it go before cleanup() destroys the window, which a local variable in the test
    // does.
    auto plain = std::make_unique<QLineEdit>(box->parentWidget());
    plain->setGeometry(box->geometry());
    plain->setFont(box->font());
    plain->setPalette(box->palette());
    plain->setAlignment(box->alignment());
    // Set before the text, because setText cuts to the maximum length in force at that moment.
    plain->setMaxLength(box->maxLength());
    plain->setText(text);
    plain->show();
    write(name, text.toUtf8().constData());
    return plain;
}

// The test window of runtime_test.desc, for boxes that the calculator binds nothing to.
constexpr rt::WindowId test_window_id = 1375731714;
// init() does not reset this counter, so a test that compares it sets it to 0 first. Tests that
// use it also have to rebuild the window with test_handlers, as the calculator window does not
// bind on_box_changed.
int box_changes = 0;
void on_box_changed() { ++box_changes; }
constexpr std::array<rt::HandlerEntry, 1> test_handlers{{{"on_box_changed", &on_box_changed}}};

// The platform's caret flash time for one test, set back afterwards.
class FlashTime {
public:
    // The flash time belongs to the whole application, so it outlasts the window. Tying it to a
    // scope puts it back even when a failed check returns early from the test.
    explicit FlashTime(int ms) { QGuiApplication::styleHints()->setCursorFlashTime(ms); }
    ~FlashTime() { QGuiApplication::styleHints()->setCursorFlashTime(saved_); }

private:
    // A member initializer runs before the constructor's body, so this reads the old value before
    // the new one is set.
    int saved_ = QGuiApplication::styleHints()->cursorFlashTime();
};

// A user's click right of the text, which puts the caret at its end.
void click_after_text(QWidget* box)
{
    // Four pixels from the right edge at half height is past the end of a short left-aligned text,
    // where QLineEdit puts the caret after the last character.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QVERIFY(box->hasFocus());
}

}  // namespace

class RuntimeComponentTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so texts,
    // focus and handler counts from one row do not reach the next.
    void init() { QVERIFY(fresh_window()); }
    // Runs after a failed test as well. By then the test's locals are gone, including extra line
    // edits that were made children of the window.
    void cleanup() { rt::test::destroy_windows(); }

    // Qt Test pairs a slot named with the suffix _data with the slot of the same name without it,
    // and runs the latter once per row. A renamed test needs both names changed together.
    void write_raises_once_data();
    void write_raises_once();
    void write_runs_handler_inside_and_keeps_focus();
    void write_into_read_only_and_multi_line_boxes();
    void read_gives_own_copy_and_no_text_for_empty();
    void pasted_character_outside_gbk_survives();
    void long_text_kept_whole();
    void long_paste_read_back_byte_for_byte();
    void long_text_drawn_and_clicked_as_qt_does();
    void long_text_in_read_only_box_shows_caret();
    void input_methods_get_the_text_near_the_caret();

    void user_edits_raise_once_per_change();
    void edit_putting_back_same_text_raises_data();
    void edit_putting_back_same_text_raises();
    void read_only_boxes_raise_nothing_on_refused_edits();
    void typing_filter_data();
    void typing_filter();
    void keys_typing_with_ctrl_are_filtered_data();
    void keys_typing_with_ctrl_are_filtered();
    void input_method_text_filtered();
    void composition_in_filtered_box_data();
    void composition_in_filtered_box();
    void input_method_stays_on_in_normal_box();
    void key_with_several_characters_data();
    void key_with_several_characters();
    void paste_is_not_filtered();

    void focus_loss_rewrite_data();
    void focus_loss_rewrite();
    void rewrite_puts_caret_back();
    void rewrite_on_click_elsewhere_and_window_deactivation();
    void write_keeps_fraction_until_focus_loss();

    void spinner_step_data();
    void spinner_step();
    void spinner_step_rewrites_focused_integer_box_after_its_handler();
    void spinner_held_repeats_steps();

    void combo_event_queued_behind_choice();
    void combo_current_item_chosen_again();
    void combo_opened_and_closed_without_choice();
    void check_box_toggles_before_clicked();
    void read_only_box_refuses_editing_but_copies();
    void read_only_box_caret_drawn_as_in_editable_box_data();
    void read_only_box_caret_drawn_as_in_editable_box();
    void read_only_box_caret_blinks_at_platform_rate();
    void rate_table_scrolls_only_with_caret();
    void button_caption_wraps_data();
    void button_caption_wraps();
};

// --- Writes ----------------------------------------------------------------------

void RuntimeComponentTest::write_raises_once_data()
{
    QTest::addColumn<QString>("text");
    // The box starts out with 9999, so this row writes what is already there. An event is still
    // expected, because the program's write counts and not a difference in the text.
    QTest::newRow("same text 9999") << QStringLiteral("9999");
    QTest::newRow("new text 12") << QStringLiteral("12");
    QTest::newRow("empty text") << QString();
    // A program's write passes neither the typing filter nor the integer rewrite, so the fraction
    // reads back unchanged even from an integer box.
    QTest::newRow("not an integer 2219.78") << QStringLiteral("2219.78");
}

void RuntimeComponentTest::write_raises_once()
{
    QFETCH(QString, text);
    write("编辑框_月薪", text.toUtf8().constData());
    QCOMPARE(calls("on_salary_changed"), 1);
    // Together with the count above, this shows that the write ran no handler other than the box's
    // own.
    QCOMPARE(total_calls(), 1);
    QCOMPARE(read_bytes("编辑框_月薪"), text.toUtf8());
}

void RuntimeComponentTest::write_runs_handler_inside_and_keeps_focus()
{
    QWidget* before = QApplication::focusWidget();
    write("编辑框_月薪", "777");
    // The handler read the new text while the write was still going on.
    QCOMPARE(log().salary_seen, QByteArray("777"));
    // Compares with whatever had the focus before, which may be no widget at all. The write must
    // neither take the focus nor give it away.
    QCOMPARE(QApplication::focusWidget(), before);
    QCOMPARE(line_edit("编辑框_月薪")->cursorPosition(), 0);
}

void RuntimeComponentTest::write_into_read_only_and_multi_line_boxes()
{
    box_changes = 0;
    rt::test::rebuild_window(":/runtime_test/runtime_test.desc", test_handlers, test_window_id);
    // Building the window fills the boxes with their first texts, and that must not count as a
    // change. The numbers below therefore start from a true 0.
    QCOMPARE(box_changes, 0);
    rt::write_property(test_window_id, "只读框", rt::Property::content, "x");
    QCOMPARE(box_changes, 1);
    // The same text a second time raises a second event, in a read-only box too: being read-only
    // holds back the user and not the program.
    rt::write_property(test_window_id, "只读框", rt::Property::content, "x");
    QCOMPARE(box_changes, 2);
    rt::write_property(test_window_id, "多行框", rt::Property::content, "a\r\nb\r\n");
    QCOMPARE(box_changes, 3);
    rt::Text text = rt::read_property(test_window_id, "多行框", rt::Property::content);
    // Qt holds line breaks as a single character, so the CR LF pairs have to be put back on
    // reading, the one at the very end included.
    QCOMPARE(QByteArray(text.view().data(), text.view().size()), QByteArray("a\r\nb\r\n"));
    rt::write_property(test_window_id, "多行框", rt::Property::content, "");
    QCOMPARE(box_changes, 4);
    QVERIFY(rt::read_property(test_window_id, "多行框", rt::Property::content).empty());
}

void RuntimeComponentTest::read_gives_own_copy_and_no_text_for_empty()
{
    // Taken before the write below and read after it. It must still show 9999, so the returned
    // text cannot be a view into the box.
    rt::Text before = rt::read_property(window_id, "编辑框_月薪", rt::Property::content);
    write("编辑框_月薪", "1");
    QCOMPARE(QByteArray(before.view().data(), before.view().size()), QByteArray("9999"));
    rt::Text empty = rt::read_property(window_id, "编辑框7", rt::Property::content);
    QVERIFY(empty.empty());
    // An empty text has a view of length 0, yet its data pointer must lead to a readable NUL byte,
    // so code that treats it as a C string finds an end at once.
    QCOMPARE(empty.view().data()[0], '\0');
}

void RuntimeComponentTest::pasted_character_outside_gbk_survives()
{
    QLineEdit* box = line_edit("编辑框9");
    focus(box);
    box->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8("5\U0001F600月"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Seven bytes for three characters: "5" as one, U+1F600 in the four-byte GB18030 form 94 39 FC
    // 36, and 月 as D4 C2. In the box the middle one is a surrogate pair, which must be converted
    // as a unit.
    QCOMPARE(read_bytes("编辑框9"), QByteArray("5\x94\x39\xFC\x36\xD4\xC2"));
    write("编辑框9", "\U0001F600");
    QCOMPARE(box->text(), QString::fromUtf8("\U0001F600"));
}

void RuntimeComponentTest::long_text_kept_whole()
{
    // 100000 characters are far beyond QLineEdit's default maximum of 32767, so a box left at that
    // default would cut the text.
    const QByteArray text(100000, '7');
    rt::write_property(window_id, "编辑框9", rt::Property::content, std::string_view(text.constData(), text.size()));
    QCOMPARE(read_bytes("编辑框9"), text);
    QLineEdit* box = line_edit("编辑框9");
    focus(box);
    box->end(false);
    QTest::keyClick(box, '8');
    // The typed digit must go in as well. A box filled exactly to its maximum length would keep
    // the written text but refuse this key.
    QCOMPARE(box->text().size(), 100001);
}

void RuntimeComponentTest::long_paste_read_back_byte_for_byte()
{
    // Digits, letters, Chinese and a character that GBK lacks, over a million
    // UTF-16 units; the same piece as GBK bytes.
    const QString piece = QString::fromUtf8("1234567890abc月薪\U0001F600");
    // One piece is 17 UTF-16 units (13 ASCII, 2 Chinese, 2 for the surrogate pair) and 21 bytes
    // (13, 4 and 4). The two forms are written out separately, so the expected bytes do not come
    // from the converter under test.
    const QByteArray piece_bytes("1234567890abc\xD4\xC2\xD0\xBD\x94\x39\xFC\x36");
    QString pasted;
    QByteArray expected;
    // Stops at the first whole piece past the mark: 58824 pieces make 1000008 units and 1235304
    // bytes. Adding whole pieces keeps a surrogate pair from being split at the end.
    while (pasted.size() < 1000000) {
        pasted += piece;
        expected += piece_bytes;
    }
    QApplication::clipboard()->setText(pasted);
    QLineEdit* box = line_edit("编辑框_月薪");
    focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // However long it is, a paste is one change and one event, and the handler inside it already
    // reads the whole text.
    QCOMPARE(calls("on_salary_changed"), 1);
    QVERIFY(log().salary_seen == expected);
    // After the paste the caret stands at the end, so the digit is appended, and the handler again
    // has to see the complete text.
    QTest::keyClick(box, Qt::Key_5);
    QCOMPARE(calls("on_salary_changed"), 2);
    QVERIFY(log().salary_seen == expected + '5');
    QVERIFY(read_bytes("编辑框_月薪") == expected + '5');
}

// A long text is drawn by the box itself, around the caret: it must look as
// QLineEdit's own drawing does, and a click must land on the character under
// the mouse.
void RuntimeComponentTest::long_text_drawn_and_clicked_as_qt_does()
{
    QString text;
    // Digits run through 0 to 9 with an x at every thirteenth place, so the pattern repeats only
    // after 130 characters. A view shifted by a few characters then shows different glyphs and
    // fails the pixel comparison.
    for (int i = 0; i < 5000; ++i)
        text += QChar(i % 13 == 12 ? u'x' : static_cast<char16_t>(u'0' + i % 10));
    QLineEdit* box = line_edit("编辑框9");
    const std::unique_ptr<QLineEdit> plain_box = long_text_beside_plain_box("编辑框9", text);
    QLineEdit& plain = *plain_box;
    // Without the focus neither box draws a caret, so the first images compare only text, scroll
    // position and selection.
    QVERIFY(!box->hasFocus());
    // End, start, back into the middle (the view follows the caret to the
    // right edge), a selection there.
    for (int caret : {5000, 0, 2500, 2480}) {
        // The order of the positions is part of the check: how far a line edit scrolls depends on
        // where its view was before, so both boxes must go through the same moves.
        box->setCursorPosition(caret);
        plain.setCursorPosition(caret);
        if (caret == 2480) {
            // Selects 2480 to 2489 and leaves the caret at 2489, so the highlight as well as the
            // text has to match.
            box->setSelection(2480, 9);
            plain.setSelection(2480, 9);
        }
        QCOMPARE(box->grab().toImage(), plain.grab().toImage());
    }
    // The caret, drawn while the box has the focus.
    box->setCursorPosition(2500);
    plain.setCursorPosition(2500);
    // Only one widget can hold the focus, so each box is focused and grabbed in its own turn and
    // each image shows that box's caret.
    focus(&plain);
    const QImage plain_with_caret = plain.grab().toImage();
    focus(box);
    QCOMPARE(box->grab().toImage(), plain_with_caret);
    // This rectangle is what places an input method's candidate window, so it has to agree with
    // the drawn caret even though the box does its own drawing.
    QCOMPARE(box->inputMethodQuery(Qt::ImCursorRectangle), plain.inputMethodQuery(Qt::ImCursorRectangle));
    // Every pixel across the box, the view staying where it is.
    for (int x = 0; x < box->width(); ++x) {
        const QPoint at(x, box->height() / 2);
        // The plain box is only asked and never clicked, so its view stays put. The clicked box
        // must not scroll either, or the answers would drift apart from one pixel to the next.
        const int expected = plain.cursorPositionAt(at);
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
        QCOMPARE(box->cursorPosition(), expected);
    }
}

// A pasted deduction copied into its cumulative field makes a long text in
// a read-only box: its caret shows there as in an editable box.
void RuntimeComponentTest::long_text_in_read_only_box_shows_caret()
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QChar(static_cast<char16_t>(u'0' + i % 10));
    QLineEdit* box = line_edit("编辑框_月薪累计");
    // Guards the premise: if the box were editable, the comparison below would show nothing about
    // read-only boxes.
    QVERIFY(box->isReadOnly());
    const std::unique_ptr<QLineEdit> plain_box = long_text_beside_plain_box("编辑框_月薪累计", text);
    QLineEdit& plain = *plain_box;
    // No blinking, so that both carets are on whenever they are grabbed.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    plain.setCursorPosition(2500);
    focus(&plain);
    const QImage plain_with_caret = plain.grab().toImage();
    focus(box);
    // The caret travels by keys as a user would move it, 2500 steps from the start. The editable
    // box is simply set to the same position.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < 2500; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->cursorPosition(), 2500);
    const QImage box_with_caret = box->grab().toImage();
    // Put back before the images are compared, because a failing QCOMPARE returns from the test at
    // once and would leave the application without blinking.
    QApplication::setCursorFlashTime(flash);
    QCOMPARE(box_with_caret, plain_with_caret);
}

void RuntimeComponentTest::input_methods_get_the_text_near_the_caret()
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QChar(static_cast<char16_t>(u'a' + i % 26));
    const QByteArray bytes = text.toLatin1();
    rt::write_property(window_id, "编辑框9", rt::Property::content, std::string_view(bytes.constData(), bytes.size()));
    QLineEdit* box = line_edit("编辑框9");
    focus(box);
    // The selection is anchored at 2000 and ends with the caret at 2010. The expected values below
    // are counted from that caret.
    box->setSelection(2000, 10);
    // Sends the query as an event, the way an input method asks, so the box's whole event handling
    // takes part and not just one function.
    const auto query = [box](Qt::InputMethodQuery what) {
        QInputMethodQueryEvent event(what);
        QApplication::sendEvent(box, &event);
        return event.value(what);
    };
    // The box hands out a window of 1024 characters and not all 5000: it starts at 2010 - 512 =
    // 1498, so inside it the caret is at 512 and the anchor at 2000 - 1498 = 502.
    QCOMPARE(query(Qt::ImSurroundingText).toString(), text.mid(2010 - 512, 1024));
    QCOMPARE(query(Qt::ImCursorPosition).toInt(), 512);
    QCOMPARE(query(Qt::ImAnchorPosition).toInt(), 502);
    QCOMPARE(query(Qt::ImTextBeforeCursor).toString(), text.mid(2010 - 512, 512));
    QCOMPARE(query(Qt::ImTextAfterCursor).toString(), text.mid(2010, 512));
    // The absolute position alone is counted from the start of the whole text, so it stays 2010
    // while the position inside the window is 512.
    QCOMPARE(query(Qt::ImAbsolutePosition).toInt(), 2010);
    QCOMPARE(query(Qt::ImCurrentSelection).toString(), text.mid(2000, 10));
}

// --- User edits and the typing filter -------------------------------------------------

void RuntimeComponentTest::user_edits_raise_once_per_change()
{
    QLineEdit* box = line_edit("编辑框_月薪");
    focus(box);
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Backspace);  // at the start: nothing removed
    QCOMPARE(calls("on_salary_changed"), 0);
    box->end(false);
    QTest::keyClick(box, Qt::Key_Delete);  // at the end: nothing removed
    QCOMPARE(calls("on_salary_changed"), 0);
    // From here the text goes 9999, 999912 after two keys, 99991 after Backspace, 9991 after
    // Delete and 99991 again after undo. Each step that changes the text adds exactly one event.
    QTest::keyClicks(box, "12");
    QCOMPARE(calls("on_salary_changed"), 2);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(calls("on_salary_changed"), 3);
    QCOMPARE(box->text(), QStringLiteral("99991"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(calls("on_salary_changed"), 4);
    QCOMPARE(box->text(), QStringLiteral("9991"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);  // undo the Delete
    QCOMPARE(calls("on_salary_changed"), 5);
    QCOMPARE(box->text(), QStringLiteral("99991"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(calls("on_salary_changed"), 6);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);  // nothing selected: nothing cut
    QCOMPARE(calls("on_salary_changed"), 6);
    // Pastes what the first cut left on the clipboard. The second cut had no selection and must
    // not have emptied it, or 99991 would not come back.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(calls("on_salary_changed"), 7);
    QCOMPARE(box->text(), QStringLiteral("99991"));
    QCOMPARE(log().salary_seen, QByteArray("99991"));
    QCOMPARE(total_calls(), 7);
}

void RuntimeComponentTest::edit_putting_back_same_text_raises_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("events");
    const QString wage = QStringLiteral("编辑框_月薪"), salary = QStringLiteral("on_salary_changed");
    QTest::newRow("编辑框_月薪: 9999 pasted over all -> 1 event") << wage << salary << "paste over all" << 1;
    QTest::newRow("编辑框_月薪: last 9 typed over itself -> 1 event") << wage << salary << "retype last" << 1;
    // Undo is an edit of its own. Pasting 9999 over 9999 and undoing it never shows another text,
    // yet both steps count, so a box that compared old and new text would report too few events.
    QTest::newRow("编辑框_月薪: paste undone -> 2 events") << wage << salary << "paste, undo" << 2;
    QTest::newRow("编辑框_月薪: paste undone and redone -> 3 events") << wage << salary << "paste, undo, redo" << 3;
    QTest::newRow("编辑框_五险一金: 1000 pasted over all -> 1 event")
        << "编辑框_五险一金" << "on_insurance_changed" << "paste over all" << 1;
    QTest::newRow("编辑框_附加扣除: 0 pasted over all -> 1 event")
        << "编辑框_附加扣除" << "on_deduction_changed" << "paste over all" << 1;
    QTest::newRow("编辑框_社保比例: 22.2 pasted over all -> 1 event")
        << "编辑框_社保比例" << "on_insurance_percent_changed" << "paste over all" << 1;
    QTest::newRow("编辑框_社保比例: last 2 typed over itself -> 1 event")
        << "编辑框_社保比例" << "on_insurance_percent_changed" << "retype last" << 1;
    // What leaves the text as it was without changing it raises nothing.
    QTest::newRow("编辑框_月薪: select all alone -> 0 events") << wage << salary << "select all" << 0;
    QTest::newRow("编辑框_月薪: letter typed over all -> 0 events") << wage << salary << "letter over all" << 0;
    QTest::newRow("编辑框_月薪: undo with nothing done -> 0 events") << wage << salary << "undo" << 0;
    // clang-format on
}

void RuntimeComponentTest::edit_putting_back_same_text_raises()
{
    QFETCH(QString, box);
    QFETCH(QString, handler);
    QFETCH(QString, action);
    QFETCH(int, events);
    auto* edit = qobject_cast<QLineEdit*>(rt::test::component(window_id, box.toStdString()));
    const QString before = edit->text();
    focus(edit);
    if (action == QStringLiteral("retype last")) {
        // Shift+Left from the end selects the last character, and typing that same character over
        // it follows: for 22.2 the final 2 is replaced by a 2.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, before.right(1), Qt::NoModifier);
    } else if (action == QStringLiteral("undo")) {
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    } else {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), before);
        if (action == QStringLiteral("letter over all"))
            QTest::keyClick(edit, 'a');
        if (action.startsWith(QStringLiteral("paste"))) {
            QApplication::clipboard()->setText(before);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        // The action's name is searched for words, so "paste, undo, redo" runs all three steps in
        // this order. The bare "undo" row never gets here, as it has a branch of its own above.
        if (action.contains(QStringLiteral("undo")))
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        if (action.contains(QStringLiteral("redo")))
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // The text ends where it began in every row, so the event count is the only thing that tells
    // the actions apart.
    QCOMPARE(edit->text(), before);
    QCOMPARE(calls(handler.toUtf8().constData()), events);
    QCOMPARE(total_calls(), events);
}

// The test window binds a handler to its read-only boxes, so that a
// refused edit would show as a call.
void RuntimeComponentTest::read_only_boxes_raise_nothing_on_refused_edits()
{
    box_changes = 0;
    rt::test::rebuild_window(":/runtime_test/runtime_test.desc", test_handlers, test_window_id);
    for (const char* name : {"只读框", "多行框"}) {
        QWidget* box = rt::test::component(test_window_id, name);
        focus(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // This is the very text 只读框 already holds. A paste accepted over the selection would leave
        // that box looking the same, and only the event counter would give it away.
        QApplication::clipboard()->setText(QStringLiteral("旧"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(box, "5a");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        // Committed text reaches a box without any key press, so refusing keys alone would not be
        // enough to keep a read-only box unchanged.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("x"));
        QApplication::sendEvent(box, &commit);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(box, &query);
        // A read-only box has to answer that it takes no input method, so that none starts
        // composing there.
        QVERIFY(!query.value(Qt::ImEnabled).toBool());
    }
    QCOMPARE(box_changes, 0);
    const auto read = [](const char* name) {
        rt::Text t = rt::read_property(test_window_id, name, rt::Property::content);
        return QByteArray(t.view().data(), static_cast<qsizetype>(t.view().size()));
    };
    QCOMPARE(read("只读框"), gbk("旧"));
    QCOMPARE(read("多行框"), gbk("第一行\r\n第二行"));
}

void RuntimeComponentTest::typing_filter_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The filter judges one character at a time and not the number as a whole, so a minus sign
    // passes even in the middle and "-1-2" stays. Making sense of it is left to the rewrite at
    // focus loss.
    QTest::newRow("integer: digits and minus pass") << "编辑框_月薪" << "-1-2" << "-1-2";
    QTest::newRow("integer: '.' dropped") << "编辑框_月薪" << "." << "";
    QTest::newRow("integer: 'a' dropped") << "编辑框_月薪" << "a" << "";
    QTest::newRow("integer: '+' dropped") << "编辑框_月薪" << "+" << "";
    // Only ASCII digits pass. The full-width １ is a digit to Unicode, so a general digit test
    // would let it in.
    QTest::newRow("integer: full-width digit dropped") << "编辑框_月薪" << "１" << "";
    QTest::newRow("integer: ideograph dropped") << "编辑框_月薪" << "月" << "";
    QTest::newRow("decimal: '.' and '-' pass anywhere") << "编辑框_社保比例" << ".-.5" << ".-.5";
    QTest::newRow("decimal: 'a' dropped") << "编辑框_社保比例" << "a" << "";
    QTest::newRow("decimal: 'e' dropped") << "编辑框_社保比例" << "e" << "";
    QTest::newRow("normal: everything passes") << "编辑框9" << "a+月" << "a+月";
    // clang-format on
}

void RuntimeComponentTest::typing_filter()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* edit = qobject_cast<QLineEdit*>(rt::test::component(window_id, box.toStdString()));
    focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Emptying the box raised an event of its own, so the log is cleared before the keys that are
    // counted.
    log() = HandlerLog{};
    for (QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(edit->text(), kept);
    // One content-changed event per character that passed; the normal box has no handler.
    QCOMPARE(total_calls(), box == QString::fromUtf8("编辑框9") ? 0 : int(kept.size()));
}

void RuntimeComponentTest::keys_typing_with_ctrl_are_filtered_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("kept");
    const int ctrl_keypad = int(Qt::ControlModifier | Qt::KeypadModifier);
    const int ctrl_shift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // The keypad's keys type their character with Ctrl held, and so does a
    // formatting character with Ctrl+Shift; plain Ctrl+'+' is a shortcut.
    QTest::newRow("integer: Ctrl+keypad '+' dropped") << "编辑框_月薪" << int(Qt::Key_Plus) << "+" << ctrl_keypad << "";
    // The same key separates the two kinds of box: Ctrl with the keypad's point is dropped here,
    // while the decimal box further down keeps it.
    QTest::newRow("integer: Ctrl+keypad '.' dropped")
        << "编辑框_月薪" << int(Qt::Key_Period) << "." << ctrl_keypad << "";
    QTest::newRow("integer: Ctrl+keypad 5 typed") << "编辑框_月薪" << int(Qt::Key_5) << "5" << ctrl_keypad << "5";
    QTest::newRow("integer: Ctrl+Shift ZWNJ dropped")
        << "编辑框_月薪" << int(Qt::Key_2) << "\u200C" << ctrl_shift << "";
    QTest::newRow("integer: Ctrl+'+' types nothing")
        << "编辑框_月薪" << int(Qt::Key_Plus) << "+" << int(Qt::ControlModifier) << "";
    QTest::newRow("decimal: Ctrl+keypad '.' typed")
        << "编辑框_社保比例" << int(Qt::Key_Period) << "." << ctrl_keypad << ".";
    QTest::newRow("decimal: Ctrl+keypad '*' dropped")
        << "编辑框_社保比例" << int(Qt::Key_Asterisk) << "*" << ctrl_keypad << "";
    QTest::newRow("normal: Ctrl+Shift ZWNJ typed") << "编辑框9" << int(Qt::Key_2) << "\u200C" << ctrl_shift << "\u200C";
}

void RuntimeComponentTest::keys_typing_with_ctrl_are_filtered()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(QString, kept);
    auto* edit = qobject_cast<QLineEdit*>(rt::test::component(window_id, box.toStdString()));
    focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    log() = HandlerLog{};
    // Key code and text are passed separately, because the filter has to judge the text the event
    // carries. A key with Ctrl may still type something, so it cannot be waved through as a
    // shortcut.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->text(), kept);
    QCOMPARE(total_calls(), box == QString::fromUtf8("编辑框9") ? 0 : int(kept.size()));
}

void RuntimeComponentTest::input_method_text_filtered()
{
    QLineEdit* box = line_edit("编辑框_五险一金");
    focus(box);
    box->end(false);
    // Text still being composed is not in the box yet, so it must raise nothing, whatever
    // characters it holds.
    QInputMethodEvent composing(QStringLiteral("ｙｕｅ"), {});
    QApplication::sendEvent(box, &composing);
    QCOMPARE(calls("on_insurance_changed"), 0);
    QInputMethodEvent commit;
    // Five characters of which two pass: the full-width １, 月 and a are dropped, 2 and the minus
    // sign stay. Added behind 1000 they give 10002- with one event each.
    commit.setCommitString(QString::fromUtf8("１2月-a"));
    QApplication::sendEvent(box, &commit);
    QCOMPARE(box->text(), QStringLiteral("10002-"));
    QCOMPARE(calls("on_insurance_changed"), 2);  // one per character that passed
    QInputMethodEvent dropped;
    dropped.setCommitString(QString::fromUtf8("月薪"));
    QApplication::sendEvent(box, &dropped);
    // A commit in which no character passes leaves text and count untouched.
    QCOMPARE(box->text(), QStringLiteral("10002-"));
    QCOMPARE(calls("on_insurance_changed"), 2);
}

void RuntimeComponentTest::composition_in_filtered_box_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events");
    const QString insurance = QStringLiteral("编辑框_五险一金"), on_insurance = QStringLiteral("on_insurance_changed");
    // The whole 1000 is selected when 月 is committed. As the character does not pass, the selected
    // text must stay, so the selection may be replaced only once a character has been accepted.
    QTest::newRow("编辑框_五险一金: 月 composed and committed -> 1000, 0 events")
        << insurance << on_insurance << "月" << "月" << "1000" << 0;
    QTest::newRow("编辑框_五险一金: y composed, 34 committed -> 34, 2 events")
        << insurance << on_insurance << "y" << "34" << "34" << 2;
    QTest::newRow("编辑框_月薪: 3a4 committed -> 34, 2 events")
        << "编辑框_月薪" << "on_salary_changed" << "ｙｕｅ" << "3a4" << "34" << 2;
    QTest::newRow("编辑框_附加扣除: -1. committed -> -1, 2 events")
        << "编辑框_附加扣除" << "on_deduction_changed" << "月" << "-1." << "-1" << 2;
    // An empty handler name means that no single handler's count is checked for this box. The
    // total must still be 0.
    QTest::newRow("编辑框_个税起征点: 月 committed -> 5000")
        << "编辑框_个税起征点" << "" << "yue" << "月" << "5000" << 0;
    QTest::newRow("编辑框_社保比例: .5% committed -> .5, 2 events")
        << "编辑框_社保比例" << "on_insurance_percent_changed" << "点" << ".5%" << ".5" << 2;
    QTest::newRow("编辑框_社保比例: full-width 5 committed -> 22.2, 0 events")
        << "编辑框_社保比例" << "on_insurance_percent_changed" << "５" << "５" << "22.2" << 0;
    // clang-format on
}

// Tab selects the whole text; a composition that starts over it would take
// it away in a Qt box before its characters were judged.
void RuntimeComponentTest::composition_in_filtered_box()
{
    QFETCH(QString, box);
    QFETCH(QString, handler);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, text);
    QFETCH(int, events);
    auto* edit = qobject_cast<QLineEdit*>(rt::test::component(window_id, box.toStdString()));
    const QString before = edit->text();
    focus(edit);
    edit->selectAll();
    // Taken after selectAll, so it is the end of the text. The composition below must leave it
    // there.
    const int caret = edit->cursorPosition();

    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(edit, &query);
    // The filtered box reports that it takes no input method, yet events are sent to it below all
    // the same, since its text must hold up against one that composes anyway.
    QVERIFY(!query.value(Qt::ImEnabled).toBool());

    // The composition, with a caret and a selection of its own inside it.
    const QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, 1, 1},
                                                         {QInputMethodEvent::Selection, 1, 0}};
    // The Selection attribute asks the box to put its caret at 1. The checks that follow would
    // notice a box that obeyed: text, selection and caret all have to be as before.
    QInputMethodEvent composing(preedit, attributes);
    QApplication::sendEvent(edit, &composing);
    QCOMPARE(edit->text(), before);
    QCOMPARE(edit->selectedText(), before);
    QCOMPARE(edit->cursorPosition(), caret);
    QCOMPARE(total_calls(), 0);

    // With no preedit string this event ends the composition and commits in one go. The first
    // character that passes replaces the selection: for "3a4" over 9999 that gives 3 and then 34.
    QInputMethodEvent committing;
    committing.setCommitString(commit);
    QApplication::sendEvent(edit, &committing);
    QCOMPARE(edit->text(), text);
    if (!handler.isEmpty())
        QCOMPARE(calls(handler.toUtf8().constData()), events);
    QCOMPARE(total_calls(), events);
}

// The normal box keeps Qt's composition: it shows inside the box, over the
// selection, and its committed text goes in whole.
void RuntimeComponentTest::input_method_stays_on_in_normal_box()
{
    box_changes = 0;
    rt::test::rebuild_window(":/runtime_test/runtime_test.desc", test_handlers, test_window_id);
    auto* box = rt::test::component_as<QLineEdit>(test_window_id, "普通框");
    focus(box);
    box->selectAll();
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(box, &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
    QInputMethodEvent composing(QString::fromUtf8("月"), {});
    QApplication::sendEvent(box, &composing);
    QCOMPARE(box->text(), QString());  // Qt takes the selection away as the composition starts
    QCOMPARE(box_changes, 1);
    // The commit goes in as one change: two characters, but only one more event, whereas a
    // filtered box raises one per character that passed.
    QInputMethodEvent committing;
    committing.setCommitString(QString::fromUtf8("月薪"));
    QApplication::sendEvent(box, &committing);
    QCOMPARE(box->text(), QString::fromUtf8("月薪"));
    QCOMPARE(box_changes, 2);
}

void RuntimeComponentTest::key_with_several_characters_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events");
    QTest::newRow("编辑框_月薪: 34 -> 34, 2 events") << "编辑框_月薪" << "34" << "34" << 2;
    QTest::newRow("编辑框_月薪: 3a4 -> 34, 2 events") << "编辑框_月薪" << "3a4" << "34" << 2;
    // Nothing in "ab" passes, so the selected 1000 must survive instead of being deleted ahead of
    // the judgement.
    QTest::newRow("编辑框_五险一金: ab -> 1000, 0 events") << "编辑框_五险一金" << "ab" << "1000" << 0;
    QTest::newRow("编辑框_社保比例: -.5月 -> -.5, 3 events") << "编辑框_社保比例" << "-.5月" << "-.5" << 3;
    QTest::newRow("编辑框9: a月 -> a月") << "编辑框9" << "a月" << "a月" << 0;
    // clang-format on
}

// One key event that carries several characters, as some input methods send them.
void RuntimeComponentTest::key_with_several_characters()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, events);
    auto* edit = qobject_cast<QLineEdit*>(rt::test::component(window_id, box.toStdString()));
    focus(edit);
    edit->selectAll();
    // The characters of a single event are judged one by one. For "-.5月" three pass and the last
    // is dropped, which makes three events from one key.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(edit->text(), text);
    QCOMPARE(total_calls(), events);
}

void RuntimeComponentTest::paste_is_not_filtered()
{
    QLineEdit* box = line_edit("编辑框_月薪");
    focus(box);
    box->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("abc"));
    // The whole paste is one event even in a filtered box, because it goes past the character
    // filter that would have dropped all three letters.
    QCOMPARE(calls("on_salary_changed"), 1);
    // At the next focus loss the text becomes empty, with one more event.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), QString());
    QCOMPARE(calls("on_salary_changed"), 2);
}

// --- Focus-loss rewrite ------------------------------------------------------------------

void RuntimeComponentTest::focus_loss_rewrite_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<int>("events");
    // Leaving an integer box keeps the integer its text begins with and shows zero as an empty
    // box. Texts with no leading integer, such as "--5", count as zero and end up empty too.
    QTest::newRow("0 -> empty") << "0" << "" << 1;
    QTest::newRow("empty -> empty, no event") << "" << "" << 0;
    QTest::newRow("007 -> 7") << "007" << "7" << 1;
    // The fraction is cut off and not rounded, otherwise 12.9 would become 13.
    QTest::newRow("12.9 -> 12") << "12.9" << "12" << 1;
    QTest::newRow("-0 -> empty") << "-0" << "" << 1;
    QTest::newRow("+5 -> 5") << "+5" << "5" << 1;
    QTest::newRow("5abc -> 5") << "5abc" << "5" << 1;
    QTest::newRow("' \\t5' -> 5") << " \t5" << "5" << 1;
    QTest::newRow("--5 -> empty") << "--5" << "" << 1;
    // Values outside the 32-bit range are held at its ends and do not wrap around, however many
    // digits there are.
    QTest::newRow("99999999999 -> 2147483647") << "99999999999" << "2147483647" << 1;
    QTest::newRow("-99999999999 -> -2147483648") << "-99999999999" << "-2147483648" << 1;
    QTest::newRow("beyond 64 bits -> 2147483647") << "99999999999999999999999" << "2147483647" << 1;
    QTest::newRow("full-width 12 -> empty") << "１２" << "" << 1;
    // The largest value comes out as the same text, so nothing is rewritten. An event belongs to a
    // changed text and not to the loss of focus itself.
    QTest::newRow("2147483647 unchanged, no event") << "2147483647" << "2147483647" << 0;
    QTest::newRow("-2147483648 unchanged, no event") << "-2147483648" << "-2147483648" << 0;
    // clang-format on
}

void RuntimeComponentTest::focus_loss_rewrite()
{
    QFETCH(QString, text);
    QFETCH(QString, rewritten);
    QFETCH(int, events);
    QLineEdit* box = line_edit("编辑框_五险一金");
    // Focus comes first, so the text is written into a box that is being edited. The write must
    // not set off the rewrite; only the Tab below does.
    focus(box);
    write("编辑框_五险一金", text.toUtf8().constData());
    // Drops the event of the write, leaving only what the focus loss raises.
    log() = HandlerLog{};
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widget("编辑框_五险一金累计"));
    QCOMPARE(box->text(), rewritten);
    QCOMPARE(calls("on_insurance_changed"), events);
    QCOMPARE(total_calls(), events);
}

void RuntimeComponentTest::rewrite_puts_caret_back()
{
    QLineEdit* box = line_edit("编辑框_月薪");
    focus(box);
    write("编辑框_月薪", "00123");
    // A negative length selects backwards: the anchor is at 4 and the caret at 2. The rewrite
    // drops the selection and puts the caret where the selection began, as 2 still fits into
    // "123".
    box->setSelection(4, -2);  // selection 2..4, begins at 2
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), QStringLiteral("123"));
    QCOMPARE(box->cursorPosition(), 2);
    QVERIFY(!box->hasSelectedText());
    focus(box);
    write("编辑框_月薪", "0000007");
    // Position 6 does not exist in the rewritten "7", so the caret has to be brought back to its
    // end, 1.
    box->setCursorPosition(6);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(box->cursorPosition(), 1);  // the end of the shorter text
}

void RuntimeComponentTest::rewrite_on_click_elsewhere_and_window_deactivation()
{
    QLineEdit* box = line_edit("编辑框_附加扣除");
    focus(box);
    box->end(false);
    // The box starts with 0, so typing 05 behind it makes 005, which the rewrite turns into 5.
    QTest::keyClicks(box, "05");  // "005"
    log() = HandlerLog{};
    QTest::mouseClick(widget("编辑框9"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), widget("编辑框9"));
    QCOMPARE(box->text(), QStringLiteral("5"));
    QCOMPARE(calls("on_deduction_changed"), 1);

    focus(box);
    box->end(false);
    // In "5-0" the integer ends at the minus sign, so 5 is left: the text is not worked out as a
    // subtraction.
    QTest::keyClicks(box, "-0");  // "5-0"
    log() = HandlerLog{};
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    // A window system may activate a window some time after the request, so the rewrite can be
    // checked only once the other window really is active.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(box->text(), QStringLiteral("5"));
    QCOMPARE(calls("on_deduction_changed"), 1);
}

void RuntimeComponentTest::write_keeps_fraction_until_focus_loss()
{
    QLineEdit* box = line_edit("编辑框_五险一金");
    write("编辑框_五险一金", "2219.78");
    QCOMPARE(box->text(), QStringLiteral("2219.78"));
    // Getting the focus leaves the fraction alone as well. Only leaving the box cuts 2219.78 down
    // to 2219, here backwards with Shift+Tab.
    focus(box);
    log() = HandlerLog{};
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(box->text(), QStringLiteral("2219"));
    QCOMPARE(calls("on_insurance_changed"), 1);
}

// --- Spinner -------------------------------------------------------------------------------

void RuntimeComponentTest::spinner_step_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("stepped");
    // A step first cuts the fraction and then adds or subtracts 1: 22.2 becomes 22 and then 23 or
    // 21.
    QTest::newRow("22.2 up -> 23") << "22.2" << true << "23";
    QTest::newRow("22.2 down -> 21") << "22.2" << false << "21";
    // The rows follow one rule: a step that ends outside 0 to 100 lands on 0 going up and on 100
    // going down. So 100 up gives 0, -5 up gives -4 and then 0, and 150 down gives 149 and then
    // 100.
    QTest::newRow("100 up -> 0") << "100" << true << "0";
    QTest::newRow("0 down -> 100") << "0" << false << "100";
    // An empty box counts as 0: up gives 1, and down would give -1 and so lands on 100.
    QTest::newRow("empty up -> 1") << "" << true << "1";
    QTest::newRow("empty down -> 100") << "" << false << "100";
    QTest::newRow("-5 up -> 0") << "-5" << true << "0";
    QTest::newRow("150 down -> 100") << "150" << false << "100";
    QTest::newRow("99.9 up -> 100") << "99.9" << true << "100";
    QTest::newRow("1 down -> 0") << "1" << false << "0";
    QTest::newRow("beyond 32 bits up -> 0") << "99999999999" << true << "0";
}

void RuntimeComponentTest::spinner_step()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, stepped);
    write("编辑框_社保比例", text.toUtf8().constData());
    log() = HandlerLog{};
    QTest::mouseClick(widget(up ? "编辑框_社保比例_up" : "编辑框_社保比例_down"), Qt::LeftButton);
    QLineEdit* box = line_edit("编辑框_社保比例");
    QCOMPARE(box->text(), stepped);
    QCOMPARE(calls("on_insurance_percent_changed"), 1);
    // The handler has to read the stepped value already, so the new text must be in place before
    // the event is raised.
    QCOMPARE(log().percent_seen, stepped.toUtf8());
    QCOMPARE(total_calls(), 1);
    // After a step the box has the focus with its whole text selected, so typing replaces the
    // value.
    QCOMPARE(box->selectedText(), stepped);
    QCOMPARE(QApplication::focusWidget(), box);
}

void RuntimeComponentTest::spinner_step_rewrites_focused_integer_box_after_its_handler()
{
    QLineEdit* salary = line_edit("编辑框_月薪");
    focus(salary);
    salary->selectAll();
    // Leaves 007 in a box that still has the focus, so its rewrite is due as soon as the spinner
    // moves the focus away.
    QTest::keyClicks(salary, "007");
    log() = HandlerLog{};
    QTest::mouseClick(widget("编辑框_社保比例_up"), Qt::LeftButton);
    QCOMPARE(salary->text(), QStringLiteral("7"));
    // The order is what counts: the step's own event comes first, and only afterwards does the
    // salary box lose the focus and turn 007 into 7, which raises the second event.
    const std::vector<std::string> expected{"on_insurance_percent_changed", "on_salary_changed"};
    QCOMPARE(log().sequence, expected);
    QCOMPARE(QApplication::focusWidget(), widget("编辑框_社保比例"));
}

void RuntimeComponentTest::spinner_held_repeats_steps()
{
    auto* up = qobject_cast<QToolButton*>(widget("编辑框_社保比例_up"));
    QVERIFY(up && up->autoRepeat());
    write("编辑框_社保比例", "10");
    log() = HandlerLog{};
    QTest::mousePress(up, Qt::LeftButton);
    // Waits by running events until the button's auto-repeat has stepped three times. How many
    // steps fit into the wait is not fixed, so the test sets only a lower bound.
    QTRY_VERIFY_WITH_TIMEOUT(calls("on_insurance_percent_changed") >= 3, 5000);
    QTest::mouseRelease(up, Qt::LeftButton);
    // Counted after the release, when no more steps follow, so that the count and the text belong
    // together: from 10, three steps give 13.
    const int steps = calls("on_insurance_percent_changed");
    QCOMPARE(line_edit("编辑框_社保比例")->text(), QString::number(10 + steps));
}

// --- Combo box, check box, read-only ------------------------------------------------------------

void RuntimeComponentTest::combo_event_queued_behind_choice()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    focus(combo);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(calls("on_period_count_selected"), 0);  // not yet: queued behind the choice
    // The event waits in the queue, so a test that checked the count without running the queue
    // would always see the old value.
    rt::test::run_queued_events();
    QCOMPARE(calls("on_period_count_selected"), 1);
    QCOMPARE(log().period_seen, QByteArray("2"));
}

void RuntimeComponentTest::combo_current_item_chosen_again()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    focus(combo);
    // Both rounds confirm item 1, which is already current. Each must raise an event, so the event
    // has to come from the act of choosing and not from a changed index.
    for (int round = 1; round <= 2; ++round) {
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        rt::test::run_queued_events();
        QCOMPARE(calls("on_period_count_selected"), round);
        QCOMPARE(log().period_seen, QByteArray("1"));
    }
    // Choices made with the mouse in the open list, the current item included.
    for (int row : {4, 4}) {
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // Qt's popup ignores a mouse release for one double-click interval after it opens, so a
        // click made sooner would choose nothing.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect item = combo->view()->visualRect(combo->model()->index(row, 0));
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!combo->view()->isVisible());
    }
    rt::test::run_queued_events();
    // Two choices by keyboard and two by mouse make four. The second click picks row 4 when it is
    // current already, and row 4 is the fifth item, hence the text 5.
    QCOMPARE(calls("on_period_count_selected"), 4);
    QCOMPARE(log().period_seen, QByteArray("5"));
}

void RuntimeComponentTest::combo_opened_and_closed_without_choice()
{
    auto* combo = qobject_cast<QComboBox*>(widget("组合框_纳税期数"));
    focus(combo);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    // Down only moves the highlight in the open list. Escape throws it away, so the current item
    // stays 1.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    // Choice events are queued, so the queue has to run before a count of 0 means anything.
    rt::test::run_queued_events();
    QCOMPARE(total_calls(), 0);
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
    QVERIFY(rt::test::window_widget(window_id));  // Esc closed the list, not the window
}

void RuntimeComponentTest::check_box_toggles_before_clicked()
{
    QWidget* check = widget("选择框1");
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(calls("on_cumulative_check_clicked"), 1);
    // The box starts checked and the click clears it. The handler must already find the new state,
    // so the toggle comes before the event.
    QCOMPARE(log().checked_seen, false);
    QVERIFY(check->hasFocus());
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(calls("on_cumulative_check_clicked"), 2);
    QCOMPARE(log().checked_seen, true);
    QVERIFY(rt::read_checked(window_id, "选择框1"));
}

void RuntimeComponentTest::read_only_box_refuses_editing_but_copies()
{
    QLineEdit* box = line_edit("编辑框_月薪累计");
    focus(box);
    QApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keyClicks(box, "5a");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    // Each of the keys above would have changed an editable box, so a single comparison at the end
    // covers them all.
    QCOMPARE(box->text(), QStringLiteral("12000"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("12000"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // The clipboard held 77 before, so finding 12000 shows that text was really copied out of the
    // read-only box.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12000"));
    QCOMPARE(total_calls(), 0);
}

void RuntimeComponentTest::read_only_box_caret_drawn_as_in_editable_box_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("select_to_start");
    // Nine boxes with two rows each, 18 in all, since alignment and colours may differ from box to
    // box and each is compared with an editable twin.
    for (const char* name : {"编辑框_月薪累计", "编辑框_五险一金累计", "编辑框_附加扣除累计", "编辑框7", "编辑框8",
                             "编辑框10", "编辑框11", "编辑框12", "编辑框13"}) {
        QTest::newRow(QByteArray(name) + " click -> caret at the end") << QString::fromUtf8(name) << false;
        QTest::newRow(QByteArray(name) + " click, Shift+Home -> selection") << QString::fromUtf8(name) << true;
    }
}

// Side by side with an editable box that Qt draws alone, in the same place,
// colours and text, after the same clicks and keys: the same pixels.
void RuntimeComponentTest::read_only_box_caret_drawn_as_in_editable_box()
{
    QFETCH(QString, box);
    QFETCH(bool, select_to_start);
    const FlashTime steady(0);  // no blinking: the caret stands still
    QLineEdit* read_only = line_edit(box.toUtf8().constData());
    write(box.toUtf8().constData(), "12000");
    // Takes its text from the read-only box, so the write above has to come first. As a local it
    // is destroyed before cleanup() takes down the window that is its parent.
    QLineEdit editable(read_only->text(), read_only->parentWidget());
    editable.setGeometry(read_only->geometry());
    editable.setPalette(read_only->palette());
    editable.setAlignment(read_only->alignment());
    editable.show();
    QImage drawn[2];
    // Both boxes lie in the same place, but events and grabs go straight to the widget named, so
    // neither gets in the other's way.
    for (QLineEdit* w : {&editable, read_only}) {
        click_after_text(w);
        QCOMPARE(w->cursorPosition(), 5);
        if (select_to_start) {
            QTest::keyClick(w, Qt::Key_Home, Qt::ShiftModifier);
            QCOMPARE(w->selectedText(), QStringLiteral("12000"));
        }
        // The comparison serves as the index: 0 for the editable box and 1 for the read-only one.
        drawn[w == read_only] = w->grab().toImage();
    }
    QCOMPARE(drawn[1], drawn[0]);
    QCOMPARE(read_only->text(), QStringLiteral("12000"));
}

void RuntimeComponentTest::read_only_box_caret_blinks_at_platform_rate()
{
    QLineEdit* box = line_edit("编辑框_月薪累计");
    QImage caret_on;
    {
        // A platform that does not blink the caret: it stays on.
        const FlashTime steady(0);
        click_after_text(box);
        caret_on = box->grab().toImage();
        // Waits well beyond a usual blink, so a caret that blinked in spite of the flash time of 0
        // has the chance to go out.
        QTest::qWait(700);
        QCOMPARE(box->grab().toImage(), caret_on);
        focus(widget("编辑框_月薪"));
        // Shows that caret_on really contains a caret. Without this, a box that never drew one
        // would pass the check above.
        QVERIFY(box->grab().toImage() != caret_on);
    }
    // The earlier guard has ended by now and restored the platform's value, so this one saves the
    // right time. 200 ms is a whole period: the caret is on for about 100 and off for about 100.
    const FlashTime fast(200);
    click_after_text(box);
    QCOMPARE(box->grab().toImage(), caret_on);
    // The caret must first go out and then come back. Waiting for both in this order tells
    // blinking from a caret that merely vanished.
    QTRY_VERIFY(box->grab().toImage() != caret_on);
    QTRY_COMPARE(box->grab().toImage(), caret_on);
    QCOMPARE(total_calls(), 0);
}

void RuntimeComponentTest::rate_table_scrolls_only_with_caret()
{
    auto* table = qobject_cast<QPlainTextEdit*>(widget("编辑框14"));
    QWidget* view = table->viewport();
    const QFont font = table->font();
    const QPoint at(view->width() / 2, view->height() / 2);
    for (Qt::KeyboardModifiers held : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        for (int turn = 0; turn < 3; ++turn) {
            // An angle of -120 is one notch downwards. Three notches with each modifier would
            // scroll a plain text box or, with Ctrl, zoom it.
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, held,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
    }
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    // Asks which line is really drawn at the top, so the view itself is checked along with the
    // scroll bar's value.
    QCOMPARE(table->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
    QCOMPARE(table->font(), font);  // Ctrl with the wheel zooms nothing either
    // The caret still takes the view along.
    focus(table);
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    // Proves that the table is longer than its view. Otherwise a scroll value of 0 after the wheel
    // would show nothing.
    QVERIFY(table->verticalScrollBar()->value() > 0);
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(table->verticalScrollBar()->value(), 0);
}

void RuntimeComponentTest::button_caption_wraps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lines");
    // The row's name shows the caption, while the column holds the name of the component that
    // carries it.
    QTest::newRow("计算 -> 1 line") << QStringLiteral("短标题按钮") << 1;
    QTest::newRow("计算本期应补税款 -> 2 lines") << QStringLiteral("长标题按钮") << 2;
    QTest::newRow("Calculate the tax -> 2 lines") << QStringLiteral("英文按钮") << 2;
}

// Counts the bands of rows that hold caption pixels; none may touch the
// button's edges, where a caption too long for one line would be cut.
void RuntimeComponentTest::button_caption_wraps()
{
    QFETCH(QString, button);
    QFETCH(int, lines);
    rt::test::rebuild_window(":/runtime_test/runtime_test.desc", test_handlers, test_window_id);
    QWidget* w = rt::test::component(test_window_id, button.toStdString());
    QVERIFY(w);
    const QImage image = w->grab().toImage();
    int bands = 0;
    bool in_band = false;
    // Both start beyond the opposite edge, so the first dark pixel sets them. If there is none,
    // the band count is 0 and the comparison with lines fails first.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        bool text_row = false;
        for (int x = 0; x < image.width(); ++x) {
            // Counts dark pixels only, so a light button face and its pale frame are not taken for
            // caption.
            if (qGray(image.pixel(x, y)) < 100) {
                text_row = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // Adds one where a band begins, so the height of a line does not matter: rows of empty,
        // text, text, empty, text make two bands.
        bands += text_row && !in_band;
        in_band = text_row;
    }
    QCOMPARE(bands, lines);
    // Asks for four clear columns on each side. In a button 100 pixels wide the caption has to lie
    // within columns 4 to 95.
    QVERIFY2(left > 3 && right < image.width() - 4, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
}

// Creates the QApplication that the widgets need and then runs the class above. As that class is
// declared in a .cpp file, its generated moc code has to be included below.
QTEST_MAIN(RuntimeComponentTest)
#include "runtime_component_test.moc"
