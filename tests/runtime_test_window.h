// The calculator's window description with handlers of the tests' own, which
// count their calls and note what they read at that moment.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "runtime/form_runtime.h"
#include "runtime/gbk.h"
#include "runtime/test_support.h"

namespace runtime_test {

inline constexpr rt::WindowId window_id = 1375797249;
inline constexpr const char* description = ":/calculator/window.desc";

struct HandlerLog {
    std::map<std::string, int> calls;
    QByteArray period_seen;     // 组合框_纳税期数's current item, read in its handler
    bool checked_seen = false;  // 选择框1's state, read in its handler
    QByteArray percent_seen;    // 编辑框_社保比例's content, read in its handler
    QByteArray salary_seen;
    std::vector<std::string> sequence;  // handler names in the order they ran
};

inline HandlerLog& log()
{
    static HandlerLog l;
    return l;
}

inline QByteArray read_bytes(std::string_view name, rt::Property property = rt::Property::content)
{
    rt::Text t = rt::read_property(window_id, name, property);
    return QByteArray(t.view().data(), static_cast<qsizetype>(t.view().size()));
}

inline void on_insurance_percent_changed()
{
    ++log().calls["on_insurance_percent_changed"];
    log().sequence.push_back("on_insurance_percent_changed");
    log().percent_seen = read_bytes("编辑框_社保比例");
}
inline void on_cumulative_check_clicked()
{
    ++log().calls["on_cumulative_check_clicked"];
    log().sequence.push_back("on_cumulative_check_clicked");
    log().checked_seen = rt::read_checked(window_id, "选择框1");
}
inline void on_deduction_changed()
{
    ++log().calls["on_deduction_changed"];
    log().sequence.push_back("on_deduction_changed");
}
inline void on_insurance_changed()
{
    ++log().calls["on_insurance_changed"];
    log().sequence.push_back("on_insurance_changed");
}
inline void on_salary_changed()
{
    ++log().calls["on_salary_changed"];
    log().sequence.push_back("on_salary_changed");
    log().salary_seen = read_bytes("编辑框_月薪");
}
inline void on_period_count_selected()
{
    ++log().calls["on_period_count_selected"];
    log().sequence.push_back("on_period_count_selected");
    log().period_seen = read_bytes("组合框_纳税期数", rt::Property::current_item_text);
}
inline void on_calculate_clicked()
{
    ++log().calls["on_calculate_clicked"];
    log().sequence.push_back("on_calculate_clicked");
}

inline constexpr std::array<rt::HandlerEntry, 7> handlers{{
    {"on_insurance_percent_changed", &on_insurance_percent_changed},
    {"on_cumulative_check_clicked", &on_cumulative_check_clicked},
    {"on_deduction_changed", &on_deduction_changed},
    {"on_insurance_changed", &on_insurance_changed},
    {"on_salary_changed", &on_salary_changed},
    {"on_period_count_selected", &on_period_count_selected},
    {"on_calculate_clicked", &on_calculate_clicked},
}};

inline int calls(const char* handler) { return log().calls[handler]; }
inline int total_calls()
{
    int n = 0;
    for (const auto& [name, count] : log().calls)
        n += count;
    return n;
}

// A fresh window and a clean log, as every test function starts.
inline QWidget* fresh_window()
{
    log() = HandlerLog{};
    return rt::test::rebuild_window(description, handlers, window_id);
}

inline QWidget* widget(const char* name) { return rt::test::component(window_id, name); }

// GBK bytes of a UTF-8 text, for comparisons with what the runtime reads.
inline QByteArray gbk(const char* utf8)
{
    const std::string bytes = rt::qstring_to_gbk(QString::fromUtf8(utf8));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace runtime_test
