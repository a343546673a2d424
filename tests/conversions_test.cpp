// The conversions between texts and numbers, digit for digit: every figure the
// calculator shows passes through them.
#include "calculator/fullwidth.h"
#include "calculator/number_to_text.h"
#include "calculator/text_to_number.h"

#include <QtTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

// A bit pattern names a value that a decimal literal cannot: a chosen NaN payload, a signed zero
// or one exact subnormal. bit_cast carries it over unchanged, with no numeric conversion on the
// way.
float float_from_bits(quint32 bits) { return std::bit_cast<float>(bits); }
double double_from_bits(quint64 bits) { return std::bit_cast<double>(bits); }
// Results are compared as bits because == is too weak here: it takes +0 and -0 (0x80000000) for
// equal, and a NaN for different from itself.
quint32 bits_of(float x) { return std::bit_cast<quint32>(x); }
quint64 bits_of(double x) { return std::bit_cast<quint64>(x); }

// Copies the bytes, so the result may outlive the NumberText. The length comes from the view and
// not from a terminator, so a wrong length shows up in the comparison too.
QByteArray bytes_of(const NumberText& text)
{
    return QByteArray(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

// No copy is made: the view points into the byte array, which has to outlive it. Passing the size
// explicitly lets a NUL in the middle reach the function under test, as the rows with embedded
// NULs need.
std::string_view view_of(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Independent of the formatter under test: the exact decimal expansion of
// |x| ("d.ddd...e+X", every digit; a double has at most 767 of them), cut by
// hand rather than by any rounding of the library.
struct ExactDigits {
    // The digits without the decimal point; the first one stands before the point in scientific
    // notation.
    std::string digits;
    int exponent;  // of the first digit
};

// Precision 770 asks for 771 digits, more than a double can have, so the tail is zeros and
// to_chars has nothing to round. With the point and an exponent such as "e+308" that makes 777
// characters, which fit the buffer. The argument must be finite and not negative, since a leading
// minus would shift the positions cut out below. Example: 12.5 gives "1.25000...e+01", hence
// digits "125000..." and exponent 1.
ExactDigits exact_digits(double magnitude)
{
    char buf[800];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 770).ptr;
    const std::string text(buf, end);
    const auto e_pos = text.find('e');
    // Joins the digit before the point with those between the point and the 'e'.
    ExactDigits d{text.substr(0, 1) + text.substr(2, e_pos - 2), 0};
    // from_chars reads a minus sign but rejects a plus, so a plus is stepped over: "e+05" is read
    // from "05", "e-05" from "-05".
    std::from_chars(text.data() + e_pos + (text[e_pos + 1] == '+' ? 2 : 1), text.data() + text.size(), d.exponent);
    return d;
}

// The first `count` digits, plus one unit in the last when the next digit is
// 5 or more (halves away from zero on the magnitude); a carry out of the top
// raises the exponent.
void round_half_up(std::string& digits, int& exponent, std::size_t count)
{
    // Decided before the resize, which cuts off the digit looked at. One digit is enough, because
    // exact halves go up as well: "1234565" cut to six digits sees '5' and becomes "123457".
    const bool up = digits.size() > count && digits[count] >= '5';
    // Cuts a long digit string and pads a short one with zeros, so the result has exactly `count`
    // digits either way.
    digits.resize(count, '0');
    if (!up)
        return;
    std::size_t i = count;
    // The carry runs left through the nines. "129996" cut to five digits is "12999"; the three
    // nines turn to zeros and the 2 before them is raised, giving "13000".
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    // All the digits were nines. "999999" is now "000000"; putting a 1 in front and dropping the
    // last zero gives "100000", with the exponent one higher, so the length stays at `count`.
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    } else {
        ++digits[i - 1];
    }
}

// Digits "123457" with exponent 5 give "1.23457e5". This is a form that both from_chars and
// to_float read; it is not the layout the calculator shows, so callers compare values and not
// characters.
std::string scientific_text(bool negative, const std::string& digits, int exponent)
{
    return (negative ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

// A single's six-digit value as a plain decimal text.
std::string six_digit_text(float x)
{
    // Widening a single to a double is exact, so these are the single's own digits. The sign is
    // taken off first and put back from the sign bit, because the rounding works on the magnitude.
    ExactDigits d = exact_digits(std::fabs(static_cast<double>(x)));
    round_half_up(d.digits, d.exponent, 6);
    return scientific_text(std::signbit(x), d.digits, d.exponent);
}

// A double's value after 17 and then 13 digits, as a plain decimal text.
std::string thirteen_digit_text(double x)
{
    ExactDigits d = exact_digits(std::fabs(x));
    // The order of the two roundings matters: the first can create a 5 that the second then rounds
    // up. Where the number is short, the first merely pads: 9999999999999.5 becomes
    // "99999999999995000", and the second carries it to "1000000000000" with the exponent going
    // from 12 to 13.
    round_half_up(d.digits, d.exponent, 17);
    round_half_up(d.digits, d.exponent, 13);
    return scientific_text(std::signbit(x), d.digits, d.exponent);
}

// Used on both sides of a comparison, so that "3000.5" and "3.0005e3" count as the same result.
// from_chars leaves the value alone when it fails, so unreadable text yields 0.
double parse_double(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Qt Test runs each private slot as a test; one with a partner named `_data` runs once per row
// that the partner adds, and QFETCH finds the columns by name and type. The tables pin down single
// edge cases as exact bytes or bits. The last three tests draw random input and compare with
// values worked out another way, through std::from_chars or the digit helpers above.
class ConversionsTest : public QObject {
    Q_OBJECT

private slots:
    void fullwidthMapping_data();
    void fullwidthMapping();
    void fullwidthRowA3MirrorsAscii();
    void normalize_data();
    void normalize();

    void toInteger_data();
    void toInteger();
    void toFloat_data();
    void toFloat();
    void toFloatOfDouble_data();
    void toFloatOfDouble();

    void roundToSixDigits_data();
    void roundToSixDigits();
    void floatToText_data();
    void floatToText();
    void doubleToText_data();
    void doubleToText();
    void longestTextFits();

    void decimalTextsGiveTheNearestDoubleThenSingle();
    void singlesReadBackAsTheirSixDigitValue();
    void doublesShowTheirThirteenDigitValue();
};

// The codes are held as int so that -1 can stand for "no mapping" beside the byte values; the test
// narrows them to unsigned char when it calls the function.
void ConversionsTest::fullwidthMapping_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");
    QTest::addColumn<int>("ascii");  // -1: no mapping

    QTest::newRow("ideographic space -> space") << 0xA1 << 0xA1 << 0x20;
    QTest::newRow("full-width tilde -> ~") << 0xA1 << 0xAB << 0x7E;
    QTest::newRow("white star -> *") << 0xA1 << 0xEE << 0x2A;
    QTest::newRow("black star -> *") << 0xA1 << 0xEF << 0x2A;
    QTest::newRow("A3A1 full-width ! -> !") << 0xA3 << 0xA1 << 0x21;
    // In row A3 the result is the trail byte less 0x80, whatever sign the character shows: 0xA4 -
    // 0x80 = 0x24, the dollar sign.
    QTest::newRow("A3A4 yen sign -> $") << 0xA3 << 0xA4 << 0x24;
    QTest::newRow("A3B1 full-width 1 -> 1") << 0xA3 << 0xB1 << int('1');
    QTest::newRow("A3AD full-width minus -> -") << 0xA3 << 0xAD << int('-');
    QTest::newRow("A3AE full-width point -> .") << 0xA3 << 0xAE << int('.');
    QTest::newRow("A3E4 full-width d -> d") << 0xA3 << 0xE4 << int('d');
    QTest::newRow("A3FE overline -> ~") << 0xA3 << 0xFE << 0x7E;
    // The edges of the table: just outside row A3 and the A1 entries.
    QTest::newRow("A3A0 -> none") << 0xA3 << 0xA0 << -1;
    // Subtracting 0x80 would still give a 7-bit code here, 0x7F, so this row makes sure that the
    // mapping ends at trail byte FE.
    QTest::newRow("A3FF -> none") << 0xA3 << 0xFF << -1;
    QTest::newRow("A1A2 ideographic comma -> none") << 0xA1 << 0xA2 << -1;
    QTest::newRow("A1AC -> none") << 0xA1 << 0xAC << -1;
    QTest::newRow("A2B1 -> none") << 0xA2 << 0xB1 << -1;
    QTest::newRow("B0A1 ideograph -> none") << 0xB0 << 0xA1 << -1;
    // A trail byte below 0x80 can follow a lead byte too. It must not be mistaken for a full-width
    // digit, although it is itself the character 1.
    QTest::newRow("A3 then ASCII 1 -> none") << 0xA3 << 0x31 << -1;
}

// Whether there is a mapping is compared first, and QCOMPARE leaves the test on a mismatch, so a
// missing result is never dereferenced.
void ConversionsTest::fullwidthMapping()
{
    QFETCH(int, lead);
    QFETCH(int, trail);
    QFETCH(int, ascii);
    const auto mapped = map_fullwidth_char(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
    QCOMPARE(mapped.has_value(), ascii >= 0);
    if (mapped)
        QCOMPARE(int(static_cast<unsigned char>(*mapped)), ascii);
}

// Walks the 94 trail bytes A1 to FE, which must land on 0x21 to 0x7E: 0xB1, for instance, on 0x31,
// the digit 1. On a failure the message gives the trail byte in hexadecimal.
void ConversionsTest::fullwidthRowA3MirrorsAscii()
{
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        const auto mapped = map_fullwidth_char(0xA3, static_cast<unsigned char>(trail));
        QVERIFY2(mapped && int(static_cast<unsigned char>(*mapped)) == trail - 0x80,
                 qPrintable(QString::number(trail, 16)));
    }
}

// Texts are raw bytes in which a lead byte and the byte after it form one character. Mapped pairs
// shrink to a single ASCII byte and other pairs pass through whole, so the result may be shorter
// than the input but is never longer.
void ConversionsTest::normalize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty -> empty") << QByteArray() << QByteArray();
    QTest::newRow("ASCII stays") << QByteArray(" -12.5kg") << QByteArray(" -12.5kg");
    QTest::newRow("full-width 12000 -> 12000")
        << QByteArray("\xA3\xB1\xA3\xB2\xA3\xB0\xA3\xB0\xA3\xB0") << QByteArray("12000");
    QTest::newRow("full-width -8 -> -8") << QByteArray("\xA3\xAD\xA3\xB8") << QByteArray("-8");
    QTest::newRow("ideographic space stays a space") << QByteArray("\xA1\xA1\xA3\xB4") << QByteArray(" 4");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xA45" would
    // be one escape, not the byte A4 and the character 5.
    QTest::newRow("yen 5 -> $5") << QByteArray("\xA3\xA4"
                                               "5")
                                 << QByteArray("$5");
    QTest::newRow("ideograph kept whole") << QByteArray("5000\xD4\xAA") << QByteArray("5000\xD4\xAA");
    // At the end of the text there is no trail byte to complete the pair, so the lead byte
    // vanishes instead of being passed on to the number readers.
    QTest::newRow("lone lead byte at the end dropped") << QByteArray("5\xA3") << QByteArray("5");
    // The pair A3 31 has no mapping and stays as it is, and the 2 is a character of its own. If
    // the lead byte were dropped, the digits 12 would come out as a number.
    QTest::newRow("lead byte takes an ASCII trail") << QByteArray("\xA3"
                                                                  "12")
                                                    << QByteArray("\xA3"
                                                                  "12");
    // Pairs are formed strictly from the left: 81 A3, then A3 B1, which maps to 1. Starting one
    // byte later would pair A3 A3 and give '#', leaving B1 alone.
    QTest::newRow("a high trail byte belongs to its lead, not to the next pair") << QByteArray("\x81\xA3\xA3\xB1")
                                                                                 << QByteArray("\x81\xA3"
                                                                                               "1");
    // The size 5 is given because QByteArray would otherwise stop at the NUL itself and the row
    // would prove nothing. The literal is split so that \0 and 34 are not read together as the
    // octal escape \034.
    QTest::newRow("text ends at NUL") << QByteArray("12\0"
                                                    "34",
                                                    5)
                                      << QByteArray("12");
    // A NUL ends the text even straight after a lead byte; it is not consumed as the trail byte.
    // Otherwise the 1 behind it would still be read.
    QTest::newRow("lead byte before NUL dropped") << QByteArray("7\xA3\0"
                                                                "1",
                                                                4)
                                                  << QByteArray("7");
}

void ConversionsTest::normalize()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const std::string mapped = normalize_fullwidth_text(view_of(text));
    QCOMPARE(QByteArray(mapped.data(), static_cast<qsizetype>(mapped.size())), expected);
}

// The reader skips white space, takes one optional sign and then digits, and stops at the first
// character that does not fit. Having no digits means 0, not an error. Many of the texts come back
// in toFloat_data, where the two readers part over fractions, exponents and large values.
void ConversionsTest::toInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("9999 -> 9999") << QByteArray("9999") << 9999;
    QTest::newRow("22.2 -> 22") << QByteArray("22.2") << 22;
    QTest::newRow("1000.50 -> 1000") << QByteArray("1000.50") << 1000;
    QTest::newRow("empty -> 0") << QByteArray("") << 0;
    QTest::newRow("abc -> 0") << QByteArray("abc") << 0;
    QTest::newRow("5000 yuan -> 5000") << QByteArray("5000\xD4\xAA") << 5000;
    QTest::newRow("  -12.5kg -> -12") << QByteArray("  -12.5kg") << -12;
    QTest::newRow(".5 -> 0") << QByteArray(".5") << 0;
    QTest::newRow("5. -> 5") << QByteArray("5.") << 5;
    // The sign must stand directly before the digits; a space between them leaves no number at
    // all.
    QTest::newRow("- 5 -> 0") << QByteArray("- 5") << 0;
    // An exponent is not applied here: reading stops at the letter. to_float reads the same text
    // as 1000.
    QTest::newRow("1e3 -> 1") << QByteArray("1e3") << 1;
    QTest::newRow("12e+ -> 12") << QByteArray("12e+") << 12;
    QTest::newRow("0x1A -> 0") << QByteArray("0x1A") << 0;
    QTest::newRow("1,000 -> 1") << QByteArray("1,000") << 1;
    QTest::newRow("full-width 12000 -> 12000") << QByteArray("\xA3\xB1\xA3\xB2\xA3\xB0\xA3\xB0\xA3\xB0") << 12000;
    QTest::newRow("full-width -8 -> -8") << QByteArray("\xA3\xAD\xA3\xB8") << -8;
    QTest::newRow("ideographic space 4 -> 4") << QByteArray("\xA1\xA1\xA3\xB4") << 4;
    QTest::newRow("yen 5 -> 0") << QByteArray("\xA3\xA4"
                                              "5")
                                << 0;
    QTest::newRow("1e39 -> 1") << QByteArray("1e39") << 1;
    // Tells stopping at the letter apart from truncating the value: 1e-50 cut to a whole number
    // would be 0, not 1.
    QTest::newRow("1e-50 -> 1") << QByteArray("1e-50") << 1;
    // This is 2^24 + 1, which a single cannot hold. Getting it back intact shows that the integer
    // is not read by way of a single.
    QTest::newRow("16777217 -> 16777217") << QByteArray("16777217") << 16777217;
    QTest::newRow("1.#INF -> 1") << QByteArray("1.#INF") << 1;
    QTest::newRow("1.2e+006 -> 1") << QByteArray("1.2e+006") << 1;
    // Wrap-around, never saturation.
    QTest::newRow("2147483647 -> 2147483647") << QByteArray("2147483647") << 2147483647;
    // The low 32 bits are kept and read as signed, so 2^31 becomes the smallest int. The expected
    // value is written as a subtraction because 2147483648 does not fit an int literal.
    QTest::newRow("2147483648 -> -2147483648") << QByteArray("2147483648") << int(-2147483647 - 1);
    QTest::newRow("-2147483648 -> -2147483648") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("-2147483649 -> 2147483647") << QByteArray("-2147483649") << 2147483647;
    QTest::newRow("4294967296 -> 0") << QByteArray("4294967296") << 0;
    QTest::newRow("4294967297 -> 1") << QByteArray("4294967297") << 1;
    // Wraps many times over: 99999999999 - 23 * 4294967296 = 1215752191.
    QTest::newRow("99999999999 -> 1215752191") << QByteArray("99999999999") << 1215752191;
    // White space and signs.
    QTest::newRow("tab newline vt ff cr 7 -> 7") << QByteArray("\t\n\v\f\r7") << 7;
    QTest::newRow("+7 -> 7") << QByteArray("+7") << 7;
    QTest::newRow("--7 -> 0") << QByteArray("--7") << 0;
    QTest::newRow("7-3 -> 7") << QByteArray("7-3") << 7;
    QTest::newRow("-0 -> 0") << QByteArray("-0") << 0;
    QTest::newRow("0007 -> 7") << QByteArray("0007") << 7;
}

