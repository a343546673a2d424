/*
 * Hands the command line and program_entry to rt::run_process.
 */
#include "calculator/program.h"

// If run_process returns, the exit status is 0.
int main(int argc, char** argv) { rt::run_process(argc, argv, &program_entry); }
