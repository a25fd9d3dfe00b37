// What the benchmark driver asks of a started TOVIK through its environment; nothing here acts unless
// TOVIK_EXIT_WHEN_IDLE is set.
//
//   TOVIK_EXIT_WHEN_IDLE      on the event loop's first turn after start-up, write "TOVIK idle" and end
//                             unsaved, as if the program had never been used
//   TOVIK_COMMAND_WHEN_IDLE   the objectName of a main-window menu item (mnuReportSelectAll, mnuEdit_4):
//                             after "TOVIK idle" it is chosen, and on the loop's next turn
//                             "TOVIK command idle after <ms> ms, <n> results, <m> rows" (the entries
//                             of the results box and the rows of the contact list) is written before
//                             the end
//   TOVIK_INPUT_ANSWER        the answer to every input box (Find's query), empty included
#pragma once

class QApplication;

namespace tovik {

// Arms the above for the event loop that app.exec() will run.
void ArmBenchHooks(QApplication& app);

} // namespace tovik
