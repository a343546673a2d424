// The runtime's pieces without a window: the text heap, the GBK boundary,
// the description parser, the floating-point mode, the exit routine list.
#include <QTest>

#include <fpu_control.h>
#include <xmmintrin.h>

#include "runtime/error_report.h"
#include "runtime/form_runtime.h"
#include "runtime/gbk.h"
#include "runtime/integer_text.h"
#include "runtime/run_state.h"
#include "runtime/test_support.h"
#include "runtime/text_heap.h"
#include "runtime/window_description.h"

namespace {

// The length is passed explicitly, so a zero byte inside the text is copied too and does not cut
// the comparison short.
QByteArray bytes_of(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Nothing runs these two. The exit routine list is checked by their addresses, so what matters is
// that they are two different functions.
void routine_a() {}
void routine_b() {}

}  // namespace

// A slot whose name ends in _data fills a table, and Qt Test then runs the slot of the same name
// once per row, where QFETCH reads the columns by name. The text heap, its allocation limit and
// the exit routine list are shared by the whole process, so the tests that change them measure
// against a starting value or put them back before they return.
class RuntimeCoreTest : public QObject {
    Q_OBJECT

private slots:
    void gbk_round_trip_data();
    void gbk_round_trip();
    void undecodable_bytes_become_replacement_data();
    void undecodable_bytes_become_replacement();
    void text_heap_counts_blocks_and_spares_constants();
    void register_exit_routine_keeps_one_entry();
    void floating_point_mode();
    void integer_text_examples_data();
    void integer_text_examples();
    void description_parses_escapes_and_settings();
    void malformed_description_rejected_data();
    void malformed_description_rejected();
    void error_report_layout_data();
    void error_report_layout();
};

// Each row must hold in both directions, so it takes characters that come back unchanged from
// their bytes.
void RuntimeCoreTest::gbk_round_trip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("月薪 -> D4C2 D0BD") << QString::fromUtf8("月薪") << QByteArray("\xD4\xC2\xD0\xBD");
    QTest::newRow("full-width 1 -> A3B1") << QString::fromUtf8("１") << QByteArray("\xA3\xB1");
    QTest::newRow("ideographic space -> A1A1") << QString::fromUtf8("　") << QByteArray("\xA1\xA1");
    QTest::newRow("degree sign -> A1E3") << QString::fromUtf8("°") << QByteArray("\xA1\xE3");
    QTest::newRow("ASCII stays") << QStringLiteral("12.5e3\r\n\t") << QByteArray("12.5e3\r\n\t");
    // The code point lies above U+FFFF, so the QString holds two units for it while GB18030 has
    // one four-byte sequence. The bytes follow from 0x1F600 - 0x10000 = 62976 = 4*12600 + 9*1260 +
    // 123*10 + 6, added digit by digit to 90 30 81 30: 94 39 FC 36.
    QTest::newRow("emoji -> GB18030 9439FC36") << QString::fromUtf8("\U0001F600") << QByteArray("\x94\x39\xFC\x36");
    QTest::newRow("Hangul -> GB18030 four bytes") << QString::fromUtf8("한") << QByteArray("\x83\x36\x84\x33");
    // GB18030 itself writes the euro sign as A2 E3, so a plain GB18030 conversion fails this row.
    QTest::newRow("euro sign -> 80 as code page 936 has it") << QString::fromUtf8("€") << QByteArray("\x80");
    // U+FEFF at the start is a byte order mark to many converters, which drop it; here it has to
    // survive as a character. The byte literal is split because a hex escape takes every hex digit
    // that follows, and "\x33" directly before "12" would be read as one number.
    QTest::newRow("leading U+FEFF -> GB18030 84319533") << QStringLiteral("\uFEFF12")
                                                        << QByteArray("\x84\x31\x95\x33"
                                                                      "12");
    // The array has no terminating zero, so its length of 4 is passed along. All four code points
    // need surrogate pairs, which gives 8 units in the QString and 16 bytes in GB18030.
    const char32_t england_flag[] = {0x1F3F4, 0xE0067, 0xE0062, 0xE007F};
    QTest::newRow("flag with tag characters -> GB18030 four bytes each")
        << QString::fromUcs4(england_flag, 4)
        << QByteArray("\x94\x39\xC8\x32\xD3\x36\xA0\x31\xD3\x36\x9F\x36\xD3\x36\xA2\x35");
    // One, four and two bytes in a row: 35, then 94 39 FC 36, then D4 C2. The second and fourth
    // bytes of the emoji are also the ASCII digits 9 and 6, so decoding has to take the sequence
    // as a whole and must not look for digits byte by byte.
    QTest::newRow("mixed keeps order") << QString::fromUtf8("5\U0001F600月") << QByteArray("5\x94\x39\xFC\x36\xD4\xC2");
}