void ConversionsTest::toInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(to_integer(view_of(text)), expected);
}

// Expected values are bit patterns, so the sign of a zero and the last bit of a fraction both
// count. Where a decimal literal is given, the compiler's nearest single is the yardstick.
void ConversionsTest::toFloat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("expected");  // bit pattern

    QTest::newRow("9999 -> 9999") << QByteArray("9999") << bits_of(9999.0f);
    QTest::newRow("22.2 -> 22.2000007629") << QByteArray("22.2") << 0x41B1999Au;
    QTest::newRow("1000.50 -> 1000.5") << QByteArray("1000.50") << bits_of(1000.5f);
    QTest::newRow("empty -> +0") << QByteArray("") << 0u;
    QTest::newRow("abc -> +0") << QByteArray("abc") << 0u;
    QTest::newRow("5000 yuan -> 5000") << QByteArray("5000\xD4\xAA") << bits_of(5000.0f);
    QTest::newRow("  -12.5kg -> -12.5") << QByteArray("  -12.5kg") << bits_of(-12.5f);
    QTest::newRow(".5 -> 0.5") << QByteArray(".5") << bits_of(0.5f);
    QTest::newRow("5. -> 5") << QByteArray("5.") << bits_of(5.0f);
    QTest::newRow("- 5 -> +0") << QByteArray("- 5") << 0u;
    QTest::newRow("1e3 -> 1000") << QByteArray("1e3") << bits_of(1000.0f);
    QTest::newRow("1E3 -> 1000") << QByteArray("1E3") << bits_of(1000.0f);
    // The letter d marks an exponent just as e does, in either case.
    QTest::newRow("1d3 -> 1000") << QByteArray("1d3") << bits_of(1000.0f);
    QTest::newRow("1D3 -> 1000") << QByteArray("1D3") << bits_of(1000.0f);
    // An exponent letter with no digits after it is ignored, with its sign, and the mantissa
    // stands as read.
    QTest::newRow("12e+ -> 12") << QByteArray("12e+") << bits_of(12.0f);
    QTest::newRow("12e -> 12") << QByteArray("12e") << bits_of(12.0f);
    QTest::newRow("12d-x -> 12") << QByteArray("12d-x") << bits_of(12.0f);
    QTest::newRow("0x1A -> +0") << QByteArray("0x1A") << 0u;
    QTest::newRow("1,000 -> 1") << QByteArray("1,000") << bits_of(1.0f);
    QTest::newRow("full-width 12000 -> 12000")
        << QByteArray("\xA3\xB1\xA3\xB2\xA3\xB0\xA3\xB0\xA3\xB0") << bits_of(12000.0f);
    QTest::newRow("full-width -8 -> -8") << QByteArray("\xA3\xAD\xA3\xB8") << bits_of(-8.0f);
    QTest::newRow("ideographic space 4 -> 4") << QByteArray("\xA1\xA1\xA3\xB4") << bits_of(4.0f);
    QTest::newRow("full-width 1.5e2 -> 150")
        << QByteArray("\xA3\xB1\xA3\xAE\xA3\xB5\xA3\xE5\xA3\xB2") << bits_of(150.0f);
    QTest::newRow("yen 5 -> +0") << QByteArray("\xA3\xA4"
                                               "5")
                                 << 0u;
    QTest::newRow("2147483648 -> 2147483648") << QByteArray("2147483648") << bits_of(2147483648.0f);
    // No wrap-around here, unlike to_integer. Singles just above 2^32 are 512 apart, so the odd 1
    // is lost in rounding.
    QTest::newRow("4294967297 -> 4294967296") << QByteArray("4294967297") << bits_of(4294967296.0f);
    QTest::newRow("16777217 -> 16777216 (tie, to even)") << QByteArray("16777217") << 0x4B800000u;
    // This is the text float_to_text writes for an infinity. It does not survive being read back:
    // the reader stops at '#', and 1 remains.
    QTest::newRow("1.#INF -> 1") << QByteArray("1.#INF") << bits_of(1.0f);
    QTest::newRow("-1.#IND -> -1") << QByteArray("-1.#IND") << bits_of(-1.0f);
    // Three-digit exponents are what both formatters write, so a figure shown in scientific form
    // can be read again.
    QTest::newRow("1.2e+006 -> 1200000") << QByteArray("1.2e+006") << bits_of(1200000.0f);
    QTest::newRow("1e-005 -> 0.00001") << QByteArray("1e-005") << 0x3727C5ACu;
    // Words and forms that other readers accept are not numbers here.
    QTest::newRow("inf -> +0") << QByteArray("inf") << 0u;
    // std::from_chars accepts such words as values, so they have to be turned away before it could
    // see them.
    QTest::newRow("nan -> +0") << QByteArray("nan") << 0u;
    QTest::newRow("-infinity -> +0") << QByteArray("-infinity") << 0u;
    QTest::newRow(". -> +0") << QByteArray(".") << 0u;
    QTest::newRow("- -> +0") << QByteArray("-") << 0u;
    QTest::newRow(".e5 -> +0") << QByteArray(".e5") << 0u;
    // A minus before a real zero keeps its sign, whereas a minus without any digits, as in the
    // rows above, gives +0.
    QTest::newRow("-0 -> -0") << QByteArray("-0") << 0x80000000u;
    QTest::newRow("+2.5 -> 2.5") << QByteArray("+2.5") << bits_of(2.5f);
    QTest::newRow("1.2.3 -> 1.2") << QByteArray("1.2.3") << bits_of(1.2f);
    // Range: overflow to an infinity, underflow to a zero, of its sign.
    QTest::newRow("1e39 -> +inf") << QByteArray("1e39") << 0x7F800000u;
    // The decimal lies slightly above the largest single, 3.40282347e38, but by less than half a
    // step, so it rounds back down to it instead of overflowing.
    QTest::newRow("3.4028235e38 -> largest single") << QByteArray("3.4028235e38") << 0x7F7FFFFFu;
    QTest::newRow("3.5e38 -> +inf") << QByteArray("3.5e38") << 0x7F800000u;
    QTest::newRow("-3.5e38 -> -inf") << QByteArray("-3.5e38") << 0xFF800000u;
    // Too large even for a double, so the overflow already happens in the first conversion; 1e39
    // above fits a double and overflows only on narrowing.
    QTest::newRow("1e400 -> +inf") << QByteArray("1e400") << 0x7F800000u;
    QTest::newRow("-1e400 -> -inf") << QByteArray("-1e400") << 0xFF800000u;
    // The exponent has twenty digits, more than a 64-bit integer can hold. Its size must count as
    // huge and not wrap round to some small number.
    QTest::newRow("1e99999999999999999999 -> +inf") << QByteArray("1e99999999999999999999") << 0x7F800000u;
    QTest::newRow("1e-50 -> +0") << QByteArray("1e-50") << 0u;
    QTest::newRow("-1e-50 -> -0") << QByteArray("-1e-50") << 0x80000000u;
    QTest::newRow("-1e-400 -> -0") << QByteArray("-1e-400") << 0x80000000u;
    QTest::newRow("0.0001e-99999999999999 -> +0") << QByteArray("0.0001e-99999999999999") << 0u;
    // A zero mantissa wins over any exponent; the result must not become an infinity.
    QTest::newRow("0e99999999999 -> +0") << QByteArray("0e99999999999") << 0u;
    QTest::newRow("1000 leading zeros then 1e0 -> 1") << QByteArray(1000, '0') + QByteArray("1e0") << bits_of(1.0f);
    // The 1 stands at the 401st decimal place, so the value is 1e-401 * 1e400 = 0.1. Judging the
    // range by the written exponent alone would give an infinity, and judging it by the leading
    // zeros alone would give 0.
    QTest::newRow("0.(400 zeros)1e400 -> 0.1")
        << QByteArray("0.") + QByteArray(400, '0') + QByteArray("1e400") << bits_of(0.1f);
    QTest::newRow("1.4e-45 -> smallest subnormal") << QByteArray("1.4e-45") << 1u;
    // Half the smallest subnormal, 2^-150, is about 7.006e-46. This text lies just above it and
    // the next one just below.
    QTest::newRow("7.1e-46 -> smallest subnormal") << QByteArray("7.1e-46") << 1u;
    QTest::newRow("7e-46 -> +0 (below half the smallest)") << QByteArray("7e-46") << 0u;
    // Two roundings: the decimal lies a hair above the midpoint between two
    // singles, but its nearest double is the midpoint itself, which then goes
    // to even. One direct rounding would give 1.00000012.
    QTest::newRow("1.00000005960464477550 -> 1 (via the double)")
        << QByteArray("1.00000005960464477550") << 0x3F800000u;
}

