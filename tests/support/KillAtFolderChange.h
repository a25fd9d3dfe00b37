// Runs code in a child process and kills it (SIGKILL) at a chosen change of a folder, as a crash, a
// kill or a power cut would at that moment of a save or an export.
#pragma once

#include <QString>
#include <functional>

namespace tovik::test {

struct KillOutcome {
    bool ran = false;    // the child was started and has ended
    bool killed = false; // it was killed, not ended by itself
    int changes = 0;     // changes of the folder seen until it ended
};

// Forks; the child runs body and ends. The parent watches the folder (a file created, written,
// renamed or removed in it) and kills the child as soon as it sees change number killAt (from 1), so
// the child stops at or shortly after that change. A killAt beyond the changes body makes lets it
// end by itself: run it so once to count them. What body changes in memory stays in the child.
KillOutcome killAtFolderChange(const QString& folder, int killAt, const std::function<void()>& body);

} // namespace tovik::test
