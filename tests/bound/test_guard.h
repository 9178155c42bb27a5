#pragma once
// The guard every test program runs under, so that no test can hold the suite: a hang ends its
// test at the test's bound, named, with everything it started, and the rest of the suite runs.
// It is a process of its own, the test program's parent: it still acts when the tests cannot (a
// death test's parent waiting for a child that never ends, a deadlock in the program's end), and,
// as a subreaper, it keeps every process started below it within its reach, a child whose parent
// died first included, until that process has ended.
#include <string>

// Forks this process. The parent becomes the guard and never returns; the child, which runs the
// tests and dies with the guard, gets the descriptor it tells the guard its bounds by. Until told
// otherwise, the guard gives the program's start seconds.
int StartTestGuard(int seconds);

// Tells the guard what runs now (a test's name), and that it must be done within seconds from
// since (milliseconds on the monotonic clock).
void TellTestGuard(int guard, long long since, int seconds, const std::string& what);

// Milliseconds on the monotonic clock, which the guard and the tests share.
long long MonotonicMilliseconds();