void ConversionsTest::toFloat()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, expected);
    QCOMPARE(bits_of(to_float(view_of(text))), expected);
}

// The overload that narrows a double must round to nearest with ties to even, and keep the sign of
// zeros, infinities and NaNs.
void ConversionsTest::toFloatOfDouble_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("0.1 -> 0.100000001") << bits_of(0.1) << 0x3DCCCCCDu;
    // An exact tie: singles in this range are 2^-11 apart, and the value lies midway between
    // 6659.33984375 and 6659.34033203125. The lower one has the even bit pattern.
    QTest::newRow("6659.340087890625 -> 6659.33984375") << 0x40BA035710000000ull << 0x45D01AB8u;
    QTest::newRow("-0 -> -0") << bits_of(-0.0) << 0x80000000u;
    // One double below the midpoint between the largest single and 2^128; the next row is the
    // midpoint itself, where the tie already goes to infinity.
    QTest::newRow("largest single + under half a step -> largest single") << 0x47EFFFFFEFFFFFFFull << 0x7F7FFFFFu;
    QTest::newRow("largest single + half a step -> +inf") << 0x47EFFFFFF0000000ull << 0x7F800000u;
    QTest::newRow("-1e39 -> -inf") << bits_of(-1e39) << 0xFF800000u;
    QTest::newRow("half the smallest subnormal -> +0 (tie, to even)") << 0x3690000000000000ull << 0u;
    QTest::newRow("just above half the smallest subnormal -> smallest") << 0x3690000000000001ull << 1u;
    QTest::newRow("-inf -> -inf") << 0xFFF0000000000000ull << 0xFF800000u;
    QTest::newRow("default NaN -> default NaN") << 0xFFF8000000000000ull << 0xFFC00000u;
}

