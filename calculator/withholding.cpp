#include "calculator/withholding.h"

#include "calculator/number_to_text.h"
#include "calculator/text_to_number.h"
#include "calculator/window_access.h"

// long double is the x87 extended format: every "extended" step below is
// formed in it, then narrowed to double, then (where the figure is stored)
// to single. The order of those narrowings shapes the shown figures.
using extended = long double;

Calculation& calculation_state()
{
    static Calculation state;
    return state;
}

namespace {

// The period count times a monthly amount, as the cumulative boxes show it
// after a calculation: extended product, double, single, 6 digits.
NumberText cumulative_text(std::int32_t period_count, float monthly_amount)
{
    const extended product = extended{static_cast<double>(period_count)} * extended{monthly_amount};
    return float_to_text(to_float(static_cast<double>(product)));
}

bool above_tolerance(extended value)
{
    return value > extended{bracket_tolerance};  // false for NaN
}

}  // namespace

int select_bracket(float taxable_income)
{
    const double t = taxable_income;
    if (!above_tolerance(t))
        return 0;
    for (int row = 1; row < static_cast<int>(bracket_table.size()); ++row) {
        const Bracket& b = bracket_table[row];
        const bool above_lower = above_tolerance(extended{t} - extended{b.lower_bound});
        const bool above_upper = above_tolerance(extended{t} - extended{b.upper_bound});
        if (above_lower && !above_upper)
            return row;
    }
    return 0;  // not reached: some row holds every T above the tolerance
}

void compute_cumulative_tax(std::int32_t period_count)
{
    Calculation& s = calculation_state();
    const std::int32_t n = period_count;

    // 1. The monthly inputs.
    s.monthly_salary = to_float(read_content(component::salary_box).view());
    s.monthly_insurance = to_float(read_content(component::insurance_box).view());
    s.special_deduction = to_float(read_content(component::deduction_box).view());
    s.basic_deduction = to_float(read_content(component::basic_deduction_box).view());

    // 2.-4. The cumulative boxes; the deduction's text waits for the check box.
    write_content(component::salary_total_box, cumulative_text(n, s.monthly_salary).view());
    write_content(component::insurance_total_box, cumulative_text(n, s.monthly_insurance).view());
    const NumberText multiplied_deduction = cumulative_text(n, s.special_deduction);

    // 5.-8. Unchecked, the typed deduction already is the cumulative one and
    // goes over byte for byte.
    const bool cumulative = read_checked(component::cumulative_check);
    const rt::Text typed_deduction = read_content(component::deduction_box);
    write_content(component::deduction_total_box, cumulative ? multiplied_deduction.view() : typed_deduction.view());

    // 9. The base income stays a double: rounding it to single would move
    // the taxable income of large wages.
    const double monthly_base =
        static_cast<double>(extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.basic_deduction});
    const double base_income = static_cast<double>(extended{monthly_base} * extended{static_cast<double>(n)});

    // 10. The deduction as the box shows it, so a seven-digit cumulative
    // deduction enters rounded to its six shown digits.
    const float cumulative_deduction = to_float(read_content(component::deduction_total_box).view());

    // 11. Narrowed twice, to double and then to single, as every stored figure.
    s.taxable_income = to_float(static_cast<double>(extended{base_income} - extended{cumulative_deduction}));

    // 12. The row is found from the stored single, not the double before it.
    const Bracket& bracket = bracket_table[select_bracket(s.taxable_income)];
    s.tax_rate = bracket.rate;
    s.quick_deduction = bracket.quick_deduction;

    // 13. The product of two singles is exact in double; only the
    // subtraction and the final narrowing round.
    const double gross_tax = static_cast<double>(extended{s.taxable_income} * extended{s.tax_rate});
    s.cumulative_tax = to_float(static_cast<double>(extended{gross_tax} - extended{s.quick_deduction}));
}

void show_results()
{
    const Calculation& s = calculation_state();
    write_content(component::taxable_income_box, float_to_text(s.taxable_income).view());
    write_content(component::tax_rate_box, float_to_text(s.tax_rate).view());
    write_content(component::quick_deduction_box, float_to_text(s.quick_deduction).view());
    write_content(component::cumulative_tax_box, float_to_text(s.cumulative_tax).view());
    write_content(component::tax_withheld_box, float_to_text(s.tax_withheld).view());
    write_content(component::tax_due_box, float_to_text(s.tax_due).view());
    write_content(component::net_pay_box, float_to_text(s.net_pay).view());
}
