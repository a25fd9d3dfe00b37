/*
 * Runs body in a forked child under ptrace and stops it at system-call entries. The parent resumes
 * the child one call at a time with PTRACE_SYSCALL and reads each stop's details with
 * PTRACE_GET_SYSCALL_INFO. It counts the entries that changesFiles classes as file-system changes
 * and sends SIGKILL at the n-th, before the kernel carries that call out. waitFor and killNow wrap
 * waitpid against EINTR and reap the killed child.
 */
#include "KillAtFileChange.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovik::test {

namespace {

bool opensForWriting(unsigned long long flags) {
    // Any write access, creation, truncation or O_TMPFILE counts. O_RDONLY is 0, so a plain
    // read-only open does not.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_TMPFILE)) != 0;
}

bool changesFiles(const __ptrace_syscall_info& call) {
    // nr and args are taken from the entry record, which holds them only at an entry stop; the
    // caller checks that before the result is used.
    const auto nr = long(call.entry.nr);
    const auto* args = call.entry.args;
    switch (nr) {
#ifdef SYS_open
    // open has its flags in the second argument, and openat in the third, after the folder
    // descriptor.
    case SYS_open:
        return opensForWriting(args[1]);
#endif
    case SYS_openat:
        return opensForWriting(args[2]);
#ifdef SYS_creat
    case SYS_creat:
#endif
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_link
    case SYS_link:
#endif
#ifdef SYS_unlink
    case SYS_unlink:
#endif
#ifdef SYS_mkdir
    case SYS_mkdir:
#endif
#ifdef SYS_rmdir
    case SYS_rmdir:
#endif
#ifdef SYS_renameat
    case SYS_renameat:
#endif
    case SYS_renameat2:
    case SYS_linkat:
    case SYS_unlinkat:
    case SYS_mkdirat:
    // The write calls count whatever descriptor they target, whether a file, a pipe or a terminal.
    case SYS_write:
    case SYS_writev:
    case SYS_pwrite64:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_truncate:
    case SYS_fallocate:
    case SYS_copy_file_range:
        return true;
    default:
        return false;
    }
}

bool waitFor(pid_t child, int* status) {
    while (waitpid(child, status, 0) < 0)
        if (errno != EINTR) return false;
    return true;
}

void killNow(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    // Non-final stops are waited through until the child has exited or died. It also stops if
    // waitpid fails outright.
    while (waitFor(child, &status) && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    }
}

} // namespace

std::optional<KillOutcome> runKilledAtFileChange(int n, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // The child asks to be traced and then stops itself, so the parent can set its options
        // before body makes any call.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
        raise(SIGSTOP);
        body();
        // No exit handlers: the child must not tear down the parent's test state.
        _exit(0);
    }
    int status = 0;
    if (!waitFor(child, &status) || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitFor(child, &status);
        return std::nullopt;
    }
    const auto giveUp = [child] {
        killNow(child);
        return std::optional<KillOutcome>();
    };
    int changes = 0;
    int signal = 0;
    for (;;) {
        // Resuming passes on any signal that stopped the child last time, so the child's own
        // signals still arrive.
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0) return giveUp();
        signal = 0;
        if (!waitFor(child, &status)) return giveUp();
        if (WIFEXITED(status)) {
            // Only a clean exit counts as Finished; a non-zero exit code gives nullopt.
            if (WEXITSTATUS(status) == 0) return KillOutcome::Finished;
            return std::nullopt;
        }
        if (WIFSIGNALED(status)) return std::nullopt;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // a signal of the child's own: delivered on
            continue;
        }
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) return giveUp();
        // Each call stops once on entry and once on exit, and only entries are counted, so the
        // kill lands before the n-th change is made. With n = 1 the child dies at its first
        // change. With n of 0 or less the count never matches, and the child runs to Finished.
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && changesFiles(call) && ++changes == n) {
            killNow(child);
            return KillOutcome::Killed;
        }
    }
}

} // namespace tovik::test