void ConversionsTest::toFloatOfDouble()
{
    QFETCH(quint64, value);
    QFETCH(quint32, expected);
    QCOMPARE(bits_of(to_float(double_from_bits(value))), expected);
}

void ConversionsTest::roundToSixDigits_data()
{
    // Expected values worked out step by step in exact rational arithmetic,
    // rounding to a 64-bit significand at every extended-precision step.
    QTest::addColumn<quint32>("value");
    // The column needs an 80-bit long double: the 16 hex digits of each literal fill its 64-bit
    // significand, and a double would lose the tail.
    QTest::addColumn<long double>("expected");

    QTest::newRow("123456.5 -> 123457") << 0x47F12040u << 0xF12080000000058Cp-47L;
    // The tail is part of the expected value: 0xF12080000000058Cp-47 is 123457 plus 1420 * 2^-47,
    // about 1e-11 too much, left over from the rounding of the single steps. Comparing with a
    // plain 123457 would fail.
    QTest::newRow("-123456.5 -> -123457") << 0xC7F12040u << -0xF12080000000058Cp-47L;
    QTest::newRow("0.1015625 -> 0.101563") << 0x3DD00000u << 0xD000431BDE82D7B6p-67L;
    QTest::newRow("3000.5 -> 3000.5") << 0x453B8800u << 0xBB88000000000451p-52L;
    // The increment reaches 1000000: the next power of ten.
    QTest::newRow("999999.5 -> 1000000") << 0x497423F8u << 0xF42400000000059Ep-44L;
    QTest::newRow("-999999.5 -> -1000000") << 0xC97423F8u << -0xF42400000000059Ep-44L;
    // The first guess of the decade is one too low (m >= 10) or too high (m < 1).
    QTest::newRow("12.5 -> 12.5 (decade up)") << 0x41480000u << 0xC80000000000049Bp-60L;
    QTest::newRow("0.07 -> 0.07 (decade down)") << 0x3D8F5C29u << 0x8F5C28F5C28F5C29p-67L;
    QTest::newRow("0.03 -> 0.03") << 0x3CF5C28Fu << 0xF5C28F5C28F5C28Fp-69L;
    QTest::newRow("1e38 -> 1e38") << 0x7E967699u << 0x96769950B50D8A77p63L;
    // Subnormals: six digits down to 1e-39, then whole multiples of 1e-44.
    QTest::newRow("1e-39 -> 1e-39") << 0x000AE398u << 0xAE397D8AA96C1E6Dp-193L;
    QTest::newRow("1e-40 -> 1e-40") << 0x000116C2u << 0x8B61313BBABCE524p-196L;
    // Five times 2^-149 is about 0.7 * 1e-44, which rounds to one whole multiple. The smallest
    // subnormal in the next row is 0.14 of it and rounds to zero.
    QTest::newRow("7.0e-45 -> 1e-44") << 0x00000005u << 0xE45C10C42A2B3EE6p-210L;
    QTest::newRow("smallest subnormal -> 0") << 0x00000001u << 0.0L;
    QTest::newRow("-0 -> +0") << 0x80000000u << 0.0L;
    QTest::newRow("+inf -> +inf") << 0x7F800000u << HUGE_VALL;
    QTest::newRow("-inf -> -inf") << 0xFF800000u << -HUGE_VALL;
}

