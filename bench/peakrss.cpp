// tovik_peakrss REPORT PROGRAM [ARGS...]: runs the program and writes its peak resident set in KiB and
// its exit code to REPORT. A child's peak as its parent sees it includes the memory of the process
// that started it, so a large benchmark driver starts peers through this small process.
#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovik_peakrss REPORT PROGRAM [ARGS...]\n");
        return 2;
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return 127;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::FILE* report = std::fopen(argv[1], "w");
    if (!report) return 127;
    std::fprintf(report, "%ld %d\n", usage.ru_maxrss, code);
    std::fclose(report);
    return code < 0 ? 127 : code;
}
