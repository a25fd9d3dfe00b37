// Runs code in a child process whose files cannot grow past a size, as on a full disk or under a
// quota: a write past the limit fails (EFBIG) instead of ending the process.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tovik::test {

// Forks; the child sets the limit, ignores SIGXFSZ, runs body and sends back the text body returns.
// The parent waits for it and returns that text, or nullopt when the child did not end normally.
// body runs in the child only: what it changes in memory stays there, and a failed expectation in it
// is not seen by the test, so it reports what it found in its text instead.
std::optional<QString> runWithFileSizeLimit(qint64 limitBytes, const std::function<QString()>& body);

} // namespace tovik::test