void RuntimeCoreTest::gbk_round_trip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(bytes_of(rt::qstring_to_gbk(text)), gbk);
    QCOMPARE(rt::gbk_to_qstring(std::string_view(gbk.constData(), gbk.size())), text);
}

// These rows are checked in one direction, since U+FFFD no longer tells which byte it replaced.
void RuntimeCoreTest::undecodable_bytes_become_replacement_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("text");
    // D4 opens a two-byte character and the input ends before the second byte. The digit before it
    // is kept and the lone byte becomes one U+FFFD.
    QTest::newRow("lone lead byte at the end") << QByteArray("5\xD4") << QString::fromUtf8("5\uFFFD");
    // FF begins no character, so it alone is replaced and the 2 behind it must not be swallowed as
    // a second byte. The literal is split to keep the 2 out of the hex escape.
    QTest::newRow("0xFF between digits") << QByteArray("1\xFF"
                                                       "2")
                                         << QString::fromUtf8("1\uFFFD2");
}

void RuntimeCoreTest::undecodable_bytes_become_replacement()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QString, text);
    QCOMPARE(rt::gbk_to_qstring(std::string_view(gbk.constData(), gbk.size())), text);
}

void RuntimeCoreTest::text_heap_counts_blocks_and_spares_constants()
{
    rt::init_text_heap();
    // Other tests or the runtime itself may hold blocks already, so all later checks are
    // differences from this value.
    const std::int64_t before = rt::text_heap_in_use();
    {
        rt::Text t = rt::Text::copy_of("9999");
        QCOMPARE(t.view(), std::string_view("9999"));
        // Index 4 lies one past the view but inside the block, because the copy carries a
        // terminating zero. That zero is also why the count rises by 5 for four characters.
        QCOMPARE(t.view().data()[4], '\0');
        QCOMPARE(rt::text_heap_in_use(), before + 5);
        // The move hands the block over: the source becomes empty and the count stays the same. At
        // the end of the scope the block is given back once, not twice.
        rt::Text moved = std::move(t);
        QVERIFY(t.empty());
        QCOMPARE(rt::text_heap_in_use(), before + 5);
    }
    QCOMPARE(rt::text_heap_in_use(), before);
    // An empty text takes no block at all, not even one for its terminator.
    QVERIFY(rt::Text::copy_of("").empty());
    QCOMPARE(rt::text_heap_in_use(), before);
    // The program's own constant texts are never released.
    static char constant_one[] = "1";
    // None of these three pointers came from the heap. free_text has to tell them apart from its
    // own blocks, or it would release static storage and lower the count.
    rt::free_text(constant_one);
    rt::free_text(const_cast<char*>(""));
    rt::free_text(nullptr);
    QCOMPARE(rt::text_heap_in_use(), before);
    // Up to the limit blocks are still had.
    rt::set_allocation_limit(before + 8);
    // The limit includes its last byte: before + 8 in use is still allowed when the limit is
    // before + 8.
    void* block = rt::allocate_memory(8);
    QVERIFY(block);
    rt::free_text(static_cast<char*>(block));
    // Without this the limit of before + 8 would stay in force for the tests that run later in the
    // same process.
    rt::set_allocation_limit(-1);
    QCOMPARE(rt::text_heap_in_use(), before);
}

void RuntimeCoreTest::register_exit_routine_keeps_one_entry()
{
    // The list belongs to the process-wide run state. It is emptied first so the counts start at
    // zero, and again at the end so that neither routine stays registered.
    rt::run_state().exit_routines.clear();
    rt::register_exit_routine(&routine_a);
    rt::register_exit_routine(&routine_a);
    QCOMPARE(rt::test::exit_routine_count(), std::size_t{1});
    rt::register_exit_routine(&routine_b);
    QCOMPARE(rt::test::exit_routine_count(), std::size_t{2});
    // The first routine keeps its place at the front; the repeated registration neither moved nor
    // doubled it.
    QVERIFY(rt::run_state().exit_routines.front() == &routine_a);
    rt::run_state().exit_routines.clear();
}

void RuntimeCoreTest::floating_point_mode()
{
    rt::set_floating_point_mode();
    fpu_control_t cw = 0;
    _FPU_GETCW(cw);
    // The mask picks the fields that matter: 0x003F the six exception masks, 0x0300 the precision,
    // 0x0C00 the rounding. The expected 0x033F has the first two full and rounding at 0; the other
    // bits are ignored.
    QCOMPARE(cw & 0x0F3F, 0x033F);             // 64-bit precision, to nearest, six exceptions masked
    // The low six bits are sticky flags that earlier arithmetic may have raised, so 0xFFC0 leaves
    // them out. What remains is 0x1F80, the six exception masks, with the rounding, flush-to-zero
    // and denormals-are-zero bits clear.
    QCOMPARE(_mm_getcsr() & 0xFFC0, 0x1F80u);  // all masked, to nearest, no flush to zero
    // Extended precision really is in force: 1 + 2^-60 survives in long double.
    volatile long double tiny = 0x1p-60L;
    // With a 64-bit significand the next value above 1 is 1 + 2^-63, so 2^-60 counts; at 53 bits
    // the sum would round back to 1. The volatile operand makes the addition happen at run time,
    // under the mode just set.
    QVERIFY(1.0L + tiny != 1.0L);
}

