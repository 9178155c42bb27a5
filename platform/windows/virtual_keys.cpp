/*
 * Turns Qt key codes into the engine's virtual-key numbers. Keys in unbroken ranges (digits,
 * letters, F1 to F24) keep their offset from the range's first key, and the rest go through a
 * switch. A keypad key gets its keypad number when it has one and otherwise maps like the main
 * key. For example, Qt::Key_7 gives kVkNumpad0 + 7 = 0x67 from the keypad and kVk0 + 7 = 0x37 from
 * the main keys.
 */
#include "platform/windows/virtual_keys.h"

#include <QtCore/qnamespace.h>

namespace platform {

uint32_t VirtualKeyFromQt(int qtKey, bool keypad)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            return kVkNumpad0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
        }
        switch (qtKey) {
        case Qt::Key_Asterisk: return kVkMultiply;
        case Qt::Key_Plus: return kVkAdd;
        case Qt::Key_Minus: return kVkSubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return kVkDecimal;  // the keypad's decimal key, whatever it prints
        case Qt::Key_Slash: return kVkDivide;
        default: break;  // Enter and the navigation keys map like the main ones
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return kVk0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
    }
    // Qt reports letters by their upper-case code whatever Shift does, so Key_C gives kVkA + 2 =
    // 0x43.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return kVkA + static_cast<uint32_t>(qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return kVkF1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVkTab;  // Shift+Tab arrives as its own key
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return kVkMenu;
    case Qt::Key_Pause: return kVkPause;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Menu: return kVkApps;
    // PostKey ignores a key that maps to 0, so the event goes on to Qt.
    default: return 0;
    }
}

}  // namespace platform
