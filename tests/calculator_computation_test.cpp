// The bracket table and the cumulative computation called directly: values
// next to the tolerance and period counts outside the list, which the
// window's own controls cannot reach, and infinities and NaN set up in one
// step (typing reaches them too: see the calculate test's rounding points).
#include <QtTest>

#include <bit>
#include <cstdint>
#include <limits>

#include "calculator/withholding.h"
#include "tests/calculator_fixture.h"

namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }

constexpr std::uint32_t default_nan_bits = 0xFFC00000u;  // sign set, quiet

}  // namespace

class ComputationTest : public QObject {
    Q_OBJECT

private slots:
    void init() { calc_window::rebuild(); }

    void stored_rates_and_deductions_data();
    void stored_rates_and_deductions();
    void bracket_selection_data();
    void bracket_selection();
    void non_finite_taxable_income_flows_through_data();
    void non_finite_taxable_income_flows_through();
    void period_count_is_taken_as_it_comes_data();
    void period_count_is_taken_as_it_comes();
};

void ComputationTest::stored_rates_and_deductions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("exact_rate");
    QTest::addColumn<float>("quick_deduction");

    QTest::newRow("row 0 -> 0") << 0 << 0.0 << 0.0f;
    QTest::newRow("row 1 -> 0.0299999993") << 1 << 0.02999999932944774627685546875 << 0.0f;
    QTest::newRow("row 2 -> 0.100000001") << 2 << 0.100000001490116119384765625 << 2520.0f;
    QTest::newRow("row 3 -> 0.200000003") << 3 << 0.20000000298023223876953125 << 16920.0f;
    QTest::newRow("row 4 -> 0.25") << 4 << 0.25 << 31920.0f;
    QTest::newRow("row 5 -> 0.300000012") << 5 << 0.300000011920928955078125 << 52920.0f;
    QTest::newRow("row 6 -> 0.349999994") << 6 << 0.3499999940395355224609375 << 85920.0f;
    QTest::newRow("row 7 -> 0.449999988") << 7 << 0.449999988079071044921875 << 181920.0f;
}

void ComputationTest::stored_rates_and_deductions()
{
    QFETCH(int, row);
    QFETCH(double, exact_rate);
    QFETCH(float, quick_deduction);

    // Each exact value is a single, so the double literal holds it exactly.
    QCOMPARE(static_cast<double>(bracket_table[row].rate), exact_rate);
    QCOMPARE(bits(bracket_table[row].quick_deduction), bits(quick_deduction));
    QCOMPARE(std::bit_cast<std::uint64_t>(bracket_tolerance), std::bit_cast<std::uint64_t>(0x1.ad7f29abcaf48p-24));
}

void ComputationTest::bracket_selection_data()
{
    QTest::addColumn<std::uint32_t>("taxable_income_bits");
    QTest::addColumn<int>("row");

    // Every bound belongs to the lower bracket; the next single above it
    // (0.00390625 further at these magnitudes) to the upper one.
    QTest::newRow("36000 -> 1") << bits(36000.0f) << 1;
    QTest::newRow("36000.00390625 -> 2") << bits(36000.00390625f) << 2;
    QTest::newRow("144000 -> 2") << bits(144000.0f) << 2;
    QTest::newRow("144000.015625 -> 3") << bits(144000.015625f) << 3;
    QTest::newRow("300000 -> 3") << bits(300000.0f) << 3;
    QTest::newRow("300000.03125 -> 4") << bits(300000.03125f) << 4;
    QTest::newRow("420000 -> 4") << bits(420000.0f) << 4;
    QTest::newRow("420000.03125 -> 5") << bits(420000.03125f) << 5;
    QTest::newRow("660000 -> 5") << bits(660000.0f) << 5;
    QTest::newRow("660000.0625 -> 6") << bits(660000.0625f) << 6;
    QTest::newRow("960000 -> 6") << bits(960000.0f) << 6;
    QTest::newRow("960000.0625 -> 7") << bits(960000.0625f) << 7;
    // The tolerance matters only at the bottom: the largest single not
    // above 1e-7 stays in row 0, the single nearest 1e-7 is already taxed.
    QTest::newRow("0x33d6bf94 (9.99999941e-8) -> 0") << 0x33d6bf94u << 0;
    QTest::newRow("0x33d6bf95 (1.00000001e-7) -> 1") << 0x33d6bf95u << 1;
    QTest::newRow("+0 -> 0") << bits(0.0f) << 0;
    QTest::newRow("-1000 -> 0") << bits(-1000.0f) << 0;
    QTest::newRow("+inf -> 7") << bits(std::numeric_limits<float>::infinity()) << 7;
    QTest::newRow("-inf -> 0") << bits(-std::numeric_limits<float>::infinity()) << 0;
    QTest::newRow("default NaN -> 0") << default_nan_bits << 0;
    QTest::newRow("positive quiet NaN -> 0") << 0x7FC00000u << 0;
}

