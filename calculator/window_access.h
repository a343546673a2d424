// How the calculator's handlers reach the boxes of its one window: by name,
// through the form runtime, which raises the events of every write.
#pragma once

#include <string_view>

#include "runtime/form_runtime.h"

inline constexpr rt::WindowId calculator_window = 1375797249;

// The components the handlers use, named once here; the window description
// (window.desc) holds the same names as data.
namespace component {

// The monthly inputs and the period count.
inline constexpr std::string_view salary_box = "编辑框_月薪";
inline constexpr std::string_view insurance_box = "编辑框_五险一金";
inline constexpr std::string_view deduction_box = "编辑框_附加扣除";
inline constexpr std::string_view basic_deduction_box = "编辑框_个税起征点";
inline constexpr std::string_view insurance_percent_box = "编辑框_社保比例";
inline constexpr std::string_view period_list = "组合框_纳税期数";

// Checked: the deduction is monthly and is multiplied; unchecked: it is
// already the cumulative one.
inline constexpr std::string_view cumulative_check = "选择框1";

// The cumulative fields beside the inputs.
inline constexpr std::string_view salary_total_box = "编辑框_月薪累计";
inline constexpr std::string_view insurance_total_box = "编辑框_五险一金累计";
inline constexpr std::string_view deduction_total_box = "编辑框_附加扣除累计";

// The results of a calculation.
inline constexpr std::string_view taxable_income_box = "编辑框7";
inline constexpr std::string_view tax_rate_box = "编辑框8";
inline constexpr std::string_view quick_deduction_box = "编辑框9";
inline constexpr std::string_view cumulative_tax_box = "编辑框10";
inline constexpr std::string_view tax_withheld_box = "编辑框11";
inline constexpr std::string_view tax_due_box = "编辑框12";
inline constexpr std::string_view net_pay_box = "编辑框13";

}  // namespace component

inline rt::Text read_content(std::string_view box)
{
    return rt::read_property(calculator_window, box, rt::Property::content);
}

inline rt::Text read_current_item(std::string_view combo)
{
    return rt::read_property(calculator_window, combo, rt::Property::current_item_text);
}

inline bool read_checked(std::string_view check_box) { return rt::read_checked(calculator_window, check_box); }

// Returns once the box's content-changed handler, if any, has run.
inline void write_content(std::string_view box, std::string_view gbk_text)
{
    rt::write_property(calculator_window, box, rt::Property::content, gbk_text);
}