void RuntimeCoreTest::integer_text_examples_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("'  +5abc' -> 5") << QByteArray("  +5abc") << qint64(5);
    // One sign is accepted. The second minus is not a digit, so no digits are found and the value
    // is 0.
    QTest::newRow("--5 -> 0") << QByteArray("--5") << qint64(0);
    // Reading stops at the point, which cuts the fraction off: 12, not 13.
    QTest::newRow("12.9 -> 12") << QByteArray("12.9") << qint64(12);
    QTest::newRow("'\\v\\f\\r-7' -> -7") << QByteArray("\v\f\r-7") << qint64(-7);
    // Too many digits clamp to the nearest end of the range and do not wrap around.
    QTest::newRow("beyond 64 bits -> max") << QByteArray("99999999999999999999999") << qint64(INT64_MAX);
    QTest::newRow("beyond 64 bits negative -> min") << QByteArray("-99999999999999999999999") << qint64(INT64_MIN);
    // The magnitude is one more than INT64_MAX, so it cannot be gathered as a positive 64-bit
    // value and negated afterwards without overflow.
    QTest::newRow("-9223372036854775808 -> min") << QByteArray("-9223372036854775808") << qint64(INT64_MIN);
}

void RuntimeCoreTest::integer_text_examples()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);
    // QCOMPARE wants both sides of the same type, and the 64-bit type returned need not be the one
    // Qt calls qint64.
    QCOMPARE(qint64(rt::parse_leading_integer(std::string_view(text.constData(), text.size()))), value);
}

void RuntimeCoreTest::description_parses_escapes_and_settings()
{
    // A doubled backslash in this literal is a single one in the parsed text, so \\t is an escape
    // inside a field while \t separates fields. The window line ends in CR LF and the others in
    // LF; the icon, last on its line, must come out without the CR.
    const char* text = "# comment\n"
                       "window\t1375797249\tname\tcap\\ttion\t1\t2\t300\t200\t:/x/icon.png\r\n"
                       "component\t7\t编辑框\t框\t窗口\t1\t2\t3\t4\tyes\tdecimal,spinner=100:0\ta\\r\\nb\\\\\n"
                       "component\t8\t组合框\t列表\t窗口\t1\t2\t3\t4\tno\titems=1|2|x\\ty,current=1,list_height=160\t\n"
                       "bind\t框\t0\ton_box\n";
    auto table = rt::parse_window_description(text);
    QVERIFY(table);
    const rt::WindowDescription& w = table->at(1375797249);
    QCOMPARE(w.caption, std::string("cap\ttion"));
    QCOMPARE(w.icon, std::string(":/x/icon.png"));
    QCOMPARE(w.components.size(), std::size_t{2});
    const rt::ComponentDescription& box = w.components[0];
    QCOMPARE(box.text, std::string("a\r\nb\\"));
    QVERIFY(box.input_mode == rt::InputMode::decimal);
    QVERIFY(box.has_spinner);
    // The bounds are kept in the order written, even though the first is the larger: 100:0 gives
    // minimum 100 and maximum 0.
    QCOMPARE(box.spinner_min, 100);
    QCOMPARE(box.spinner_max, 0);
    const rt::ComponentDescription& list = w.components[1];
    // The bar separates items and the escape inside the third becomes a tab, so 1|2|x\ty gives
    // three items.
    QCOMPARE(list.items, (std::vector<std::string>{"1", "2", "x\ty"}));
    QCOMPARE(list.current_item, 1);
    QCOMPARE(list.list_height, 160);
    QCOMPARE(w.bindings.size(), std::size_t{1});
    // The argument is the component's identifier, not its position: there are two components, and
    // 8 finds the second.
    QCOMPARE(w.find_component(8)->name, std::string("列表"));
}

