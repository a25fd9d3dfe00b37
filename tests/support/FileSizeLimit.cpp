#include "FileSizeLimit.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovik::test {

std::optional<QString> runWithFileSizeLimit(qint64 limitBytes, const std::function<QString()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
        int code = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 2;
        if (code == 0) {
            const QByteArray text = body().toUtf8();
            for (qsizetype done = 0; done < text.size();) {
                const ssize_t n = ::write(fds[1], text.constData() + done, size_t(text.size() - done));
                if (n <= 0) {
                    code = 3;
                    break;
                }
                done += n;
            }
        }
        close(fds[1]);
        // No exit handlers: the child must not tear down the parent's test state.
        _exit(code);
    }
    close(fds[1]);
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return QString::fromUtf8(text);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 limitBytes) {
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    m_oldLimit = limit.rlim_cur;
    limit.rlim_cur = rlim_t(limitBytes);
    m_lowered = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    if (m_lowered && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = rlim_t(m_oldLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace tovik::test
