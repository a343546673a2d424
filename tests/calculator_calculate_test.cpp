// The calculate command through the real window: inputs typed, periods
// chosen in the list, 按钮2 clicked with the mouse or pressed with the space bar.
#include <QtTest>

#include <bit>
#include <cstdint>

#include "calculator/withholding.h"
#include "tests/calculator_fixture.h"

namespace {

const char* const result_boxes[] = {"编辑框7", "编辑框8", "编辑框9", "编辑框10", "编辑框11", "编辑框12", "编辑框13"};

QStringList result_texts()
{
    QStringList texts;
    for (const char* box : result_boxes)
        texts << calc_window::text(box);
    return texts;
}

QStringList cumulative_texts()
{
    return {calc_window::text("编辑框_月薪累计"), calc_window::text("编辑框_五险一金累计"),
            calc_window::text("编辑框_附加扣除累计")};
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

}  // namespace

class CalculateTest : public QObject {
    Q_OBJECT

private slots:
    void init() { calc_window::rebuild(); }

    void defaults_at_period_data();
    void defaults_at_period();
    void space_bar_calculates_and_enter_does_not();
    void bracket_bounds_data();
    void bracket_bounds();
    void non_positive_taxable_income_shows_no_minus_zero_data();
    void non_positive_taxable_income_shows_no_minus_zero();
    void check_box_decides_cumulative_deduction_data();
    void check_box_decides_cumulative_deduction();
    void seven_digit_cumulative_deduction_enters_rounded();
    void insurance_share_with_fraction_and_rerendered_field();
    void exponent_forms();
    void cumulative_wage_changes_form_on_click();
    void second_click_shows_same_texts();
    void rounding_points_data();
    void rounding_points();
};

void CalculateTest::defaults_at_period_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("cumulative");
    QTest::addColumn<std::uint32_t>("cumulative_tax_bits");

    QTest::newRow("period 1 -> 119.97") << 1 << QStringList{"3999", "0.03", "0", "119.97", "0", "119.97", "8879.03"}
                                        << QStringList{"9999", "1000", "0"} << bits(119.96999359130859375f);
    // The general path: withheld is the cumulative tax of the periods before.
    QTest::newRow("period 10 -> withheld 1079.73")
        << 10 << QStringList{"39990", "0.1", "2520", "1479", "1079.73", "399.27", "8599.73"}
        << QStringList{"99990", "10000", "0"} << bits(1479.0f);
    QTest::newRow("period 12 -> 2278.8") << 12
                                         << QStringList{"47988", "0.1", "2520", "2278.8", "1878.9", "399.9", "8599.1"}
                                         << QStringList{"119988", "12000", "0"} << bits(2278.800048828125f);
}

void CalculateTest::defaults_at_period()
{
    QFETCH(int, period);
    QFETCH(QStringList, results);
    QFETCH(QStringList, cumulative);
    QFETCH(std::uint32_t, cumulative_tax_bits);

    if (period != 1)
        calc_window::choose_period(period);
    calc_window::click("按钮2");

    QCOMPARE(result_texts(), results);
    QCOMPARE(cumulative_texts(), cumulative);
    QCOMPARE(bits(calculation_state().cumulative_tax), cumulative_tax_bits);
}

void CalculateTest::space_bar_calculates_and_enter_does_not()
{
    calc_window::choose_period_by_mouse(12);
    calc_window::focus_by_tab("按钮2");
    const QStringList before = result_texts();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(result_texts(), before);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(result_texts(), (QStringList{"47988", "0.1", "2520", "2278.8", "1878.9", "399.9", "8599.1"}));
}

void CalculateTest::bracket_bounds_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("taxable_income");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("quick_deduction");
    QTest::addColumn<QString>("cumulative_tax");
    QTest::addColumn<float>("exact_cumulative_tax");

    // Insurance 0, deduction 0, basic deduction 5000, period 12: the wage
    // puts the taxable income exactly on a bound or 12 above it.
    QTest::newRow("8000 -> 36000 at 3%") << "8000" << "36000" << "0.03" << "0" << "1080" << 1080.0f;
    QTest::newRow("8001 -> 36012 at 10%")
        << "8001" << "36012" << "0.1" << "2520" << "1081.2" << 1081.2000732421875f;
    QTest::newRow("17000 -> 144000 at 10%")
        << "17000" << "144000" << "0.1" << "2520" << "11880" << 11880.0f;
    QTest::newRow("17001 -> 144012 at 20%")
        << "17001" << "144012" << "0.2" << "16920" << "11882.4" << 11882.400390625f;
    QTest::newRow("85000 -> 960000 at 35%")
        << "85000" << "960000" << "0.35" << "85920" << "250080" << 250080.0f;
    QTest::newRow("85001 -> 960012 at 45%")
        << "85001" << "960012" << "0.45" << "181920" << "250085" << 250085.390625f;
    // clang-format on
}

