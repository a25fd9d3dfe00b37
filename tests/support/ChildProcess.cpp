/*
 * Runs code in a forked child and reports back through a pipe and the exit code. The child writes
 * the UTF-8 text of body into the pipe. Exit code 0 means success, kNotPrepared means prepare
 * failed, and 3 means writing to the pipe failed. The parent reads until end of file, then reaps
 * the child and turns its status into the result.
 */
#include "ChildProcess.h"

#include <QByteArray>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace tovik::test {

namespace {
// The child's exit code when prepare failed.
constexpr int kNotPrepared = 2;
} // namespace

std::optional<QString> runInChild(const std::function<bool()>& prepare, const std::function<QString()>& body,
                                  bool* prepared) {
    // It starts as true, so a failed pipe or fork returns nullopt without claiming that prepare
    // failed.
    if (prepared) *prepared = true;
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
        int code = prepare() ? 0 : kNotPrepared;
        if (code == 0) {
            const QByteArray text = body().toUtf8();
            // Writes may be partial, so the loop carries on from `done` until every byte has gone
            // or a write fails.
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
    // The parent closes its write end; otherwise read would never see end of file, even after the
    // child has closed its copy.
    close(fds[1]);
    QByteArray text;
    char buffer[4096];
    for (;;) {
        // The pipe is drained before waitpid, so a child writing more than the pipe holds is not
        // left blocked while the parent waits for it.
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
    // Only a normal exit with code 2 marks prepare as failed. A child killed by a signal still
    // counts as prepared.
    if (prepared) *prepared = !WIFEXITED(status) || WEXITSTATUS(status) != kNotPrepared;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace tovik::test
