#include "KillAtFolderChange.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovik::test {

KillOutcome killAtFolderChange(const QString& folder, int killAt, const std::function<void()>& body) {
    KillOutcome outcome;
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return outcome;
    const uint32_t changes = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO;
    if (inotify_add_watch(watch, QFile::encodeName(folder).constData(), changes) < 0) {
        close(watch);
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(watch);
        return outcome;
    }
    if (child == 0) {
        close(watch);
        body();
        // No exit handlers: the child must not tear down the parent's test state.
        _exit(0);
    }

    // Events are read as they come, so the kill follows its change as closely as the system allows.
    alignas(inotify_event) char buffer[64 * 1024];
    bool ended = false;
    bool sent = false;
    int status = 0;
    for (;;) {
        // One more pass after the child ended takes the changes it made just before.
        const bool lastPass = ended;
        pollfd p{watch, POLLIN, 0};
        if (!lastPass) poll(&p, 1, 5);
        for (;;) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (++outcome.changes == killAt && !sent) {
                    kill(child, SIGKILL);
                    sent = true;
                }
            }
        }
        if (lastPass) break;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) ended = true;
    }
    close(watch);
    outcome.ran = true;
    // A child that ended by itself before the kill reached it counts as not killed.
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return outcome;
}

} // namespace tovik::test