void CalculateTest::bracket_bounds()
{
    QFETCH(QString, wage);
    QFETCH(QString, taxable_income);
    QFETCH(QString, rate);
    QFETCH(QString, quick_deduction);
    QFETCH(QString, cumulative_tax);
    QFETCH(float, exact_cumulative_tax);

    calc_window::type_into("编辑框_五险一金", "0");
    calc_window::type_into("编辑框_月薪", wage);
    calc_window::choose_period(12);
    calc_window::click("按钮2");

    QCOMPARE(calc_window::text("编辑框7"), taxable_income);
    QCOMPARE(calc_window::text("编辑框8"), rate);
    QCOMPARE(calc_window::text("编辑框9"), quick_deduction);
    QCOMPARE(calc_window::text("编辑框10"), cumulative_tax);
    QCOMPARE(bits(calculation_state().cumulative_tax), bits(exact_cumulative_tax));
}

void CalculateTest::non_positive_taxable_income_shows_no_minus_zero_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("insurance");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<std::uint32_t>("cumulative_tax_bits");

    QTest::newRow("5000 at 1 -> taxable 0, tax +0")
        << "5000" << "0" << 1 << QStringList{"0", "0", "0", "0", "0", "0", "5000"} << bits(0.0f);
    QTest::newRow("4000 at 1 -> taxable -1000, tax -0")
        << "4000" << "0" << 1 << QStringList{"-1000", "0", "0", "0", "0", "0", "4000"}
        << bits(-0.0f);
    QTest::newRow("3000 at 4 -> taxable -12000, net 2000")
        << "3000" << "1000" << 4 << QStringList{"-12000", "0", "0", "0", "0", "0", "2000"}
        << bits(-0.0f);
    // clang-format on
}

void CalculateTest::non_positive_taxable_income_shows_no_minus_zero()
{
    QFETCH(QString, wage);
    QFETCH(QString, insurance);
    QFETCH(int, period);
    QFETCH(QStringList, results);
    QFETCH(std::uint32_t, cumulative_tax_bits);

    calc_window::type_into("编辑框_五险一金", insurance);
    calc_window::type_into("编辑框_月薪", wage);
    if (period != 1)
        calc_window::choose_period(period);
    calc_window::click("按钮2");

    QCOMPARE(result_texts(), results);
    QCOMPARE(calculation_state().tax_rate, 0.0f);
    QCOMPARE(bits(calculation_state().cumulative_tax), cumulative_tax_bits);
}

void CalculateTest::check_box_decides_cumulative_deduction_data()
{
    QTest::addColumn<bool>("uncheck");
    QTest::addColumn<QString>("deduction_field");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<std::uint32_t>("cumulative_tax_bits");

    QTest::newRow("checked -> 3000 enters")
        << false << "3000" << QStringList{"8997", "0.03", "0", "269.91", "179.94", "89.97", "8909.03"}
        << bits(269.910003662109375f);
    QTest::newRow("unchecked -> 1000 enters as typed")
        << true << "1000" << QStringList{"10997", "0.03", "0", "329.91", "209.94", "119.97", "8879.03"}
        << bits(329.910003662109375f);
}

void CalculateTest::check_box_decides_cumulative_deduction()
{
    QFETCH(bool, uncheck);
    QFETCH(QString, deduction_field);
    QFETCH(QStringList, results);
    QFETCH(std::uint32_t, cumulative_tax_bits);

    calc_window::type_into("编辑框_附加扣除", "1000");
    calc_window::choose_period(3);
    if (uncheck)
        calc_window::click("选择框1");
    calc_window::click("按钮2");

    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), deduction_field);
    QCOMPARE(result_texts(), results);
    QCOMPARE(bits(calculation_state().cumulative_tax), cumulative_tax_bits);
}

