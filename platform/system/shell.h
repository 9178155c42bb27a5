#pragma once
#include "platform/windows/message.h"

#include <string>

// Opening documents and web addresses with the desktop's default programs.
namespace platform {

// Who hears of an opener that started but then failed: the message is posted to the window with
// the wparam (lparam 0), so it arrives through the window's own message loop. Window 0: nobody.
struct OpenFailureNotice {
    WindowId window = 0;
    uint32_t message = 0;
    WParam wparam = 0;
};

// A Shift-JIS engine path (absolute with a leading '\', or relative to the current folder) or a
// URL with a scheme. False when nothing could be asked to open it. True once the desktop's opener
// has started; it is never waited for. On an X or Wayland desktop with xdg-open, this layer starts
// it itself and posts the notice where it ends in failure; elsewhere the start is all it learns.
bool OpenDocument(const char* sjisPathOrUrl, const OpenFailureNotice& notice = {});

// What the desktop did with a document.
enum class DesktopAnswer {
    kNoProgram,     // nothing could be asked to open it
    kOpened,
    kOpenerFailed,  // the opener started, then ended in failure
};

// A stand-in for the desktop, for tests: it receives the URL that would be opened (a local file
// as a file: URL) and answers in its place. Null goes back to the desktop.
using OpenDocumentHook = DesktopAnswer (*)(const std::string& url);
void SetOpenDocumentHook(OpenDocumentHook hook);

}  // namespace platform
