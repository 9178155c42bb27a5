#pragma once
#include "platform/windows/message.h"
#include "platform/windows/window_host.h"
#include "updater/update.h"

// The update program's one window: a fixed client area with the banner at the top, the report
// box and the update and cancel buttons. Closing it ends the message loop.

inline constexpr uint16_t kUpdateButtonId = 100;
inline constexpr uint16_t kCancelButtonId = 101;

// Registers the window class and creates the window for updater, hidden and centred on the
// screen; its creation makes the controls into updater. 0 when it cannot be created. The window
// uses updater until it is destroyed.
platform::WindowId CreateUpdaterWindow(cUpdater& updater);

platform::LResult UpdaterWndProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam);
void CreateControls(platform::WindowId window);
void DrawBanner(platform::DeviceContext context);
// "更新" copies and reports how that went, then closes the window; "ｷｬﾝｾﾙ" closes it. The update
// button does nothing while there is no install folder.
void OnCommand(platform::WindowId window, uint16_t id);
