// vv_nopidfd PROGRAM [ARGUMENT...]   runs PROGRAM where the kernel refuses to open process
//                                    descriptors, as kernels before 5.3 and some sandboxes do
//
// A system-call filter makes pidfd_open fail with ENOSYS for PROGRAM and everything it starts
// (the filter is inherited and cannot be lifted). Tests run under it to show how the engine does
// where it cannot watch a program's end. Exits with 125 when the filter could not be set.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned kArchitecture = AUDIT_ARCH_I386;
#else
#error "the architecture's audit number is not known here"
#endif

bool RefuseProcessDescriptors()
{
    // Calls of another architecture (32-bit ones on a 64-bit kernel) number their calls otherwise;
    // they pass untouched, as does every call but pidfd_open.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    // Without privileges, a filter is taken only from a process that gives up gaining any.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vv_nopidfd PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    if (!RefuseProcessDescriptors()) {
        std::fprintf(stderr, "vv_nopidfd: the system-call filter was refused: %s\n", std::strerror(errno));
        return 125;
    }
    // What the program will meet.
    if (syscall(SYS_pidfd_open, getpid(), 0) >= 0 || errno != ENOSYS) {
        std::fprintf(stderr, "vv_nopidfd: pidfd_open still answers\n");
        return 125;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "vv_nopidfd: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 125;
}
