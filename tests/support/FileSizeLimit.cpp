/*
 * Lowers RLIMIT_FSIZE with SIGXFSZ ignored, so that a write past the limit fails with an error
 * instead of ending the process. The limit is set either in a child through runInChild or in this
 * process for the lifetime of a ScopedFileSizeLimit.
 */
#include "FileSizeLimit.h"

#include "ChildProcess.h"

#include <csignal>
#include <sys/resource.h>

namespace tovik::test {

std::optional<QString> runWithFileSizeLimit(qint64 limitBytes, const std::function<QString()>& body) {
    return runInChild(
        [limitBytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are lowered, so the child cannot raise them again.
            const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        body);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 limitBytes) {
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    m_oldLimit = limit.rlim_cur;
    // Only the soft limit is lowered, so the destructor can raise it back to m_oldLimit, which
    // stays below the unchanged hard limit.
    limit.rlim_cur = rlim_t(limitBytes);
    m_lowered = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    // The limit is restored only if it was lowered. The old signal handler is restored in every
    // case.
    if (m_lowered && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_oldLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace tovik::test
