/*
 * Runs body in a child started by runInChild after installing a seccomp BPF filter. For the native
 * architecture, the chosen system-call number fails with the given error number, and every other
 * call is allowed. On architectures other than x86_64 and aarch64, refuse returns false, which
 * runInChild reports as not prepared.
 */
#include "RefusedSystemCall.h"

#include "ChildProcess.h"

#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

namespace tovik::test {

namespace {
#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

bool refuse(long call, int error) {
    if (kArch == 0) return false;
    // The filter jumps by offsets: if the architecture does not match, it skips 3 statements to
    // ALLOW; if the number does not match, it skips 1 to ALLOW.
    sock_filter filter[] = {
        // Calls of another architecture's numbering go through.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    // NO_NEW_PRIVS is required to install a filter without CAP_SYS_ADMIN. The filter is inherited
    // by the child's own children and stays in force for their life.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
} // namespace

std::optional<QString> runWithSystemCallRefused(long call, int error, const std::function<QString()>& body,
                                                bool* prepared) {
    return runInChild([call, error] { return refuse(call, error); }, body, prepared);
}

} // namespace tovik::test