void ComputationTest::bracket_selection()
{
    QFETCH(std::uint32_t, taxable_income_bits);
    QFETCH(int, row);

    QCOMPARE(select_bracket(from_bits(taxable_income_bits)), row);
}

void ComputationTest::non_finite_taxable_income_flows_through_data()
{
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("insurance");
    QTest::addColumn<std::uint32_t>("taxable_income_bits");
    QTest::addColumn<float>("rate");
    QTest::addColumn<std::uint32_t>("cumulative_tax_bits");

    const QString huge(40, QLatin1Char('9'));
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("+inf -> row 7, tax +inf") << huge << "0" << bits(inf) << bracket_table[7].rate << bits(inf);
    QTest::newRow("-inf -> row 0, tax NaN") << "-" + huge << "0" << bits(-inf) << 0.0f << default_nan_bits;
    QTest::newRow("inf - inf -> NaN, row 0, tax NaN") << huge << huge << default_nan_bits << 0.0f << default_nan_bits;
}

void ComputationTest::non_finite_taxable_income_flows_through()
{
    QFETCH(QString, wage);
    QFETCH(QString, insurance);
    QFETCH(std::uint32_t, taxable_income_bits);
    QFETCH(float, rate);
    QFETCH(std::uint32_t, cumulative_tax_bits);

    // Only the focused box keeps a long row of digits (leaving a box cuts it
    // to 32 bits), so the share is written the way the percentage handler
    // writes it and the wage is pasted and left in place.
    rt::write_property(calculator_window, "编辑框_五险一金", rt::Property::content, insurance.toLatin1().toStdString());
    calc_window::paste_into("编辑框_月薪", wage);
    compute_cumulative_tax(12);

    const Calculation& s = calculation_state();
    QCOMPARE(bits(s.taxable_income), taxable_income_bits);
    QCOMPARE(bits(s.tax_rate), bits(rate));
    QCOMPARE(bits(s.cumulative_tax), cumulative_tax_bits);
}

void ComputationTest::period_count_is_taken_as_it_comes_data()
{
    QTest::addColumn<int>("period_count");
    QTest::addColumn<QStringList>("cumulative_fields");
    QTest::addColumn<float>("taxable_income");

    // Deduction 1000, checked: N x 1000 is written and read back.
    QTest::newRow("0 -> taxable 0, all fields 0") << 0 << QStringList{"0", "0", "0"} << 0.0f;
    QTest::newRow("-1 -> negative fields, taxable -2999") << -1 << QStringList{"-9999", "-1000", "-1000"} << -2999.0f;
    QTest::newRow("13 -> beyond the list, 129987") << 13 << QStringList{"129987", "13000", "13000"} << 38987.0f;
}

void ComputationTest::period_count_is_taken_as_it_comes()
{
    QFETCH(int, period_count);
    QFETCH(QStringList, cumulative_fields);
    QFETCH(float, taxable_income);

    calc_window::type_into("编辑框_附加扣除", "1000");
    compute_cumulative_tax(period_count);

    QCOMPARE((QStringList{calc_window::text("编辑框_月薪累计"), calc_window::text("编辑框_五险一金累计"),
                          calc_window::text("编辑框_附加扣除累计")}),
             cumulative_fields);
    QCOMPARE(bits(calculation_state().taxable_income), bits(taxable_income));
}

QTEST_MAIN(ComputationTest)
#include "calculator_computation_test.moc"