void CalculateTest::seven_digit_cumulative_deduction_enters_rounded()
{
    calc_window::type_into("编辑框_附加扣除", "123457");
    calc_window::choose_period(12);
    calc_window::click("按钮2");

    QCOMPARE(calc_window::text("编辑框_附加扣除累计"), QString("1.48148e+006"));
    // 47988 - 1481480, the deduction as shown; 12 x 123457 would give -1433496.
    QCOMPARE(bits(calculation_state().taxable_income), bits(-1433492.0f));
    QCOMPARE(calc_window::text("编辑框7"), QString("-1.43349e+006"));
}

void CalculateTest::insurance_share_with_fraction_and_rerendered_field()
{
    calc_window::type_into("编辑框_社保比例", "22.2");
    QCOMPARE(calc_window::text("编辑框_五险一金"), QString("2219.78"));
    calc_window::choose_period(3);
    QCOMPARE(calc_window::text("编辑框_五险一金累计"), QString("6659.340087891"));

    calc_window::click("按钮2");

    QCOMPARE(result_texts(), (QStringList{"8337.66", "0.03", "0", "250.13", "166.753", "83.3766", "7695.84"}));
    QCOMPARE(cumulative_texts(), (QStringList{"29997", "6659.34", "0"}));
}

void CalculateTest::exponent_forms()
{
    calc_window::type_into("编辑框_月薪", "200000");
    calc_window::choose_period(12);
    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("2400000"));

    calc_window::click("按钮2");

    QCOMPARE(calc_window::text("编辑框7"), QString("2.328e+006"));
    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("2.4e+006"));
}

void CalculateTest::cumulative_wage_changes_form_on_click()
{
    calc_window::choose_period(12);
    calc_window::type_into("编辑框_月薪", "12345678");
    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("148148136"));

    calc_window::click("按钮2");

    QCOMPARE(calc_window::text("编辑框_月薪累计"), QString("1.48148e+008"));
}

void CalculateTest::second_click_shows_same_texts()
{
    calc_window::type_into("编辑框_社保比例", "22.2");
    calc_window::choose_period(7);
    calc_window::click("按钮2");
    const QStringList results = result_texts();
    const QStringList cumulative = cumulative_texts();

    calc_window::click("按钮2");

    QCOMPARE(result_texts(), results);
    QCOMPARE(cumulative_texts(), cumulative);
}

