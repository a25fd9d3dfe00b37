// Runs code in a child process in which the system refuses one system call with an error number, as a
// sandbox's security policy does (a seccomp filter, which the child cannot lift again).
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tovik::test {

// Forks; the child refuses every call of the system call numbered call (SYS_...) with error, runs body
// and sends back the text body returns, as runInChild does. prepared is false where this system cannot
// filter system calls, so that the test can be skipped.
std::optional<QString> runWithSystemCallRefused(long call, int error, const std::function<QString()>& body,
                                                bool* prepared);

} // namespace tovik::test
