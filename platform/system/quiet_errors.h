#pragma once
#include <string_view>

// While any QuietErrors lives, on any thread, standard error goes nowhere: the sound libraries
// write their own complaints there while they look for a device or wait on a sound server, a
// screenful on a machine without a sound card, and the program tells a failure itself in one
// line. Whatever asks something of them on a thread that may outlive its asker holds one there
// for as long as it runs, so that their complaints stay quiet however late they come. The
// program's own lines still reach standard error, through WriteStandardError, and so do Qt's and
// those of the programs this one starts. Standard error is back as it was once the last one goes,
// and from the exit processing on, however the program ends while one lives (a display lost
// during a quiet wait ends it through exit()).
namespace platform {

class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

// Writes bytes, in one write, to standard error as it is when nothing quiets it. Any thread.
void WriteStandardError(std::string_view bytes);

// A descriptor of its own (close-on-exec) for standard error as it is when nothing quiets it,
// for a program this one starts; -1 when none can be had. Any thread.
int DuplicateStandardError();

}  // namespace platform
