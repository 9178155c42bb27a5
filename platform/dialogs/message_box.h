#pragma once
#include "platform/windows/message.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Modal message boxes with the program's own texts (Shift-JIS). Answers queued beforehand, by an
// input script or a test, are taken in order instead of showing a box. Main thread only.
namespace platform {

inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbYesNo = 0x4;

inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;

// One of the kId* values of the buttons the type offers.
int32_t MessageBox(WindowId owner, const char* sjisText, const char* sjisCaption, uint32_t type);
void QueueMessageBoxAnswer(int32_t answer);
// How many queued answers still wait for their box.
size_t QueuedMessageBoxAnswers();
// For tests: from now on every box, shown or answered from the queue, adds a line to the file at
// a path of the system's bytes (the line in UTF-8): the caption, a tab, the text. "" stops it.
void SetMessageBoxLog(const std::string& nativePath);

}  // namespace platform
