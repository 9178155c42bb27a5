#pragma once

// Opening documents and web addresses with the desktop's default programs.
namespace platform {

// A Shift-JIS engine path (absolute, with a leading '\') or a URL with a scheme. False when
// nothing could be asked to open it.
bool OpenDocument(const char* sjisPathOrUrl);

}  // namespace platform
