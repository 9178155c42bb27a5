#pragma once
#include <string>

// Opening documents and web addresses with the desktop's default programs.
namespace platform {

// A Shift-JIS engine path (absolute with a leading '\', or relative to the current folder) or a
// URL with a scheme. False when nothing could be asked to open it.
bool OpenDocument(const char* sjisPathOrUrl);

// A stand-in for the desktop, for tests: it receives the URL that would be opened (a local file
// as a file: URL) and answers in its place. Null goes back to the desktop.
using OpenDocumentHook = bool (*)(const std::string& url);
void SetOpenDocumentHook(OpenDocumentHook hook);

}  // namespace platform
