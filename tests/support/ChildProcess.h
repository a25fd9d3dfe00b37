// Runs code in a child process that a test changes in ways it cannot undo in its own (limits, a
// system-call filter).
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tovik::test {

// Forks; the child runs prepare, and when that succeeds runs body and sends back the text body returns.
// The parent waits for it and returns that text, or nullopt when prepare failed (prepared is then false)
// or the child did not end normally. body runs in the child only: what it changes in memory stays there,
// and a failed expectation in it is not seen by the test, so it reports what it found in its text instead.
std::optional<QString> runInChild(const std::function<bool()>& prepare, const std::function<QString()>& body,
                                  bool* prepared = nullptr);

} // namespace tovik::test
