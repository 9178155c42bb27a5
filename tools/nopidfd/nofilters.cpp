// vv_nofilters PROGRAM [ARGUMENT...]   runs PROGRAM where the kernel takes no system-call filter,
//                                      as kernels built without them and some sandboxes do
//
// A filter makes every later attempt to install one fail with EINVAL, for PROGRAM and everything
// it starts. The tests run the entries that use vv_nopidfd under it, to show that there they
// are skipped rather than failed. Exits as vv_nopidfd does (see call_filter.h).
#include "call_filter.h"

#include <sys/syscall.h>

namespace {

bool RefuseFilters()
{
    // Only seccomp() and prctl(PR_SET_SECCOMP, ...) are refused. The little-endian architectures
    // above keep an argument's low word first.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 6),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return InstallCallFilter(program, sizeof program / sizeof program[0]);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunUnderFilter("vv_nofilters", argc, argv, RefuseFilters);
}