// The signs are compared separately because == does not tell -0 from +0. The values must match to
// the last extended bit, with no tolerance. The message narrows the result to a double, so a
// result that differs only in the lowest bits can look right when printed.
void ConversionsTest::roundToSixDigits()
{
    QFETCH(quint32, value);
    QFETCH(long double, expected);
    const long double result = round_to_6_digits(float_from_bits(value));
    QCOMPARE(std::signbit(result), std::signbit(expected));
    QVERIFY2(result == expected, qPrintable(QString::number(double(result), 'g', 17)));
}

// Six significant digits without trailing zeros, plain from 0.0001 up to below 1000000 and
// otherwise with a signed three-digit exponent. The form is chosen by the rounded value, not by
// the value passed in.
void ConversionsTest::floatToText_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0 -> 0") << 0x00000000u << QByteArray("0");
    QTest::newRow("-0 -> 0") << 0x80000000u << QByteArray("0");
    QTest::newRow("3000.5 -> 3000.5") << 0x453B8800u << QByteArray("3000.5");
    QTest::newRow("123456.703125 -> 123457") << 0x47F1205Au << QByteArray("123457");
    QTest::newRow("123456.5 -> 123457") << 0x47F12040u << QByteArray("123457");
    QTest::newRow("-123456.5 -> -123457") << 0xC7F12040u << QByteArray("-123457");
    QTest::newRow("0.1015625 -> 0.101563") << 0x3DD00000u << QByteArray("0.101563");
    QTest::newRow("1234567 -> 1.23457e+006") << 0x4996B438u << QByteArray("1.23457e+006");
    QTest::newRow("1200000 -> 1.2e+006") << 0x49927C00u << QByteArray("1.2e+006");
    QTest::newRow("13320000 -> 1.332e+007") << 0x4B4B3F40u << QByteArray("1.332e+007");
    QTest::newRow("100000 -> 100000") << 0x47C35000u << QByteArray("100000");
    QTest::newRow("0.0299999993 -> 0.03") << 0x3CF5C28Fu << QByteArray("0.03");
    QTest::newRow("0.449999988 -> 0.45") << 0x3EE66666u << QByteArray("0.45");
    QTest::newRow("2219.78002929 -> 2219.78") << 0x450ABC7Bu << QByteArray("2219.78");
    QTest::newRow("83.3766021 -> 83.3766") << 0x42A6C0D2u << QByteArray("83.3766");
    // The single is a little below 0.0001, yet six digits carry it to exactly 0.0001, which puts
    // it on the plain side of the limit.
    QTest::newRow("0.0000999999975 -> 0.0001") << 0x38D1B717u << QByteArray("0.0001");
    QTest::newRow("0.00000999999975 -> 1e-005") << 0x3727C5ACu << QByteArray("1e-005");
    QTest::newRow("0.00012345678988 -> 0.000123457") << 0x3901742Eu << QByteArray("0.000123457");
    QTest::newRow("9.99999968e37 -> 1e+038") << 0x7E967699u << QByteArray("1e+038");
    QTest::newRow("largest single -> 3.40282e+038") << 0x7F7FFFFFu << QByteArray("3.40282e+038");
    QTest::newRow("smallest normal -> 1.17549e-038") << 0x00800000u << QByteArray("1.17549e-038");
    // Carrying into a new decade changes the form.
    QTest::newRow("999999.5 -> 1e+006") << 0x497423F8u << QByteArray("1e+006");
    QTest::newRow("-999999.5 -> -1e+006") << 0xC97423F8u << QByteArray("-1e+006");
    // Six digits make 999999 with a 5 following, so the carry gives 100000. That is still below a
    // million and stays plain, while 999999.5 above crosses the limit.
    QTest::newRow("99999.953125 -> 100000") << 0x47C34FFAu << QByteArray("100000");
    QTest::newRow("9.999995 -> 10") << bits_of(9.999995f) << QByteArray("10");
    // Subnormal edges.
    QTest::newRow("1.00000022e-39 -> 1e-039") << 0x000AE398u << QByteArray("1e-039");
    QTest::newRow("9.9999461e-41 -> 1e-040") << 0x000116C2u << QByteArray("1e-040");
    QTest::newRow("7.0e-45 -> 1e-044") << 0x00000005u << QByteArray("1e-044");
    QTest::newRow("4.2e-45 -> 0 (below 5e-45)") << 0x00000003u << QByteArray("0");
    QTest::newRow("smallest subnormal -> 0") << 0x00000001u << QByteArray("0");
    // A value that rounds to zero loses its minus sign, so "-0" is never shown.
    QTest::newRow("-smallest subnormal -> 0") << 0x80000001u << QByteArray("0");
    // Infinities and every kind of not-a-number.
    QTest::newRow("+inf -> 1.#INF") << 0x7F800000u << QByteArray("1.#INF");
    QTest::newRow("-inf -> -1.#INF") << 0xFF800000u << QByteArray("-1.#INF");
    // For singles, NaNs of either sign and with any payload share one text. double_to_text tells
    // them apart, so the two formatters cannot stand in for each other here.
    QTest::newRow("default NaN -> 1.#QNAN") << 0xFFC00000u << QByteArray("1.#QNAN");
    QTest::newRow("positive quiet NaN -> 1.#QNAN") << 0x7FC00000u << QByteArray("1.#QNAN");
    QTest::newRow("negative NaN with payload -> 1.#QNAN") << 0xFFC12345u << QByteArray("1.#QNAN");
    QTest::newRow("signalling NaN -> 1.#QNAN") << 0x7F800001u << QByteArray("1.#QNAN");
}

