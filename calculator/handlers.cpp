#include "calculator/handlers.h"

#include <cstdint>
#include <cstring>

#include "calculator/number_to_text.h"
#include "calculator/text_to_number.h"
#include "calculator/window_access.h"
#include "calculator/withholding.h"

using extended = long double;

namespace {

std::int32_t read_period_count() { return to_integer(read_current_item(component::period_list).view()); }

// Monthly amount times period count, rounded once to double and never to
// single, so the field shows what the single amount really is.
NumberText double_product_text(float monthly_amount, std::int32_t period_count)
{
    return double_to_text(static_cast<double>(monthly_amount) * static_cast<double>(period_count));
}

void refresh_monthly(std::string_view monthly_box, std::string_view cumulative_box)
{
    const float amount = to_float(read_content(monthly_box).view());
    const std::int32_t n = read_period_count();
    write_content(cumulative_box, double_product_text(amount, n).view());
}

}  // namespace

void on_calculate_clicked()
{
    Calculation& s = calculation_state();

    // Only the item "1" itself takes the first-period path; anything else,
    // even a text that converts to 1, computes the previous periods first.
    const rt::Text period_text = read_current_item(component::period_list);
    // Untestable here: of the list's items only "1" converts to 1, so a numeric test acts the same.
    if (period_text.view() == "1") {
        s.tax_withheld = 0.0f;
        compute_cumulative_tax(1);
    } else {
        const std::int32_t n = read_period_count();
        // Untestable here: for the list's counts 2 to 12 integer n - 1 gives the same.
        const auto previous = static_cast<std::int32_t>(static_cast<double>(n) - 1.0);
        compute_cumulative_tax(previous);
        // Bit for bit: a NaN keeps its payload and sign.
        std::memcpy(&s.tax_withheld, &s.cumulative_tax, sizeof s.tax_withheld);
        compute_cumulative_tax(read_period_count());
    }

    s.tax_due = to_float(static_cast<double>(extended{s.cumulative_tax} - extended{s.tax_withheld}));
    s.net_pay =
        to_float(static_cast<double>(extended{s.monthly_salary} - extended{s.monthly_insurance} - extended{s.tax_due}));
    show_results();
}

void on_salary_changed() { refresh_monthly(component::salary_box, component::salary_total_box); }

void on_insurance_changed() { refresh_monthly(component::insurance_box, component::insurance_total_box); }

void on_deduction_changed()
{
    const std::int32_t n = read_period_count();
    // One read serves both the number and the copy: they must agree.
    const rt::Text typed = read_content(component::deduction_box);
    const float deduction = to_float(typed.view());
    const NumberText multiplied = double_product_text(deduction, n);
    // Unchecked, the typed text is the cumulative deduction itself: copied
    // as it stands, letters, full-width characters and all.
    const bool cumulative = read_checked(component::cumulative_check);
    write_content(component::deduction_total_box, cumulative ? multiplied.view() : typed.view());
}

void on_period_count_selected()
{
    on_salary_changed();
    on_insurance_changed();
    on_deduction_changed();
}

void on_insurance_percent_changed()
{
    const float wage = to_float(read_content(component::salary_box).view());
    const float percentage = to_float(read_content(component::insurance_percent_box).view());
    const double product = static_cast<double>(wage) * static_cast<double>(percentage);  // exact
    const float share = to_float(product / 100.0);

    // on_insurance_changed runs inside this write and leaves its 13-digit
    // text in the cumulative field; the write at the end replaces it.
    write_content(component::insurance_box, float_to_text(share).view());

    // The share as the box shows it (6 digits), not the share computed above.
    const float shown_share = to_float(read_content(component::insurance_box).view());
    const std::int32_t n = read_period_count();
    const float cumulative_share = to_float(static_cast<double>(shown_share) * static_cast<double>(n));
    write_content(component::insurance_total_box, float_to_text(cumulative_share).view());
}
