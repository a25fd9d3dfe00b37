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

// Lowers this process's own file-size limit while the object lives, so that a test can follow what a
// write past it does to the program's state; the signal that would end the process is ignored
// meanwhile. Files already past the limit cannot grow; other files grow up to it.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 limitBytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    bool m_lowered = false;
    unsigned long long m_oldLimit = 0;
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace tovik::test
