#pragma once
#include "platform/windows/message.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The modal dialogs that ask for a file to write or to read, filled in as their Windows records
// are. Texts are CP932; paths are engine paths (CP932, '\' separators, a leading '\' when
// absolute). Main thread only.
namespace platform {

inline constexpr uint32_t kOfnOverwritePrompt = 0x2;  // saving: ask before replacing a file
inline constexpr uint32_t kOfnHideReadOnly = 0x4;     // no read-only box (there never is one)
inline constexpr uint32_t kOfnNoChangeDir = 0x800;    // the current folder stays (it always does)
inline constexpr uint32_t kOfnFileMustExist = 0x1000; // reading: only an existing file

struct OpenFileName {
    WindowId owner = 0;
    // Pairs of a description and its patterns ("*.a;*.b"), each followed by a NUL, the list
    // closed by one more NUL.
    std::string filter;
    // The pair shown first, from 1; 0 is the first as well.
    uint32_t filterIndex = 0;
    // In: the proposed file name ("" for none). Out: the chosen path, absolute.
    std::string file;
    // "" for the current folder; a relative folder is taken from the current folder.
    std::string initialDir;
    std::string title;
    uint32_t flags = 0;
    // Given to a typed name without any extension ("" for none), without its dot.
    std::string defaultExt;
};

// True with record.file set to the chosen path; false when the dialog was cancelled.
bool GetSaveFileName(OpenFileName& record);
bool GetOpenFileName(OpenFileName& record);

// The answer of the next file dialog, taken in order instead of showing it (from an input script
// or a test): the path is taken as if the user had typed it and pressed OK, so a relative one is
// found from the dialog's folder and the default extension is given to a name without one; ""
// presses OK on the proposed name. A path the dialog would refuse (a missing file where one must
// exist, a folder that does not exist, a folder where a file is asked for, nothing proposed) ends
// it as cancelled, and so does a cancel. A replace is taken as confirmed.
void QueueFileDialogAnswer(const std::string& enginePath);
void QueueFileDialogCancel();
// How many queued answers still wait for their dialog.
size_t QueuedFileDialogAnswers();

}  // namespace platform
