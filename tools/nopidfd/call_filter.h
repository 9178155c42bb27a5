#pragma once
// What the two filter tools share: the architecture whose calls the filters judge, and how a
// filter is installed.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned kArchitecture = AUDIT_ARCH_I386;
#else
#error "the architecture's audit number is not known here"
#endif

// Calls of another architecture (32-bit ones on a 64-bit kernel) number their calls otherwise:
// a filter lets them pass untouched.
inline bool InstallCallFilter(sock_filter* program, size_t length)
{
    const sock_fprog filter{static_cast<unsigned short>(length), program};
    // Without privileges, a filter is taken only from a process that gives up gaining any.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// The status the test runner takes as a skip: this kernel cannot make the world a tool stands
// for.
constexpr int kCannotFilter = 125;

// A tool's whole run: PROGRAM [ARGUMENT...] from argv[1] on, under the filter install() sets.
// failsUnder, when given, names what still answers under the filter that should not. Exits with
// kCannotFilter when the filter is refused or does not take, 2 on a wrong command line and 127
// when PROGRAM cannot be run.
inline int RunUnderFilter(const char* tool, int argc, char** argv, bool (*install)(),
                          const char* (*failsUnder)() = nullptr)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", tool);
        return 2;
    }
    if (!install()) {
        std::fprintf(stderr, "%s: skipped: the kernel refused the system-call filter: %s\n", tool,
                     std::strerror(errno));
        return kCannotFilter;
    }
    if (const char* answering = failsUnder ? failsUnder() : nullptr) {
        std::fprintf(stderr, "%s: skipped: %s still answers under the filter\n", tool, answering);
        return kCannotFilter;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", tool, argv[1], std::strerror(errno));
    return 127;
}
