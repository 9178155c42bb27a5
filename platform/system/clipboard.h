#pragma once
#include <string>

// The desktop's clipboard, holding plain text. Main thread only.
namespace platform {

// Replaces what the clipboard holds with the CP932 text. False when it is no CP932 text.
bool SetClipboardText(const char* sjis);
// The text the clipboard holds, as CP932; false when it holds none that converts.
bool GetClipboardText(std::string& sjis);

}  // namespace platform
