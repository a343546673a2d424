// The text of the run-time error report, GBK, lines ending in CR LF:
//
//   运行时出错!
//   (empty)
//   错误信息：载入启动窗口失败      (only when there is a message)
//   (empty)
//   1375797249, 0                  (window and component identifiers)
//   ""                             (the window's name, for a window identifier)
//   ""                             (the component's name; 0 is the window itself)
//   (empty: the text ends with a line break)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/window_description.h"

namespace rt {

std::string compose_error_report(const WindowTable& table, std::string_view gbk_message, std::int32_t code,
                                 WindowId window, std::int32_t component);

// Shows the report in a message box owned by no window, waits for its
// dismissal, drops the exit routines and ends the program with status -1.
[[noreturn]] void report_runtime_error(std::string_view gbk_message, std::int32_t code, WindowId window,
                                       std::int32_t component);

}  // namespace rt
