#pragma once
#include "platform/windows/message.h"

#include <string>

// Drives a window as a player would, for end-to-end runs without anyone at the keyboard. The
// environment variable VV_INPUT_SCRIPT names a UTF-8 text file; each line is one step, '#'
// starts a comment:
//   <ms> key <name> [shift] [ctrl] [alt]   press and release a key with those held
//   <ms> click <x> <y> [left|right|middle]   press and release at a client point
//   <ms> move <x> <y>
//   <ms> wheel <x> <y> <up|down>            one wheel step
//   answer <ok|cancel|yes|no>               the answer of the next message box
//   menu <id>                               the choice of the next pop-up menu (0: dismissed)
//   folder <absolute path>|cancel           the answer of the next folder dialog
//   file <absolute path>|ok|cancel          the answer of the next file dialog (ok: the name it
//                                           proposes)
//   boxes <file>                            every message box from now on adds a line to the
//                                           file: caption, a tab, the text (UTF-8)
//   <ms> text <control id> <file>           writes the text of the window's control (CP932)
//   <ms> grab <file>                        writes what the window shows as a PNG picture
//   <ms> touch <file>                       writes an empty file: a mark, at almost no cost, for
//                                           whoever watches the run from outside
//   <ms> dialog <file>                      writes where the dialog that has the keyboard focus
//                                           and its named parts stand on the screen, a line each:
//                                           "dialog" or the part's name, x, y, width, height;
//                                           "focus" and the name of the part that has the
//                                           keyboard focus; "folder" and the folder a file
//                                           dialog shows; and while a list box shows its list,
//                                           "entry", x, y, width, height and text of each entry
//                                           seen, in its order
//   <ms> close                              asks the window to close, as its close button does
//   <ms> sheet grab <file>                  writes the newest open property sheet as a PNG picture
//   <ms> sheet page <index>                 shows the sheet's page at the index
//   <ms> sheet press <ok|cancel>            presses the sheet's button
//   await poll <kind> [every <ms> <step>]   holds the steps after it until the program begins an
//                                           input poll of that kind (the game's mode number),
//                                           every poll counted; steps of time 0 then send their
//                                           input before that poll reads its events. With
//                                           "every", sends the step (a line above without its
//                                           time) each <ms> while it waits
//   await pointer [every <ms> <step>]       ... until the program has set the pointer
//   await file <absolute path>              ... until the file exists
//   await sheet                             ... until a property sheet is open
//   await focus                             ... until the window has the window system's
//                                           keyboard focus (keys sent from outside reach it)
//   await dialog                            ... until a dialog (a file or folder dialog, a
//                                           message box) shows with that focus
// Times count from the start of the script, or from the moment the last await was met; an await
// begins once every step before it has run. A time written "+<ms>" counts from when the step
// before it ran (or its part of the script began) instead, and the step also waits until the
// program has since looked for input and found none eight times: it has taken the messages of
// the step before and settled in the loop that waits for the player. A chain of such steps
// reaches the program one at a time, however slowly it runs. A step of a time above 0 and an
// await's look at its condition never run in the round of event handling that set them going,
// however long they have been due. Points are in client (game) coordinates, and a click lands
// on the control under the point when there is one. A path runs to the end of its line, blanks
// inside it included. Key names:
// Return Space Escape Backspace Tab Home End PageUp PageDown Insert Delete Left Right Up Down
// Apps Shift Control Alt F1..F12 A..Z 0..9 Numpad0..Numpad9 NumpadMultiply NumpadAdd
// NumpadSubtract NumpadDecimal NumpadDivide.
namespace platform {

inline constexpr const char* kInputScriptVariable = "VV_INPUT_SCRIPT";

// Starts the script the variable names against the window; false when it is unset, unreadable
// or has a line that cannot be read (nothing is started then).
bool StartInputScript(WindowId window);
// The same for a script text.
bool StartInputScriptText(WindowId window, const std::string& text);

// The program begins an input poll of a kind: the awaits for it are met.
void NoteInputPoll(int kind);

// One step at once, delivered through the window's own event handling.
bool SendScriptKey(WindowId window, const std::string& name, bool shift, bool control, bool alt);
// Presses (down) or releases a key alone, for a key held over several frames.
bool SendScriptKeyHold(WindowId window, const std::string& name, bool down);
bool SendScriptClick(WindowId window, int32_t x, int32_t y, int button);  // 0 left, 1 right, 2 middle
bool SendScriptMove(WindowId window, int32_t x, int32_t y);
bool SendScriptWheel(WindowId window, int32_t x, int32_t y, bool up);

}  // namespace platform