void ConversionsTest::floatToText()
{
    QFETCH(quint32, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes_of(float_to_text(float_from_bits(value))), expected);
}

// Thirteen significant digits after a first rounding to 17, plain as long as the rounded value is
// below 1e13. As with singles, 0.0001 is the lower limit of the plain form.
void ConversionsTest::doubleToText_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0 -> 0") << 0x0000000000000000ull << QByteArray("0");
    QTest::newRow("-0 -> 0") << 0x8000000000000000ull << QByteArray("0");
    QTest::newRow("119988 -> 119988") << 0x40FD4B4000000000ull << QByteArray("119988");
    QTest::newRow("3001.5 -> 3001.5") << 0x40A7730000000000ull << QByteArray("3001.5");
    QTest::newRow("1200000 -> 1200000") << 0x41324F8000000000ull << QByteArray("1200000");
    // The first thirteen digits are 6659340087890 and a 6 follows, so the last digit goes up to 1.
    QTest::newRow("6659.340087890625 -> 6659.340087891") << 0x40BA035710000000ull << QByteArray("6659.340087891");
    QTest::newRow("0.30000000447034836 -> 0.3000000044703") << 0x3FD3333338000000ull << QByteArray("0.3000000044703");
    QTest::newRow("3000.2999267578125 -> 3000.299926758") << 0x40A7709990000000ull << QByteArray("3000.299926758");
    QTest::newRow("11999999950848 -> 1.199999995085e+013")
        << 0x42A5D3EF78000000ull << QByteArray("1.199999995085e+013");
    QTest::newRow("9999999999999 -> 9999999999999") << 0x42A2309CE53FFE00ull << QByteArray("9999999999999");
    QTest::newRow("0.0001 -> 0.0001") << 0x3F1A36E2EB1C432Dull << QByteArray("0.0001");
    // Thirteen digits do not carry this up to 0.0001, so it stays in scientific form;
    // float_to_text shows the same quantity as "0.0001".
    QTest::newRow("9.999999747378752e-5 -> 9.999999747379e-005")
        << 0x3F1A36E2E0000000ull << QByteArray("9.999999747379e-005");
    QTest::newRow("0.00001 -> 1e-005") << 0x3EE4F8B588E368F1ull << QByteArray("1e-005");
    QTest::newRow("1/3 -> 0.3333333333333") << 0x3FD5555555555555ull << QByteArray("0.3333333333333");
    QTest::newRow("2/3 -> 0.6666666666667") << 0x3FE5555555555555ull << QByteArray("0.6666666666667");
    QTest::newRow("-2.5 -> -2.5") << 0xC004000000000000ull << QByteArray("-2.5");
    // Two roundings: 1.2345678901234999891... becomes 1.2345678901235 at 17
    // digits, which then rounds up at 13; one rounding would go down.
    QTest::newRow("1.2345678901235 -> 1.234567890124") << 0x3FF3C0CA428C5ABEull << QByteArray("1.234567890124");
    QTest::newRow("9999999999999.5 -> 1e+013") << 0x42A2309CE53FFF00ull << QByteArray("1e+013");
    QTest::newRow("-9999999999999.5 -> -1e+013") << 0xC2A2309CE53FFF00ull << QByteArray("-1e+013");
    // An exact tie at the 17th digit (18 digits ending in 5).
    QTest::newRow("123456789012345.625 -> 1.234567890123e+014")
        << 0x42DC12218377DE68ull << QByteArray("1.234567890123e+014");
    QTest::newRow("1e16 -> 1e+016") << bits_of(1e16) << QByteArray("1e+016");
    QTest::newRow("1e17 -> 1e+017") << bits_of(1e17) << QByteArray("1e+017");
    QTest::newRow("99999999999999984 -> 1e+017") << bits_of(99999999999999984.0) << QByteArray("1e+017");
    QTest::newRow("123456789012345678 -> 1.234567890123e+017")
        << bits_of(123456789012345678.0) << QByteArray("1.234567890123e+017");
    QTest::newRow("1e-11 -> 1e-011") << bits_of(1e-11) << QByteArray("1e-011");
    QTest::newRow("9.99999999999995e-12 -> 1e-011") << bits_of(9.99999999999995e-12) << QByteArray("1e-011");
    QTest::newRow("largest double -> 1.797693134862e+308")
        << 0x7FEFFFFFFFFFFFFFull << QByteArray("1.797693134862e+308");
    QTest::newRow("smallest subnormal -> 4.940656458412e-324")
        << 0x0000000000000001ull << QByteArray("4.940656458412e-324");
    QTest::newRow("+inf -> 1.#INF") << 0x7FF0000000000000ull << QByteArray("1.#INF");
    QTest::newRow("-inf -> -1.#INF") << 0xFFF0000000000000ull << QByteArray("-1.#INF");
    // The NaN with the sign set and an empty payload has a text of its own. A single payload bit,
    // as in the last row, turns it into "-1.#QNAN".
    QTest::newRow("default NaN -> -1.#IND") << 0xFFF8000000000000ull << QByteArray("-1.#IND");
    QTest::newRow("positive quiet NaN -> 1.#QNAN") << 0x7FF8000000000000ull << QByteArray("1.#QNAN");
    QTest::newRow("negative NaN with payload -> -1.#QNAN") << 0xFFF8000000000001ull << QByteArray("-1.#QNAN");
}

