/*
 * Binds handler names to the calculator's functions and passes that table to the runtime first, so
 * that the names are known before the window is loaded and the message loop starts to deliver
 * events.
 */
#include "calculator/program.h"

#include <array>

#include "calculator/handlers.h"

std::span<const rt::HandlerEntry> handler_table()
{
    // Static, because the returned span only points at these entries and would dangle over a local
    // array. The size must match the list: an extra entry does not compile, a missing one leaves
    // an empty entry at the end.
    static constexpr std::array<rt::HandlerEntry, 7> table{{
        {"on_insurance_percent_changed", &on_insurance_percent_changed},
        {"on_cumulative_check_clicked", on_cumulative_check_clicked},
        {"on_deduction_changed", &on_deduction_changed},
        {"on_insurance_changed", &on_insurance_changed},
        {"on_salary_changed", &on_salary_changed},
        {"on_period_count_selected", &on_period_count_selected},
        {"on_calculate_clicked", &on_calculate_clicked},
    }};
    return table;
}

void init_globals() {}

void exit_routine() {}

int program_entry()
{
    rt::init_runtime(window_description_resource, handler_table());
    // Before any arithmetic of the calculator; everything after runs in it.
    rt::set_floating_point_mode();
    init_globals();
    rt::register_exit_routine(&exit_routine);
    rt::load_start_window(calculator_window);  // no handler runs while it is built
    rt::run_message_loop();
    return 0;
}
