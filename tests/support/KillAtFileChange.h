// Runs code in a child process and kills it with SIGKILL just before its n-th change to the file
// system, as a crash or a power switch at that moment would end the program.
#pragma once

#include <functional>
#include <optional>

namespace tovik::test {

enum class KillOutcome {
    Killed,  // the child was killed before its n-th change
    Finished // the child made fewer changes and ended normally
};

// Forks; the child, traced by this process, runs body. Changes are the system calls that create, open
// for writing, write, truncate, link, rename or remove files or folders; the n-th (from 1) is never
// made. What body changes in memory stays in the child. nullopt when the child could not be run or
// traced, or ended some other way.
std::optional<KillOutcome> runKilledAtFileChange(int n, const std::function<void()>& body);

} // namespace tovik::test
