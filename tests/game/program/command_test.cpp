/*
 * Checks the command table and what is built on it: names and menu texts by id, the words that map
 * to commands, the game-mode setter that notifies state observers, the window title, the enable
 * rules as both IsCommandEnabled and the two menus report them, and the order of items in the menu
 * bar and the pop-up. CountingObserver joins the observer set by construction alone, which the
 * observer tests rely on, and counts each broadcast it receives. The game mode is process-wide, so
 * each test sets the mode it needs before checking.
 */
#include "game/program/command.h"
#include "game/program/main_menu.h"
#include "platform/windows/menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the broadcasts it receives; constructing it is enough to appear in
// cStateObserver::Observers(), and destroying it removes it again, as the test below checks.
class CountingObserver : public cStateObserver {
public:
    void OnStateChanged() override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(Command, NamesAndMenuTextsFollowTheTable)
{
    struct Case {
        int id;
        const char* name;
        const char* menu;
    };
    // Ids are cast to int8_t, so -1 and 127 probe both ends of the signed range; they, 30 and the
    // arrows 5 and 8 all give empty texts. Only some commands carry a menu text, with the shortcut
    // after a tab.
    const Case cases[] = {
        {0, "（なし）", ""},
        {1, "クリック", ""},
        {5, "", ""},  // the arrows have no name
        {8, "", ""},
        {11, "コンフィグ", "コンフィグ\tHOME"},
        {12, "メニュー", ""},
        {17, "セーブ", "セーブ(&S)\tINS"},
        {19, "クイックセーブ", "クイックセーブ\tShift + INS"},
        {22, "終了", "終了(&X)\tAlt + F4"},
        {26, "画面モードの変更", ""},
        {29, "デバッグ", "デバッグ"},
        {30, "", ""},
        {-1, "", ""},
        {127, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(GetCommandName(static_cast<int8_t>(c.id))), c.name) << "id " << c.id;
        EXPECT_EQ(std::string(GetCommandMenuText(static_cast<int8_t>(c.id))), c.menu) << "id " << c.id;
    }
}

TEST(Command, WordsIgnoreCaseAndNeverNameTheTitle)
{
    struct Case {
        const char* word;
        CommandId id;
    };
    // Matching ignores case but not spaces, so a trailing space gives NONE; TITLE and CONFIG have
    // no word at all.
    const Case cases[] = {
        {"qsave", QSAVE}, {"QLoad", QLOAD}, {"HIDE", HIDE}, {"log", LOG},   {"Auto", AUTO},
        {"skip", SKIP},   {"SAVE", SAVE},   {"load", LOAD}, {"quit", QUIT}, {"TITLE", NONE},
        {"CONFIG", NONE}, {"", NONE},       {"qsave ", NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandFromWord(c.word), c.id) << c.word;
    }
    EXPECT_EQ(CommandFromWord(nullptr), NONE);
    // A word that names no command is refused, so nothing is posted.
    EXPECT_FALSE(PostCommandWord("TITLE"));
}

TEST(Command, SettingTheSameModeTwiceBroadcastsOnce)
{
    // The mode is set first, before the observer exists, so that change goes uncounted and the
    // move to SELECT is a real change.
    SetGameMode(GAMEMODE_IDLE);
    CountingObserver observer;
    SetGameMode(GAMEMODE_SELECT);
    // The repeat of SELECT must not broadcast, so the count stays at 1 until MAP.
    SetGameMode(GAMEMODE_SELECT);
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(GetGameMode(), GAMEMODE_SELECT);
    SetGameMode(GAMEMODE_MAP);
    EXPECT_EQ(observer.calls, 2);
}

TEST(Command, DestroyedObserversAreNoLongerCalled)
{
    auto* gone = new CountingObserver;
    // The address is taken before the delete so it can be compared afterwards without touching the
    // freed object.
    auto goneAddress = reinterpret_cast<uintptr_t>(static_cast<cStateObserver*>(gone));
    CountingObserver kept;
    EXPECT_EQ(cStateObserver::Observers().count(gone), 1u);
    delete gone;
    for (cStateObserver* observer : cStateObserver::Observers()) {
        EXPECT_NE(reinterpret_cast<uintptr_t>(observer), goneAddress);
    }
    // Only the surviving observer is reached, once.
    BroadcastState(false);
    EXPECT_EQ(kept.calls, 1);
}

TEST(Command, WindowTitleCarriesTheChapterInCornerBrackets)
{
    EXPECT_EQ(MakeWindowTitle(""), "Vesk! Vosk!");
    EXPECT_EQ(MakeWindowTitle(nullptr), "Vesk! Vosk!");
    EXPECT_EQ(MakeWindowTitle("第一章"), "Vesk! Vosk! 「第一章」");
}

// No chapter, an empty backlog, no quick save and no movie: the state of a fresh program.
TEST(Command, EnableRulesFollowTheModeAndMenusGreyAlike)
{
    struct Case {
        GameMode mode;
        CommandId id;
        bool enabled;
    };
    // Each pair is checked three ways: the rule itself, the item in the menu bar and the item in
    // the pop-up, so setting the mode must grey both menus alike.
    const Case cases[] = {
        {GAMEMODE_IDLE, HIDE, true},      {GAMEMODE_MODAL, HIDE, false},  {GAMEMODE_MESSAGE, HIDE, true},
        {GAMEMODE_SELECT, HIDE, true},    {GAMEMODE_MAP, HIDE, false},    {GAMEMODE_MESSAGE, LOG, false},
        {GAMEMODE_MESSAGE, AUTO, true},   {GAMEMODE_SELECT, AUTO, false}, {GAMEMODE_MESSAGE, SKIP, true},
        {GAMEMODE_IDLE, SKIP, false},     {GAMEMODE_MESSAGE, SAVE, false}, {GAMEMODE_MESSAGE, QSAVE, false},
        {GAMEMODE_MAP, LOAD, true},       {GAMEMODE_MODAL, LOAD, false},  {GAMEMODE_MESSAGE, QLOAD, false},
        {GAMEMODE_MODAL, WINDOW, true},   {GAMEMODE_MODAL, FULLSCREEN, true}, {GAMEMODE_MODAL, SCREENMODE, true},
        {GAMEMODE_MODAL, TITLE, true},    {GAMEMODE_MODAL, QUIT, true},
    };
    platform::MenuId bar = cMainMenu::Instance().GetHandle();
    platform::MenuId popup = cSubMenu::Instance().GetHandle();
    for (const Case& c : cases) {
        SetGameMode(c.mode);
        EXPECT_EQ(IsCommandEnabled(c.id), c.enabled) << "mode " << int(c.mode) << " id " << int(c.id);
        if (c.id == SCREENMODE) {
            continue;  // a key, in no menu
        }
        platform::MenuItemState state;
        ASSERT_TRUE(platform::GetMenuItemState(bar, c.id, state)) << int(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << "menu bar, mode " << int(c.mode) << " id " << int(c.id);
        ASSERT_TRUE(platform::GetMenuItemState(popup, c.id, state)) << int(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << "pop-up, mode " << int(c.mode) << " id " << int(c.id);
    }
    // Ids with no rule, such as 0 and 45, count as enabled.
    EXPECT_TRUE(IsCommandEnabled(0));
    EXPECT_TRUE(IsCommandEnabled(45));
}

TEST(Command, MenusHoldTheirItemsInOrder)
{
    auto items = [](platform::MenuId menu) {
        std::string out;
        uintptr_t id = 0;
        std::string text;
        // Lists the ids in menu order; separators show as 0, and the loop ends at the first index
        // GetMenuItem fails on.
        for (int i = 0; platform::GetMenuItem(menu, i, id, text); ++i) {
            out += std::to_string(id) + " ";
        }
        return out;
    };
    platform::MenuId bar = cMainMenu::Instance().GetHandle();
    uintptr_t file = 0, view = 0, help = 0;
    std::string text;
    ASSERT_TRUE(platform::GetMenuItem(bar, 0, file, text));
    EXPECT_EQ(text, "ファイル");
    ASSERT_TRUE(platform::GetMenuItem(bar, 1, view, text));
    EXPECT_EQ(text, "表示");
    ASSERT_TRUE(platform::GetMenuItem(bar, 2, help, text));
    EXPECT_EQ(text, "ヘルプ");
    // The bar holds exactly three menus.
    EXPECT_FALSE(platform::GetMenuItem(bar, 3, help, text));
    EXPECT_EQ(items(file), "17 18 0 19 20 0 21 0 22 ");
    EXPECT_EQ(items(view), "15 16 0 14 13 0 27 28 0 11 ");
    EXPECT_EQ(items(help), "24 25 0 23 ");
    // The pop-up holds the same commands as the bar in its own order.
    EXPECT_EQ(items(cSubMenu::Instance().GetHandle()), "19 20 0 17 18 0 15 16 0 13 14 11 0 28 27 0 21 22 ");
    platform::MenuItemState state;
    ASSERT_TRUE(platform::GetMenuItemState(bar, QLOAD, state));
    EXPECT_EQ(state.text, "クイックロード\tShift + DEL");
}
