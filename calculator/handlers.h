// The handlers bound to the window's events; each reads what it needs from
// the window and writes its results back as text.
#pragma once

// The calculate button (按钮2) clicked: the withholding of the chosen period
// into the result boxes.
void on_calculate_clicked();

// The cumulative fields following their inputs (13-digit double products).
void on_salary_changed();
void on_insurance_changed();
// Bound to both the deduction box's change and the check box's click.
void on_deduction_changed();
inline constexpr auto on_cumulative_check_clicked = &on_deduction_changed;
void on_period_count_selected();

// insurance_percent_box changed: the insurance share as a percentage of the wage.
void on_insurance_percent_changed();
