// vv_nopidfd PROGRAM [ARGUMENT...]   runs PROGRAM where the kernel refuses to open process
//                                    descriptors, as kernels before 5.3 and some sandboxes do
//
// A system-call filter makes pidfd_open fail with ENOSYS for PROGRAM and everything it starts
// (the filter is inherited and cannot be lifted). Tests run under it to show how the engine does
// where it cannot watch a program's end. Exits with 125, which the test runner counts as a skip,
// when this kernel takes no system-call filter or the filter does not take; see call_filter.h for
// the other statuses.
#include "call_filter.h"

#include <sys/syscall.h>

namespace {

bool RefuseProcessDescriptors()
{
    // Every call but pidfd_open passes.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return InstallCallFilter(program, sizeof program / sizeof program[0]);
}

// What the program will meet, checked.
const char* PidfdOpenAnswers()
{
    return syscall(SYS_pidfd_open, getpid(), 0) >= 0 || errno != ENOSYS ? "pidfd_open" : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    return RunUnderFilter("vv_nopidfd", argc, argv, RefuseProcessDescriptors, PidfdOpenAnswers);
}
