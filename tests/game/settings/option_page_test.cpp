/*
 * Tests cOptionPage's message dispatch on a sheet of one page, built from a small template with a
 * button, a trackbar and a list view. Proc builds a fresh RecordingPage for every message and
 * forwards the message to DialogProc. The page logs each operation it is called for into calls,
 * and answers commands and notifications with commandAnswer and notifyAnswer. Script installs a
 * ScriptedSheet whose hook hands the body the sheet and its only page once shown; Run opens the
 * sheet. livePages and mostLivePages count the RecordingPage objects alive at once.
 */
#include "game/settings/option_page.h"

#include "application_end.h"
#include "game/scripted_sheet.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/property_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

enum : int32_t { kButton = 10, kSlider = 20, kList = 30 };

const platform::DialogControl kControls[] = {
    {platform::ControlKind::Button, kButton, "ボタン", 5, 5, 40, 12},
    {platform::ControlKind::Trackbar, kSlider, nullptr, 5, 20, 80, 15},
    {platform::ControlKind::ListView, kList, nullptr, 5, 40, 80, 40},
};
const platform::DialogTemplate kTemplate = {
    "試験", 100, 90, kOptionPageFace, kOptionPagePoints, kControls, std::size(kControls),
};

// Log of page operations in call order, cleared by Run and by scripts before they act.
std::vector<std::string> calls;
bool commandAnswer = false;
bool notifyAnswer = false;
// Kept by RecordingPage's constructor and destructor: the number alive now and the most alive at
// once.
int livePages = 0;
int mostLivePages = 0;

// A page that writes down which of its operations the dispatcher calls.
class RecordingPage final : public cOptionPage {
public:
    explicit RecordingPage(platform::DialogId window) : cOptionPage(window)
    {
        // Counts up before taking the maximum, so the new object is included.
        mostLivePages = std::max(mostLivePages, ++livePages);
    }
    ~RecordingPage() override { --livePages; }

    bool OnInit() override
    {
        calls.push_back("init");
        // The list gets check boxes and one item at init, so the notification cases can toggle
        // item 0.
        platform::EnableListViewCheckBoxes(window, kList);
        platform::InsertListViewItem(window, kList, "item");
        return true;
    }
    bool OnApply() override
    {
        calls.push_back("apply");
        return false;
    }
    bool OnUpdate() override
    {
        calls.push_back("update");
        return false;
    }
    bool OnCommand(int32_t id, int32_t code) override
    {
        calls.push_back("command " + std::to_string(id) + " " + std::to_string(code));
        return commandAnswer;
    }
    bool OnNotify(int32_t id, const platform::NotifyHeader& header) override
    {
        calls.push_back("notify " + std::to_string(id) + " " + std::to_string(header.code));
        return notifyAnswer;
    }
    bool OnClose() override
    {
        calls.push_back("close");
        return false;
    }
};

// The page lives on this stack frame and dies on return, so nothing kept in a page object survives
// from one message to the next.
platform::LResult Proc(platform::DialogId window, uint32_t message, platform::WParam wparam, platform::LParam lparam)
{
    RecordingPage page(window);
    return page.DialogProc(message, wparam, lparam);
}

// A sheet of one recording page, played by the body once shown.
class Script {
public:
    // The body is moved into the hook; GetSheetPage(sheet, 0) gives it the sheet's only page.
    explicit Script(std::function<void(platform::SheetId, platform::DialogId)> body)
        : player([body = std::move(body)](platform::SheetId sheet) { body(sheet, platform::GetSheetPage(sheet, 0)); })
    {
    }

    // PropertySheet returns only once the sheet has closed, so after Run calls holds every
    // operation of the run from init to close.
    void Run()
    {
        calls.clear();
        // page and header are locals that stay alive for the whole PropertySheet call that reads
        // them.
        const platform::SheetPage page = {&kTemplate, &Proc};
        platform::SheetHeader header;
        header.pages = &page;
        header.pageCount = 1;
        platform::PropertySheet(header);
    }

private:
    ScriptedSheet player;
};

// A trackbar move always logs update and marks the page changed. A command or notification marks
// it changed only when the page's handler answers true. The list-view toggle arrives as notify 30
// -101.
TEST(OptionPage, EachMessageReachesItsOperationAndMarksThePageAsSpecified)
{
    struct Case {
        const char* name;
        bool commandAnswer;
        bool notifyAnswer;
        std::function<void(platform::DialogId)> act;
        std::string call;
        bool changed;
    };
    const Case cases[] = {
        {"command taken", true, false, [](platform::DialogId p) { platform::ClickDialogItem(p, kButton); },
         "command 10 0", true},
        {"command ignored", false, false, [](platform::DialogId p) { platform::ClickDialogItem(p, kButton); },
         "command 10 0", false},
        {"trackbar", false, false, [](platform::DialogId p) { platform::MoveTrackbar(p, kSlider, 3); }, "update",
         true},
        {"notification taken", false, true, [](platform::DialogId p) { platform::ToggleListViewItem(p, kList, 0); },
         "notify 30 -101", true},
        {"notification ignored", false, false,
         [](platform::DialogId p) { platform::ToggleListViewItem(p, kList, 0); }, "notify 30 -101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commandAnswer = c.commandAnswer;
        notifyAnswer = c.notifyAnswer;
        // c is captured by reference, which holds because the script runs inside script.Run within
        // the same loop iteration.
        Script script([&](platform::SheetId, platform::DialogId page) {
            // Drops the init entry so that only the action's own call is compared.
            calls.clear();
            c.act(page);
            EXPECT_EQ(calls, std::vector<std::string>{c.call});
            EXPECT_EQ(platform::IsPageChanged(page), c.changed);
        });
        script.Run();
    }
}

TEST(OptionPage, ConfirmingAppliesThenClosesAndCancellingOnlyCloses)
{
    // When the script starts, init is the only call so far. Pressing OK then adds apply followed
    // by close.
    Script confirm([](platform::SheetId sheet, platform::DialogId) {
        EXPECT_EQ(calls, std::vector<std::string>{"init"});
        calls.clear();
        platform::PressSheetButton(sheet, platform::kIdOk);
    });
    confirm.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"apply", "close"}));
    // A script that presses no button leads to close without apply.
    Script cancel([](platform::SheetId, platform::DialogId) { calls.clear(); });
    cancel.Run();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

// Many messages reach the page while it opens, is clicked and closes, yet at most one page object
// is ever alive and none are left afterwards.
TEST(OptionPage, EveryMessageHasAPageObjectOfItsOwn)
{
    // Reset because the other tests raise it too.
    mostLivePages = 0;
    Script script([](platform::SheetId, platform::DialogId page) { platform::ClickDialogItem(page, kButton); });
    script.Run();
    EXPECT_EQ(livePages, 0);
    EXPECT_EQ(mostLivePages, 1);
}

// A message the page does not handle returns 0 without calling any operation, even on window 0
// with no sheet.
TEST(OptionPage, OtherMessagesAreLeftToTheSystem)
{
    RecordingPage page(0);
    calls.clear();
    EXPECT_EQ(page.DialogProc(platform::kWmPaint, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
