#pragma once
// Every test has a time bound: a test not done within it fails, named, and is ended with every
// process it started (bound/test_guard.h). The build's default suits all but the longest tests; one
// of those sets its own at its start, in seconds counted from the test's start.
void SetTestBound(int seconds);
