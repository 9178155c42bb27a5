/*
 * Maps command ids to display names, menu texts and script words, and posts word commands to the
 * main window. It also holds the game mode and a cached quick-save flag. A mode change or an
 * explicit broadcast re-titles the main window and calls every registered cStateObserver.
 * IsCommandEnabled reads the mode, the backlog, the movie state, the chapter and the quick-save
 * flag to decide what menus offer.
 */
#include "game/program/command.h"

#include "foundation/str_util.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_system.h"
#include "game/message/msg_log.h"
#include "game/program/display_link.h"
#include "game/program/main_window.h"
#include "platform/windows/message_loop.h"

#include <cstdio>

namespace {

struct CommandText {
    const char* name;
    const char* menuText;
};

// Indexed by CommandId, so entry i must stay the text of id i through DEBUG. A tab separates the
// menu text from its shortcut, and "&" marks the menu's underlined letter.
constexpr CommandText kCommandTexts[] = {
    {"（なし）", ""},
    {"クリック", ""},
    {"ＯＫ・文章送り", ""},
    {"キャンセル", ""},
    {"文章送り", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"ページ↑", ""},
    {"ページ↓", ""},
    {"コンフィグ", "コンフィグ\tHOME"},
    {"メニュー", ""},
    {"ウィンドウ消去", "ウィンドウ消去\tTAB"},
    {"履歴表示", "履歴表示\tBS"},
    {"オートプレイ", "オートプレイ\tEND"},
    {"メッセージスキップ", "メッセージスキップ\tPage Down"},
    {"セーブ", "セーブ(&S)\tINS"},
    {"ロード", "ロード(&L)\tDEL"},
    {"クイックセーブ", "クイックセーブ\tShift + INS"},
    {"クイックロード", "クイックロード\tShift + DEL"},
    {"タイトル画面へ", "タイトル画面へ"},
    {"終了", "終了(&X)\tAlt + F4"},
    {"バージョン情報", "バージョン情報(&A)"},
    {"ホームページ", "ホームページ(&H)"},
    {"オンラインヘルプ", "オンラインヘルプ(&O)"},
    {"画面モードの変更", ""},
    {"ウィンドウ", "ウィンドウ"},
    {"フルスクリーン", "フルスクリーン"},
    {"デバッグ", "デバッグ"},
};

struct CommandWord {
    const char* word;
    CommandId id;
};

// Only these nine words map to commands; any other word gives NONE.
constexpr CommandWord kCommandWords[] = {
    {"HIDE", HIDE}, {"LOG", LOG},   {"AUTO", AUTO},   {"SKIP", SKIP}, {"SAVE", SAVE},
    {"LOAD", LOAD}, {"QSAVE", QSAVE}, {"QLOAD", QLOAD}, {"QUIT", QUIT},
};

// 255 until the first mode is set, so that the first SetGameMode always broadcasts.
uint8_t currentMode = 255;
// Read by the program once its configuration names the save folder; before main() runs nothing
// knows the game's folder yet.
bool quickSave = false;

bool ChapterIsEmpty()
{
    return cKernelSystem::Instance()->GetChapter().empty();
}

}  // namespace

const char* GetCommandName(int8_t id)
{
    // The bound is DEBUG, the last table entry, so -1 or 30 yield "".
    return id >= 0 && id <= DEBUG ? kCommandTexts[id].name : "";
}

const char* GetCommandMenuText(int8_t id)
{
    return id >= 0 && id <= DEBUG ? kCommandTexts[id].menuText : "";
}

CommandId CommandFromWord(const char* word)
{
    if (!word) {
        return NONE;
    }
    for (const CommandWord& entry : kCommandWords) {
        if (StrEqualNoCase(word, entry.word)) {
            return entry.id;
        }
    }
    return NONE;
}

bool PostCommandWord(const char* word)
{
    // The id travels as the command message's wparam with a zero high word. The event pump takes
    // that as a command and reads it back from the low byte.
    CommandId id = CommandFromWord(word);
    if (id == NONE) {
        return false;
    }
    platform::WindowId window = cMainWindow::Instance()->GetHandle().Get();
    if (window == 0) {
        return false;
    }
    return platform::PostMessage(window, platform::kWmCommand, static_cast<platform::WParam>(id), 0);
}

void SetGameMode(GameMode mode)
{
    // Only a change broadcasts, so setting the same mode every frame costs nothing.
    if (mode != currentMode) {
        currentMode = mode;
        BroadcastState(false);
    }
}

uint8_t GetGameMode()
{
    return currentMode;
}

bool IsCommandEnabled(int8_t id)
{
    bool modal = currentMode == GAMEMODE_MODAL;
    switch (id) {
    case HIDE: return currentMode != GAMEMODE_MAP && !modal;
    case LOG: return cMsgLog::Instance()->Count() != 0 && !modal;
    case AUTO:
    case SKIP: return currentMode == GAMEMODE_MESSAGE;
    case SAVE:
    case QSAVE: return !IsMoviePlaying() && !modal && !ChapterIsEmpty();
    case LOAD: return !IsMoviePlaying() && !modal;
    // Reads the cached flag, which changes only through BroadcastState(true) or RefreshQuickSave.
    case QLOAD: return !modal && quickSave;
    case SCREENMODE:
    case WINDOW:
    case FULLSCREEN: return !IsMoviePlaying();
    default: return true;
    }
}

std::string MakeWindowTitle(const char* chapter)
{
    if (!chapter || !chapter[0]) {
        return "Vesk! Vosk!";
    }
    return std::string("Vesk! Vosk! 「") + chapter + "」";
}

void BroadcastState(bool refresh)
{
    std::string title = MakeWindowTitle(cKernelSystem::Instance()->GetChapter().c_str());
    platform::WindowId window = cMainWindow::Instance()->GetHandle().Get();
    if (window != 0) {
        platform::SetWindowText(window, title.c_str());
    }
    if (refresh) {
        quickSave = cKernel::Instance()->HasQuickSave();
    }
    // A copy: an observer may create or destroy observers while it is being told.
    std::set<cStateObserver*> observers = cStateObserver::Observers();
    for (cStateObserver* observer : observers) {
        // An observer destroyed by an earlier call in this loop is no longer registered and is
        // skipped. One created during the loop waits for the next broadcast.
        if (cStateObserver::Observers().count(observer)) {
            observer->OnStateChanged();
        }
    }
}

void RefreshQuickSave()
{
    quickSave = cKernel::Instance()->HasQuickSave();
}

bool GetQuickSaveFlag()
{
    return quickSave;
}

cStateObserver::cStateObserver()
{
    // Registration is by address. The destructor's erase is what keeps BroadcastState from calling
    // a dead observer.
    Observers().insert(this);
}

cStateObserver::~cStateObserver()
{
    Observers().erase(this);
}

std::set<cStateObserver*>& cStateObserver::Observers()
{
    static std::set<cStateObserver*> observers;
    return observers;
}
