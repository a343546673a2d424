// The cumulative withholding computation: the one record of figures the
// calculator keeps between events, who writes each of its fields and where
// they are shown, the bracket table, and the cumulative tax of a period count
// computed from what the window's boxes hold.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

// The values of the last calculation, in this order, all +0 at start. Only
// on_calculate_clicked (handlers.cpp) and compute_cumulative_tax, which it
// calls, write them; show_results alone shows them.
struct Calculation {
    // on_calculate_clicked: +0 for the first period, else the cumulative tax
    // of the periods before, bit for bit.
    float tax_withheld = 0.0f;
    // compute_cumulative_tax, for the period count it is given.
    float cumulative_tax = 0.0f;
    // on_calculate_clicked, from the two above and the monthly inputs.
    float tax_due = 0.0f;
    float net_pay = 0.0f;
    // compute_cumulative_tax: the monthly inputs, the taxable income and
    // its bracket's rate and quick deduction.
    float monthly_salary = 0.0f;
    float monthly_insurance = 0.0f;
    float special_deduction = 0.0f;
    float basic_deduction = 0.0f;
    float taxable_income = 0.0f;
    float tax_rate = 0.0f;
    float quick_deduction = 0.0f;
};

// The single instance, alive for the whole run.
Calculation& calculation_state();

struct Bracket {
    double lower_bound;  // exclusive
    double upper_bound;  // inclusive; infinity for the top bracket
    float rate;
    float quick_deduction;
};

// Taxable incomes within this of a bound count as the bound: every bound
// belongs to the lower bracket.
inline constexpr double bracket_tolerance = 1e-7;

// Row 0 takes what is not above the tolerance (and NaN); rows 1 to 7 are the
// brackets of the yearly cumulative taxable income.
inline constexpr std::array<Bracket, 8> bracket_table{{
    {0.0, 0.0, 0.0f, 0.0f},
    {0.0, 36000.0, 0.03f, 0.0f},
    {36000.0, 144000.0, 0.10f, 2520.0f},
    {144000.0, 300000.0, 0.20f, 16920.0f},
    {300000.0, 420000.0, 0.25f, 31920.0f},
    {420000.0, 660000.0, 0.30f, 52920.0f},
    {660000.0, 960000.0, 0.35f, 85920.0f},
    {960000.0, std::numeric_limits<double>::infinity(), 0.45f, 181920.0f},
}};

// Index into bracket_table of the row that holds the taxable income.
int select_bracket(float taxable_income);

// Reads the four monthly inputs, rewrites the three cumulative boxes for
// period_count periods and sets cumulative_tax and the seven input and
// bracket fields of the Calculation state. Any period count is taken.
void compute_cumulative_tax(std::int32_t period_count);

// The seven result boxes from the Calculation state: taxable income, rate,
// quick deduction, cumulative tax, tax withheld, tax due, net pay.
void show_results();