void CalculateTest::rounding_points_data()
{
    // One row a line: the formatter would put each text of a row on a line of its own.
    // clang-format off
    QTest::addColumn<QString>("share_wage");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("basic_deduction");
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<bool>("uncheck");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("cumulative");

    // The share is set through the percentage while the wage box holds
    // share_wage; then the wage, the deductions and the period are entered.
    // Each row moves if one rounding of the computation moves: which one is
    // said above the row.

    // Wage minus share in extended precision keeps the share's 1e-15 that a
    // double difference would lose against 5000.
    QTest::newRow("share 1e-015, wage 5000 -> taxable -8.88178e-016")
        << "1" << "0.0000000000001" << "1e-015" << "5000" << "5000" << "0" << false << 1
        << QStringList{"-8.88178e-016", "0", "0", "0", "0", "0", "5000"}
        << QStringList{"5000", "1e-015", "0"};
    // The monthly difference is narrowed to double before it is multiplied
    // by the period count.
    QTest::newRow("share -6.38906e-010, wage 2000, basic 1998, deduction 2, period 11 -> 7.02796e-009")
        << "1" << "-0.0000000638906" << "-6.38906e-010" << "2000" << "1998" << "2" << false << 11
        << QStringList{"7.02796e-009", "0", "0", "0", "0", "0", "2000"}
        << QStringList{"22000", "-7.02797e-009", "22"};
    // The base income stays a double up to the taxable income; rounded to
    // single it would make the tax due 489.727.
    QTest::newRow("share -67.279, wage 9746, basic -84, deduction 5000, period 9 -> tax 489.728")
        << "1000" << "-6.7279" << "-67.279" << "9746" << "-84" << "5000" << false << 9
        << QStringList{"44075.5", "0.1", "2520", "1887.55", "1397.82", "489.728", "9323.55"}
        << QStringList{"87714", "-605.511", "45000"};
    // The taxable income is narrowed to double and then to single; rounded
    // straight to single it would end one unit higher.
    QTest::newRow("share -3.779e+020, wage 5003, deduction 5000, period 11 -> tax 1.87061e+021")
        << "1" << "-37790000000000000000000" << "-3.779e+020" << "5003" << "5000" << "5000" << false
        << 11
        << QStringList{"4.1569e+021", "0.45", "181920", "1.87061e+021", "1.70055e+021",
                       "1.70055e+020", "2.07845e+020"}
        << QStringList{"55033", "-4.1569e+021", "55000"};
    // The taxable income's difference in extended precision: the base
    // income is one double unit above a single midpoint and the deduction
    // just under half a unit, so the difference lands on the double
    // midpoint, goes to the even side, the single midpoint, and from there
    // to the even single; a double difference would round up.
    QTest::newRow("share -4.02995e+023, wage 67113864, unchecked 134217720, period 3 -> 1.20898e+024")
        << "1" << "-40299500000000000000000000" << "-4.02995e+023" << "67113864" << "5000"
        << "134217720" << true << 3
        << QStringList{"1.20898e+024", "0.45", "181920", "5.44043e+023", "3.62695e+023",
                       "1.81348e+023", "2.21647e+023"}
        << QStringList{"2.01342e+008", "-1.20898e+024", "134217720"};
    // The row comes from the stored single 36000, not from the double
    // 36000.001 before it.
    QTest::newRow("share -0.001, wage 41000 -> 36000 at 3%")
        << "1" << "-0.1" << "-0.001" << "41000" << "5000" << "0" << false << 1
        << QStringList{"36000", "0.03", "0", "1080", "0", "1080", "39920"}
        << QStringList{"41000", "-0.001", "0"};
    // Net pay: wage minus share in extended precision, so that the tax of
    // 300 cancels the wage and leaves the share's 1e-15.
    QTest::newRow("share 1e-015, wage 300, basic -9700 -> net pay -9.99201e-016")
        << "1" << "0.0000000000001" << "1e-015" << "300" << "-9700" << "0" << false << 1
        << QStringList{"10000", "0.03", "0", "300", "0", "300", "-9.99201e-016"}
        << QStringList{"300", "1e-015", "0"};
    // Net pay narrowed to double and then to single.
    QTest::newRow("share -1.77789e+019, wage 35, basic -1174106132, deduction 19 -> net pay 9.77839e+018")
        << "1" << "-1777890000000000000000" << "-1.77789e+019" << "35" << "-1174106132" << "19"
        << false << 1
        << QStringList{"1.77789e+019", "0.45", "181920", "8.0005e+018", "0", "8.0005e+018",
                       "9.77839e+018"}
        << QStringList{"35", "-1.77789e+019", "19"};
    // Typed, the share reaches the largest single's neighbourhood; twelve
    // periods of it overflow the taxable income, and infinity x 0 is NaN.
    QTest::newRow("wage 2147483647, 32-digit percentage, period 12 -> -1.#INF, 1.#QNAN")
        << "2147483647" << "15845600000000000000000000000000" << "3.40282e+038" << "2147483647"
        << "5000" << "0" << false << 12
        << QStringList{"-1.#INF", "0", "0", "1.#QNAN", "1.#QNAN", "1.#QNAN", "1.#QNAN"}
        << QStringList{"2.57698e+010", "1.#INF", "0"};
    // clang-format on
}

void CalculateTest::rounding_points()
{
    QFETCH(QString, share_wage);
    QFETCH(QString, percentage);
    QFETCH(QString, share);
    QFETCH(QString, wage);
    QFETCH(QString, basic_deduction);
    QFETCH(QString, deduction);
    QFETCH(bool, uncheck);
    QFETCH(int, period);
    QFETCH(QStringList, results);
    QFETCH(QStringList, cumulative);

    calc_window::type_into("编辑框_月薪", share_wage);
    calc_window::type_into("编辑框_社保比例", percentage);
    QCOMPARE(calc_window::text("编辑框_五险一金"), share);
    calc_window::type_into("编辑框_月薪", wage);
    if (basic_deduction != "5000")
        calc_window::type_into("编辑框_个税起征点", basic_deduction);
    if (deduction != "0")
        calc_window::type_into("编辑框_附加扣除", deduction);
    if (uncheck)
        calc_window::click("选择框1");
    if (period != 1)
        calc_window::choose_period(period);
    calc_window::click("按钮2");

    QCOMPARE(result_texts(), results);
    QCOMPARE(cumulative_texts(), cumulative);
}

QTEST_MAIN(CalculateTest)
#include "calculator_calculate_test.moc"
