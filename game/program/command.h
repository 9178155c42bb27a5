#pragma once
#include <cstdint>
#include <set>
#include <string>

// Everything the player can ask for, as one number per frame: clicks, keys, wheel turns, pad
// moves, menu items, message-window buttons and the script's system words. The same numbers are
// the menu item ids and the values of the key-assignment settings.
enum CommandId : int8_t {
    NONE = 0,
    CLICK = 1,
    OK = 2,
    CANCEL = 3,
    NEXT = 4,
    LEFT = 5,
    RIGHT = 6,
    UP = 7,
    DOWN = 8,
    PAGEUP = 9,
    PAGEDOWN = 10,
    CONFIG = 11,
    MENU = 12,
    HIDE = 13,
    LOG = 14,
    AUTO = 15,
    SKIP = 16,
    SAVE = 17,
    LOAD = 18,
    QSAVE = 19,
    QLOAD = 20,
    TITLE = 21,
    QUIT = 22,
    VERSION = 23,
    HOMEPAGE = 24,
    HELP = 25,
    SCREENMODE = 26,
    WINDOW = 27,
    FULLSCREEN = 28,
    DEBUG = 29,
};

// Codes from 30 up stay inside the event pump: raw inputs the key assignment turns into commands.
inline constexpr int kFirstRawCode = 30;

// What kind of frame loop runs; it chooses the keyboard tables and which commands are offered.
enum GameMode : uint8_t {
    GAMEMODE_IDLE = 0,
    GAMEMODE_MODAL = 1,
    GAMEMODE_MESSAGE = 2,
    GAMEMODE_SELECT = 3,
    GAMEMODE_MAP = 4,
};

// "" for ids without a name, and outside 0..29.
const char* GetCommandName(int8_t id);
// The menu text, with any shortcut after a tab; "" for ids without one.
const char* GetCommandMenuText(int8_t id);
// The button and script words, ASCII case ignored; NONE when none matches.
CommandId CommandFromWord(const char* word);
// Posts the word's command to the main window, to arrive in a later frame; false for an unknown
// word or without a main window.
bool PostCommandWord(const char* word);

// Broadcasts when the mode changes.
void SetGameMode(GameMode mode);
// 255 before the first mode is set.
uint8_t GetGameMode();
// Whether menus and buttons offer the command now; ids without a rule are always offered.
bool IsCommandEnabled(int8_t id);
// Re-titles the main window, re-reads the quick-save flag when refresh is set, and calls every
// state observer once.
void BroadcastState(bool refresh);
void RefreshQuickSave();
bool GetQuickSaveFlag();

// "Vesk! Vosk!", or "Vesk! Vosk! 「chapter」" with a chapter title.
std::string MakeWindowTitle(const char* chapter);

// Follows the game mode, the chapter title and the quick-save flag. Construction registers,
// destruction unregisters; observers are called in no fixed order.
class cStateObserver {
public:
    cStateObserver();
    virtual ~cStateObserver();
    cStateObserver(const cStateObserver&) = delete;
    cStateObserver& operator=(const cStateObserver&) = delete;

    virtual void OnStateChanged() = 0;

    // Built on first use, so observers in static storage may register before main() runs.
    static std::set<cStateObserver*>& Observers();
};