void ConversionsTest::doubleToText()
{
    QFETCH(quint64, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes_of(double_to_text(double_from_bits(value))), expected);
}

// The longest shape: a minus, one digit, the point, twelve more digits, 'e', a sign and three
// exponent digits make 20 characters. The terminating NUL comes on top at index 20, so the text's
// storage needs at least 21 bytes.
void ConversionsTest::longestTextFits()
{
    const NumberText text = double_to_text(-1.234567890123e-300);
    QCOMPARE(bytes_of(text), QByteArray("-1.234567890123e-300"));
    QCOMPARE(text.view().size(), std::size_t(20));
    QCOMPARE(text.c_str()[20], '\0');
}

void ConversionsTest::decimalTextsGiveTheNearestDoubleThenSingle()
{
    // Short texts take a quick exact path and long ones std::from_chars; both
    // must agree with from_chars itself on every shape of text.
    std::mt19937 random(20190101);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 25);
    // With up to 25 digits, these exponents pass the range of a single on both sides but stay well
    // within that of a double. That is why from_chars can be required to succeed below.
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::uniform_int_distribution<int> shape(0, 7);
    const char letters[] = "eEdD";
    for (int n = 0; n < 100000; ++n) {
        std::string mantissa;
        const int digits = length(random);
        for (int i = 0; i < digits; ++i)
            mantissa += char('0' + digit(random));
        // One number selects three things: odd means a minus sign, a remainder of 2 or 3 modulo 4
        // an exponent, and 4 or more a decimal point. So 1 is a bare negative integer, and 7 has
        // all three.
        const int form = shape(random);
        if (form >= 4)  // a point somewhere, or at either end
            mantissa.insert(std::uniform_int_distribution<int>(0, digits)(random), 1, '.');
        std::string text = (form % 2 ? "-" : "") + mantissa;
        // The twin of the text for std::from_chars, which does not know d as an exponent letter:
        // it gets the same digits and exponent, but with an e.
        std::string plain = text;
        if (form % 4 >= 2) {
            const int e = exponent(random);
            text += letters[n % 4] + std::to_string(e);
            plain += "e" + std::to_string(e);
        }
        double nearest = 0;
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), nearest);
        // Makes sure that the reference itself read the whole text; a partial read would compare
        // against the wrong number.
        QVERIFY(result.ec == std::errc{} && result.ptr == plain.data() + plain.size());
        // The cast is the second rounding, from double to single, that to_float must reproduce.
        // Comparing bits also covers texts that amount to -0.
        QVERIFY2(bits_of(to_float(text)) == bits_of(static_cast<float>(nearest)), text.c_str());
    }
}