void RuntimeCoreTest::malformed_description_rejected_data()
{
    QTest::addColumn<QByteArray>("text");
    // The window line and the box line are well formed, so a row built from them fails for the one
    // thing it changes or repeats.
    const QByteArray window = "window\t1375797249\t\tQ\t0\t0\t10\t10\n";
    const QByteArray box = "component\t1\t编辑框\t框\t窗口\t1\t2\t3\t4\tyes\t-\tx\n";
    // Empty input is a failure too, not a table without windows.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("component before any window") << box;
    QTest::newRow("too few fields") << window + "component\t1\t编辑框\t框\n";
    QTest::newRow("unknown kind") << window + "component\t1\t滑块\t框\t窗口\t1\t2\t3\t4\tyes\t-\tx\n";
    // A number field has to be a number to its end. This is stricter than parse_leading_integer,
    // which would take 1 from 1x.
    QTest::newRow("bad number") << window + "component\t1\t编辑框\t框\t窗口\t1x\t2\t3\t4\tyes\t-\tx\n";
    QTest::newRow("unknown setting") << window + "component\t1\t编辑框\t框\t窗口\t1\t2\t3\t4\tyes\tbold\tx\n";
    QTest::newRow("bad escape") << window + "component\t1\t编辑框\t框\t窗口\t1\t2\t3\t4\tyes\t-\t\\q\n";
    QTest::newRow("duplicate name") << window + box + box;
    // Bindings are checked against the component names while parsing, so a wrong name fails here
    // and not when the event comes.
    QTest::newRow("binding of an unknown component") << window + box + "bind\t别的\t0\th\n";
    QTest::newRow("unknown line") << window + "widget\t1\n";
    QTest::newRow("duplicate window") << window + window;
}

void RuntimeCoreTest::malformed_description_rejected()
{
    QFETCH(QByteArray, text);
    QVERIFY(!rt::parse_window_description(std::string_view(text.constData(), text.size())));
}

void RuntimeCoreTest::error_report_layout_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("component");
    QTest::addColumn<QString>("text");
    // With a code of 0 and a non-empty message there is a message line but no code line. The pair
    // 0, 0 stands for no window and no component, and no name lines follow it.
    QTest::newRow("memory for 12 bytes") << QByteArray("分配 12 字节内存失败!") << 0 << 0 << 0
                                         << QString::fromUtf8(
                                                "运行时出错!\r\n\r\n错误信息：分配 12 字节内存失败!\r\n\r\n0, 0\r\n");
    QTest::newRow("code, no message") << QByteArray() << -5 << 0 << 0
                                      << QString::fromUtf8("运行时出错!\r\n\r\n错误代码：-5\r\n\r\n0, 0\r\n");
    QTest::newRow("code and message") << QByteArray("x") << 7 << 0 << 0
                                      << QString::fromUtf8(
                                             "运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：x\r\n\r\n0, 0\r\n");
    // 12345 is not looked up at all, so the report ends after the two numbers. Compare the last
    // row, where an identifier of the right kind is missing from the table.
    QTest::newRow("identifier of no window kind: no names")
        << QByteArray() << 0 << 12345 << 3 << QString::fromUtf8("运行时出错!\r\n\r\n12345, 3\r\n");
    QTest::newRow("window and its component")
        << QByteArray() << 0 << 1375797249 << 2
        << QString::fromUtf8("运行时出错!\r\n\r\n1375797249, 2\r\n\"名字\"\r\n\"框\"\r\n");
    // The window is found and named in quotes. Only the component lookup fails, and a fixed
    // sentence takes the place of its name.
    QTest::newRow("window without that component")
        << QByteArray() << 0 << 1375797249 << 9
        << QString::fromUtf8("运行时出错!\r\n\r\n1375797249, 9\r\n\"名字\"\r\n未找到所指定的窗口组件\r\n");
    // One more than the identifier in the table: it counts as a window but is not found. The
    // report then says so in one line and adds none for the component.
    QTest::newRow("window not in the table")
        << QByteArray() << 0 << 1375797250 << 0
        << QString::fromUtf8("运行时出错!\r\n\r\n1375797250, 0\r\n未找到所指定的窗口\r\n");
}

void RuntimeCoreTest::error_report_layout()
{
    QFETCH(QByteArray, message);
    QFETCH(int, code);
    QFETCH(int, window);
    QFETCH(int, component);
    QFETCH(QString, text);
    // This small table serves all rows: one window and one component with identifier 2. The rows
    // with other identifiers rely on nothing else being in it.
    auto table = rt::parse_window_description("window\t1375797249\t名字\tQ\t0\t0\t10\t10\n"
                                              "component\t2\t编辑框\t框\t窗口\t1\t2\t3\t4\tyes\t-\tx\n");
    QVERIFY(table);
    // The rows hold UTF-8, while compose_error_report puts the message into a GBK text, so it is
    // converted beforehand.
    const std::string gbk_message = rt::qstring_to_gbk(QString::fromUtf8(message));
    const std::string report = rt::compose_error_report(*table, gbk_message, code, window, component);
    QCOMPARE(bytes_of(report), bytes_of(rt::qstring_to_gbk(text)));
}

QTEST_MAIN(RuntimeCoreTest)
#include "runtime_core_test.moc"
