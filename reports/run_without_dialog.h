// korvat2 --run: the production run from the answers of the command line, without a terminal.
#pragma once

#include "reports/command_line.h"
#include "reports/korvat2.h"

namespace reports {

// Checks the answers as the menu and the parameter screen do and produces the reports; the
// messages go to standard error, the progress too when it is a terminal. Returns the exit
// status: 0 done, 1 nothing to report, damaged books or a disk error, 2 an answer refused,
// 128 + the signal when SIGINT, SIGTERM or SIGHUP broke the run off.
int RunWithoutDialog(const RunAnswers& answers, const RunSetup& setup = {});

}  // namespace reports