void ConversionsTest::singlesReadBackAsTheirSixDigitValue()
{
    std::mt19937 random(20190101);
    std::uniform_int_distribution<quint32> any_bits;
    for (int n = 0; n < 200000; ++n) {
        quint32 bits = any_bits(random);
        // The eight exponent bits: 0 marks zeros and subnormals, 0xFF infinities and NaNs. Normal
        // singles never round to zero at six digits, which the sign check below relies on.
        const quint32 field = (bits >> 23) & 0xFF;
        if (field == 0 || field == 0xFF)
            continue;  // the subnormal and special edges have their own rows
        const float x = float_from_bits(bits);
        const NumberText text = float_to_text(x);
        const std::string expected = six_digit_text(x);
        const QByteArray message =
            QByteArray::number(bits, 16) + " -> " + bytes_of(text) + ", expected " + expected.c_str();
        QVERIFY2(text.view() != "-0", message.constData());
        QVERIFY2((text.view().front() == '-') == (x < 0), message.constData());
        // The two texts differ in layout, so both are read back. Two different six-digit decimals
        // never give the same normal single, so equal bits mean equal digits. This leans on
        // to_float, which the test before this one checks on its own.
        QVERIFY2(bits_of(to_float(text.view())) == bits_of(to_float(expected)), message.constData());
    }
}

void ConversionsTest::doublesShowTheirThirteenDigitValue()
{
    std::mt19937_64 random(20190101);
    std::uniform_int_distribution<quint64> any_bits;
    std::uniform_int_distribution<int> period(1, 12);
    // Odd multiples of 1/8 near 1e14 have exactly 18 digits ending in 5:
    // exact ties at the 17th digit.
    std::uniform_int_distribution<quint64> tie_eighths(400'000'000'000'000ull, 3'999'999'999'999'999ull);
    // The four sources take turns, so each supplies a quarter of the values: raw bit patterns,
    // products of a single and a period count, exact ties, and numbers of middling size.
    for (int n = 0; n < 200000; ++n) {
        double x = 0;
        switch (n % 4) {
        case 0: x = double_from_bits(any_bits(random)); break;
        case 3:  // about 1e-12 to 1e18: either side of where integer digits end
            // The mask keeps the sign and the 52 fraction bits and clears the exponent field,
            // which is then filled with a power from 2^-40 to 2^60.
            x = double_from_bits((any_bits(random) & 0x800F'FFFF'FFFF'FFFFull) |
                                 (quint64(std::uniform_int_distribution<int>(1023 - 40, 1023 + 60)(random)) << 52));
            break;
        case 1:  // what the cumulative fields see: a single times a period count
            // The product is exact: 24 significant bits times a number of at most 4 bits fit
            // easily into the 53 bits of a double.
            x = double(float_from_bits(static_cast<quint32>(any_bits(random)))) * period(random);
            break;
        // The odd number stays below 8e15 and thus below 2^53, so neither the conversion nor the
        // division by 8 rounds. The result has 15 digits before the point and three after it,
        // ending in 125, 375, 625 or 875.
        default: x = double(tie_eighths(random) * 2 + 1) / 8; break;
        }
        // Raw bits and products can be infinities or NaNs, for which exact_digits has no digits to
        // give; they have rows in doubleToText_data.
        if (!std::isfinite(x))
            continue;
        const NumberText text = double_to_text(x);
        const QByteArray message = QByteArray::number(bits_of(x), 16) + " -> " + bytes_of(text);
        QVERIFY2(text.view() != "-0", message.constData());
        // True for -0 as well, which must also show as a bare "0"; the text is checked directly
        // instead of through its value.
        if (x == 0) {
            QVERIFY2(text.view() == "0", message.constData());
            continue;
        }
        const std::string expected = thirteen_digit_text(x);
        // Comparing values ignores the choice between plain and scientific form, which the table
        // rows cover. In the normal range, two different 13-digit decimals never read as the same
        // double, so a wrong last digit is caught.
        QVERIFY2(parse_double(text.view()) == parse_double(expected),
                 (message + ", expected " + expected.c_str()).constData());
    }
}

// The conversions need no application object, so this main creates none, unlike the window tests.
// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_APPLESS_MAIN(ConversionsTest)
#include "conversions_test.moc"
