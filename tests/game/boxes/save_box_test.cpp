// The save and load screen run through the event pump with a kernel that answers slot headers
// from a table of its own. Time runs by hand: every paced presentation hands the frame just drawn
// to the test's next step, which may look at it and gives the input of the next pass.
#include "game/boxes/save_box.h"

#include "foundation/save.h"
#include "game/box_test_support.h"
#include "game/fresh_game_after.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/kernel/save_info.h"
#include "game/kernel/slot_file.h"
#include "game/message/msg_log.h"
#include "game/paced_steps.h"
#include "game/program/main_window.h"
#include "game/script/script.h"
#include "game/sound_log.h"
#include "game/test_save_folder.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/media/clock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;
using Step = PacedSteps::Step;

// Every picture in the built game is one flat colour, so reading a single pixel tells which
// picture was drawn there.
const Colour kSaveBase = Colour::Rgb(0x203040);
const Colour kLoadBase = Colour::Rgb(0x402030);
const Colour kCursor = Colour::Rgb(0xF0E080);
const Colour kFrame = Colour::Rgb(0xFF00FF);
const Colour kBadge = Colour::Rgb(0xFF4020);
const Colour kDash = Colour::Rgb(0x808080);
const Colour kButton = Colour::Rgb(0x00A0A0);
const Colour kButtonFocus = Colour::Rgb(0x00FFFF);
const Colour kThumbnail = Colour::Rgb(0x3366CC);
// The colour the chapter title is looked for inside the CHAPTER rectangle, matched with Near.
const Colour kTitle{92, 57, 29};
// The display is black after the screen ends by a cancel or by a load.
const Colour kBlack{0, 0, 0};
// A point on no spot.
const cRect kNowhere{700, 300, 1, 1};

// Digit pictures narrower than their advance of 15, so two digits leave a gap of 3.
constexpr int32_t kDigitW = 12;
constexpr int32_t kDigitH = 20;
// The new-slot badge is 40x20. BadgeBeside tests its corners and the pixels just outside them.
constexpr int32_t kBadgeW = 40;
constexpr int32_t kBadgeH = 20;

Colour DigitColour(int digit)
{
    // The red channel is 0x10 + 0x18 * digit, so 0 gives 0x10 and 9 gives 0x10 + 0xD8 = 0xE8. The
    // ten colours all differ, so SlotText can map each one back to its digit.
    return Colour{uint8_t(0x10 + digit * 0x18), 0xC0, 0x40};
}

// The thumbnail area, the chapter title area, the exit and side buttons, and the spot where the
// FRAME image lies.
const cRect kSample{420, 60, 260, 195};
const cRect kChapter{420, 270, 300, 24};
const cRect kExit{440, 540, 60, 30};
const cRect kSide{520, 540, 60, 30};
const cRect kFramePlace{780, 580, 10, 10};

cRect PageButton(int page)
{
    // Buttons sit 40 apart from x 400, so PAGE1 is at 400 and PAGE9 at 720.
    return cRect{400 + (page - 1) * 40, 480, 30, 30};
}

// The slot spots: F0..F9 down the left, Q0..Q2 below them, EX at the bottom.
cRect SlotRect(const std::string& spot)
{
    // The second character is the row number. For "EX" it is 'X', but the default case never uses
    // n.
    const int n = spot[1] - '0';
    switch (spot[0]) {
    // Numbered slots stand 36 apart, so F5 starts at y 20 + 180 = 200.
    case 'F': return cRect{60, 20 + n * 36, 280, 30};
    case 'Q': return cRect{60, 400 + n * 36, 280, 30};
    default: return cRect{60, 520, 280, 30};
    }
}

void SolidButton(gamebuilder::Layout& layout, const std::string& name, const cRect& r)
{
    // Mask, enable and focus pictures share one place. A button shows kButton normally and
    // kButtonFocus while it holds the focus.
    layout.Spot(name, "mask", r.x, r.y, Picture(r.w, r.h, kButton))
        .Spot(name, "enable", r.x, r.y, Picture(r.w, r.h, kButton))
        .Spot(name, "focus", r.x, r.y, Picture(r.w, r.h, kButtonFocus));
}

gamebuilder::Layout ScreenLayout(Colour base)
{
    gamebuilder::Layout layout;
    // A base fill, the cursor and frame images, and the SAMPLE and CHAPTER rectangles the screen
    // draws the thumbnail and title into.
    layout.Image("BASE", 0, 0, Picture(800, 600, base))
        .Image("CURSOR", 5, 5, Picture(280, 30, kCursor))
        .Image("FRAME", kFramePlace.x, kFramePlace.y, Picture(kFramePlace.w, kFramePlace.h, kFrame))
        .Rect("SAMPLE", kSample.x, kSample.y, kSample.w, kSample.h)
        .Rect("CHAPTER", kChapter.x, kChapter.y, kChapter.w, kChapter.h);
    // The slot spots are plain rectangles. What appears in them comes from the screen's own
    // drawing, which the tests read back.
    for (const char* spot : {"EX", "Q0", "Q1", "Q2", "F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"}) {
        const cRect r = SlotRect(spot);
        layout.Rect(spot, r.x, r.y, r.w, r.h);
    }
    SolidButton(layout, "EXIT", kExit);
    SolidButton(layout, "SIDE", kSide);
    // Nine page buttons, PAGE1 to PAGE9, each built like EXIT and SIDE.
    for (int page = 1; page <= 9; ++page) {
        SolidButton(layout, "PAGE" + std::to_string(page), PageButton(page));
    }
    return layout;
}

// The screen's files in a game of their own.
gamebuilder::Game ScreenGame()
{
    // The digit file holds images named "0" to "9" and "-", each a flat colour, so the screen's
    // text comes out as readable colour runs.
    gamebuilder::Layout digits;
    for (int d = 0; d <= 9; ++d) {
        digits.Image(std::to_string(d), 0, 0, Picture(kDigitW, kDigitH, DigitColour(d)));
    }
    digits.Image("-", 0, 0, Picture(kDigitW, kDigitH, kDash));
    gamebuilder::Game game;
    game.Image("sys_if_save.mng", ScreenLayout(kSaveBase));
    game.Image("sys_if_load.mng", ScreenLayout(kLoadBase));
    game.Image("sys_if_save_num.mng", digits);
    // The badge the screen places beside the latest slot.
    game.Image("sys_if_save_new.png", Picture(kBadgeW, kBadgeH, kBadge));
    return game;
}

// The separators by the gaps they leave between two digits, beyond the 3 pixels two digits
// always leave; the quick saves' text begins with two blanks and a dot.
std::string Separators(int32_t gap)
{
    // Consecutive digits give a gap of 0, and one blank's advance gives 15. The 51 is the lead of
    // a quick save's text before its first digit.
    static const std::map<int32_t, std::string> kGaps = {{0, ""},  {15, " "}, {21, "."},
                                                         {14, "/"}, {9, ":"},  {51, "  ."}};
    auto found = kGaps.find(gap);
    // An unknown gap shows up as "[n]", so a failing expectation names the width it found.
    return found != kGaps.end() ? found->second : StrFormat("[%d]", gap);
}

// What a slot's digits say on a page: each digit by its colour, "-" for the dash, "?" for a
// picture of no digit, and the separators by their gaps.
std::string SlotText(cImage& page, const std::string& spot)
{
    const cRect r = SlotRect(spot);
    // Only one row is read, 16 pixels below the slot's top.
    const int32_t y = r.y + 6 + kDigitH / 2;
    // The slot's background is taken near its corner. Any other colour on the row starts a glyph.
    const Colour base = ScreenPixel(page, r.x + 1, r.y + 1);
    std::string text;
    // The first glyph's gap is measured from 7 pixels into the slot, so a digit starting exactly
    // there adds no separator.
    int32_t gapFrom = r.x + 7;
    for (int32_t x = gapFrom; x < r.x + r.w;) {
        const Colour c = ScreenPixel(page, x, y);
        if (c == base) {
            ++x;
            continue;
        }
        text += Separators(x - gapFrom);
        char shown = '?';
        for (int d = 0; d <= 9; ++d) {
            // The last matching digit wins, and no match leaves '?'.
            shown = c == DigitColour(d) ? char('0' + d) : shown;
        }
        text += c == kDash ? '-' : shown;
        x += kDigitW;
        // The scan skips the glyph's 12 pixels, and the next gap is counted from 3 past its end. A
        // digit at the usual advance of 15 therefore gives a gap of 0.
        gapFrom = x + 15 - kDigitW;
    }
    return text;
}

// A slot header the kernel hands out.
struct Slot {
    // The title and date copied into cSaveInfo by GetSaveInfo.
    std::string title;
    std::string date;
};

// Stands in for the kernel while it lives: slot headers from its table, the latest slot as set,
// and every save and load written down. A save fills its slot and becomes the latest; a load of
// a filled slot succeeds and, as the kernel's does, disables input.
class SlotKernel final : public cKernel {
public:
    // The kernel installs itself for its own lifetime and removes itself on destruction. As a
    // fixture member it is in place before SetUp runs and stays until after TearDown.
    SlotKernel() { cKernel::InstallForTest(this); }
    ~SlotKernel() override { cKernel::InstallForTest(nullptr); }

    // Kernel calls the screen does not rely on answer "no", -1 or 0.
    bool Command(const char*, const char*) override { return false; }
    bool Message(const char*, const char*, const char*, bool) override { return false; }
    int Select(const std::vector<std::string>&, const char*) override { return -1; }
    bool SetValue(const char*, int) override { return false; }
    int Evaluate(const char*) override { return 0; }
    void MarkSeen(const char*) override {}

    // Every save fills its slot with the same header, which reads back as "09/08/07.06:05". Only a
    // slot of 0 or more becomes the latest, so a negative slot leaves the latest unchanged.
    bool Save(int slot) override
    {
        calls.push_back(StrFormat("save %d", slot));
        slots[slot] = Slot{"保存", "09/08/07.06:05"};
        latest = slot >= 0 ? slot : latest;
        return true;
    }
    // Loading succeeds only when the slot is in the table.
    bool Load(int slot) override
    {
        calls.push_back(StrFormat("load %d", slot));
        return Loaded(slots.count(slot) != 0);
    }
    // Export always succeeds and import always loads. Both record their path.
    bool SaveToFile(const char* path) override
    {
        calls.push_back(std::string("export ") + path);
        return true;
    }
    bool LoadFromFile(const char* path) override
    {
        calls.push_back(std::string("import ") + path);
        return Loaded(true);
    }
    // An empty slot has no header. A filled one also gets its thumbnail painted kThumbnail, three
    // bytes a pixel in blue, green, red order.
    bool GetSaveInfo(cSaveInfo& info, int slot) override
    {
        auto found = slots.find(slot);
        if (found == slots.end()) {
            return false;
        }
        info.title = found->second.title;
        info.date = found->second.date;
        uint8_t* p = info.thumbnail.GetPixels();
        for (int32_t i = 0; i < info.thumbnail.GetWidth() * info.thumbnail.GetHeight(); ++i, p += 3) {
            p[0] = kThumbnail.b, p[1] = kThumbnail.g, p[2] = kThumbnail.r;
        }
        return true;
    }
    // A quick save counts as present only when slot -1 is filled.
    bool HasQuickSave() override { return slots.count(-1) != 0; }
    // -1, the starting value, stands for no latest slot.
    int GetLatestSlot() override { return latest; }

    std::map<int, Slot> slots;
    int latest = -1;
    std::vector<std::string> calls;

private:
    // A successful load disables input, which is what lets a Run end without a cancel step.
    static bool Loaded(bool loaded)
    {
        if (loaded) {
            cEvents::Instance()->SetEnabled(false);
        }
        return loaded;
    }
};

// The screen over its own game, the system sounds written down.
class SaveScreenTest : public BoxTest {
protected:
    // The pointer starts on no spot, and the chapter is cleared, so the side button begins hidden
    // on the load screen.
    void SetUp() override
    {
        BoxTest::SetUp();
        UseGame(ScreenGame(), "savebox");
        MoveTo(kNowhere);
        cKernelSystem::Instance()->SetChapter("");
    }
    void TearDown() override
    {
        cKernelSystem::Instance()->SetChapter("");
        // Input is enabled again because a load leaves it disabled.
        events->SetEnabled(true);
        BoxTest::TearDown();
    }

    // Runs the screen; every step must be reached and the screen must leave by itself after the
    // last one.
    void Run(int mode, std::vector<Step> steps)
    {
        // Each paced presentation of the screen runs the next step. Afterwards, left() counts the
        // steps never reached and overrun counts presentations after the last step.
        PacedSteps frames(std::move(steps));
        EXPECT_TRUE(cSaveBox::Instance()->Run(mode));
        EXPECT_EQ(frames.left(), 0u) << "steps never reached";
        EXPECT_EQ(frames.overrun, 0) << "the screen was still running after the last step";
    }

    // Input for the next pass.
    void MoveTo(const cRect& r) { events->SetMousePos(r.x + r.w / 2, r.y + r.h / 2); }
    // The pointer is moved first, then a click is sent at the rectangle's centre through the
    // window's script input.
    void ClickOn(const cRect& r)
    {
        MoveTo(r);
        EXPECT_TRUE(platform::SendScriptClick(window, r.x + r.w / 2, r.y + r.h / 2, 0));
    }
    // A key press with no modifier keys held.
    void Press(const char* key) { EXPECT_TRUE(platform::SendScriptKey(window, key, false, false, false)) << key; }
    void Cancel() { Press("Escape"); }

    // Page is the work screen the page is built on, and Display the one shown. SlotText can read
    // either of them.
    static cScreen& Page() { return cScreen::WorkInstance(); }
    static cScreen& Display() { return cScreen::Instance(); }

    // Whether the badge stands beside the slot: its right edge at the slot's left edge.
    static bool BadgeBeside(const std::string& spot)
    {
        const cRect r = SlotRect(spot);
        // Top-left pixel at (x - 40, y) and bottom-right pixel at (x - 1, y + 19) must be badge,
        // while the pixel right of it at (x, y) and below it at (x - 1, y + 20) must not be. Only
        // a 40x20 badge ending at the slot's left edge passes.
        return ScreenPixel(Page(), r.x - kBadgeW, r.y) == kBadge && ScreenPixel(Page(), r.x - 1, r.y + kBadgeH - 1) == kBadge &&
               !(ScreenPixel(Page(), r.x, r.y) == kBadge) && !(ScreenPixel(Page(), r.x - 1, r.y + kBadgeH) == kBadge);
    }
    static std::vector<std::string> SlotsWithBadge()
    {
        std::vector<std::string> out;
        // Only the ten numbered slots are checked.
        for (int j = 0; j < 10; ++j) {
            const std::string spot = "F" + std::to_string(j);
            if (BadgeBeside(spot)) {
                out.push_back(spot);
            }
        }
        return out;
    }
    // Whether the display shows that colour at the rectangle's top-left corner.
    static bool Shows(const cRect& r, Colour colour) { return ScreenPixel(Display(), r.x + 1, r.y + 1) == colour; }

    // Records the numbers of the system sounds played, in order.
    SoundLog sound;
};

// Slot headers from the stand-in kernel's table.
class SaveBoxTest : public SaveScreenTest {
protected:
    SlotKernel kernel;
};

}  // namespace

TEST_F(SaveBoxTest, OpensOnThePageOfTheLatestSlotWithTheBadgeBesideIt)
{
    // The page starts at the latest slot rounded down to a ten, with the badge on its last digit:
    // 37 opens on 30 with F7. 100, 150 and -1 open on 0 with no badge.
    const struct {
        int latest;
        const char* firstSlot;
        std::vector<std::string> badges;
    } cases[] = {
        {37, "30.", {"F7"}}, {0, "00.", {"F0"}},  {-1, "00.", {}},       {99, "90.", {"F9"}},
        {150, "00.", {}},    {100, "00.", {}},    {10, "10.", {"F0"}},
    };
    for (const auto& c : cases) {
        kernel.latest = c.latest;
        // A cancel at the first presentation leaves the built page in the work screen for reading.
        Run(cSaveBox::kSave, {[&] { Cancel(); }});
        EXPECT_EQ(SlotText(Page(), "F0").substr(0, 3), c.firstSlot) << "latest " << c.latest;
        EXPECT_EQ(SlotsWithBadge(), c.badges) << "latest " << c.latest;
    }
}

TEST_F(SaveBoxTest, SlotsShowTheirNumbersAndDatesInDigitPictures)
{
    // Slot 5 and the quick saves -1 and -3 are filled. The expected text puts -1 in Q0 and -3 in
    // Q2, and shows the malformed date "0x/1" as "0-/1".
    kernel.slots[5] = Slot{"第五章", "05/12/31.23:59"};
    kernel.slots[-1] = Slot{"早", "06/01/02.03:04"};
    kernel.slots[-3] = Slot{"壊", "0x/1"};
    Run(cSaveBox::kLoad, {[&] { Cancel(); }});
    const std::pair<const char*, const char*> shown[] = {
        {"F5", "05.05/12/31.23:59"}, {"F6", "06.--/--/--.--:--"}, {"Q0", "  .06/01/02.03:04"},
        {"Q1", "  .--/--/--.--:--"}, {"Q2", "  .0-/1"},           {"EX", ""},
    };
    for (const auto& [spot, text] : shown) {
        EXPECT_EQ(SlotText(Page(), spot), text) << spot;
    }
}

// Clicking F0 saves slot 0 and rebuilds the page, so F0 now carries the new header and the badge.
// Clicking F2 saves over a filled slot, and the Q0 and Q1 clicks save nothing.
TEST_F(SaveBoxTest, SavingTakesEveryNumberedSlotButNoQuickSave)
{
    kernel.slots[2] = Slot{"二", "01/01/01.01:01"};
    kernel.slots[-1] = Slot{"早", "02/02/02.02:02"};
    Run(cSaveBox::kSave, {
                             [&] { ClickOn(SlotRect("F0")); },
                             [&] {
                                 EXPECT_EQ(SlotText(Page(), "F0"), "00.09/08/07.06:05") << "rebuilt after the save";
                                 EXPECT_EQ(SlotsWithBadge(), std::vector<std::string>{"F0"});
                                 ClickOn(SlotRect("F2"));
                             },
                             [&] { ClickOn(SlotRect("Q0")); },
                             [&] { ClickOn(SlotRect("Q1")); },
                             [&] { Cancel(); },
                         });
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"save 0", "save 2"}));
}

// Empty F0 and Q0 take nothing, so those runs need a cancel. F3 loads 3, and Q1 loads quick save
// -2, ending the run by itself. Either way the display ends black.
TEST_F(SaveBoxTest, LoadingTakesFilledSlotsAndQuickSavesAndEndsBlackOnceLoaded)
{
    const struct {
        const char* spot;
        const char* call;  // "" when the click takes nothing
    } cases[] = {{"F0", ""}, {"Q0", ""}, {"F3", "load 3"}, {"Q1", "load -2"}};
    kernel.slots[3] = Slot{"三", "03/03/03.03:03"};
    kernel.slots[-2] = Slot{"早", "04/04/04.04:04"};
    for (const auto& c : cases) {
        kernel.calls.clear();
        events->SetEnabled(true);
        // A click that loads ends the run by itself, so only the other clicks get a cancel step.
        std::vector<Step> steps = {[&] { ClickOn(SlotRect(c.spot)); }};
        if (!*c.call) {
            steps.push_back([&] { Cancel(); });
        }
        Run(cSaveBox::kLoad, steps);
        EXPECT_EQ(kernel.calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.spot;
        EXPECT_TRUE(Shows(SlotRect("F1"), kBlack)) << c.spot;
    }
}

TEST_F(SaveBoxTest, PointingAtAFilledSlotShowsItsThumbnailAndChapterTitle)
{
    kernel.slots[4] = Slot{"第四章", "04/04/04.04:04"};
    // The title has no fixed place, so the whole CHAPTER rectangle is searched for one pixel Near
    // kTitle.
    auto titleShown = [] {
        for (int32_t y = kChapter.y; y < kChapter.y + kChapter.h; ++y) {
            for (int32_t x = kChapter.x; x < kChapter.x + kChapter.w; ++x) {
                if (Near(ScreenPixel(Display(), x, y), kTitle)) {
                    return true;
                }
            }
        }
        return false;
    };
    // The pointer moves in one step and is checked at the next presentation, after the screen has
    // drawn it.
    Run(cSaveBox::kLoad, {
                             [&] { MoveTo(SlotRect("F4")); },
                             [&] {
                                 EXPECT_TRUE(Shows(SlotRect("F4"), kCursor)) << "the cursor over the slot";
                                 EXPECT_TRUE(Near(ScreenPixel(Display(), kSample.x, kSample.y), kThumbnail));
                                 EXPECT_TRUE(Near(ScreenPixel(Display(), kSample.x + kSample.w - 1, kSample.y + kSample.h - 1),
                                                  kThumbnail));
                                 EXPECT_TRUE(titleShown()) << "the chapter title";
                                 EXPECT_TRUE(Shows(kFramePlace, kFrame)) << "the frame over everything";
                                 MoveTo(SlotRect("F0"));
                             },
                             [&] {
                                 // On the load screen an empty slot gets no cursor, and the
                                 // thumbnail and title are cleared back to the base.
                                 EXPECT_FALSE(Shows(SlotRect("F0"), kCursor)) << "an empty slot cannot be loaded";
                                 EXPECT_TRUE(Shows(kSample, kLoadBase)) << Describe(ScreenPixel(Display(), kSample.x + 1, kSample.y + 1));
                                 EXPECT_FALSE(titleShown());
                                 Cancel();
                             },
                         });
}

TEST_F(SaveBoxTest, SideIsHiddenOnTheLoadScreenWhileNoChapterIsSet)
{
    Run(cSaveBox::kLoad, {
                             [&] {
                                 // With no chapter the side button is not drawn, and clicking its
                                 // place leaves the screen as it was.
                                 EXPECT_TRUE(Shows(kSide, kLoadBase)) << "hidden on the title screen";
                                 ClickOn(kSide);
                             },
                             [&] {
                                 EXPECT_TRUE(Shows(kExit, kButton)) << "still the load screen";
                                 EXPECT_TRUE(Shows(kSide, kLoadBase));
                                 // A chapter begins: the state broadcast offers saving.
                                 cKernelSystem::Instance()->SetChapter("第一章");
                                 MoveTo(kNowhere);
                             },
                             [&] {
                                 EXPECT_TRUE(Shows(kSide, kButton));
                                 Cancel();
                             },
                         });
}

TEST_F(SaveBoxTest, SideSwitchesBetweenSavingAndLoadingOnThePageOfTheLatestSlot)
{
    // With a chapter set the side button shows on the load screen. Latest 42 opens on page 40.
    cKernelSystem::Instance()->SetChapter("第一章");
    kernel.latest = 42;
    kernel.slots[42] = Slot{"四十二", "01/02/03.04:05"};
    Run(cSaveBox::kLoad, {
                             [&] {
                                 EXPECT_TRUE(Shows(kSide, kButton));
                                 ClickOn(PageButton(1));
                             },
                             [&] {
                                 EXPECT_EQ(SlotText(Page(), "F0").substr(0, 3), "00.");
                                 ClickOn(kSide);
                             },
                             [&] {
                                 // Pixel (399, 599) lies under the base fill alone, just left of
                                 // PAGE1, so it tells the save screen from the load screen.
                                 EXPECT_TRUE(ScreenPixel(Display(), 399, 599) == kSaveBase) << "the save screen";
                                 // Switching sides opens on the latest slot's page again, after
                                 // PAGE1 had moved away from it.
                                 EXPECT_EQ(SlotText(Page(), "F2"), "42.01/02/03.04:05");
                                 ClickOn(kSide);
                             },
                             [&] {
                                 EXPECT_TRUE(ScreenPixel(Display(), 399, 599) == kLoadBase) << "the load screen again";
                                 Cancel();
                             },
                         });
    // One sound each for PAGE1, the two side clicks and the cancel.
    EXPECT_EQ(sound.played, (std::vector<int>{14, 14, 14, 14}));
}

TEST_F(SaveBoxTest, PageButtonsShowTheirTenSlots)
{
    const struct {
        int button;
        const char* first;
        const char* last;
    } cases[] = {{3, "20.", "29."}, {1, "00.", "09."}, {9, "80.", "89."}};
    for (const auto& c : cases) {
        sound.played.clear();
        Run(cSaveBox::kSave, {
                                 [&] { ClickOn(PageButton(c.button)); },
                                 [&] { Cancel(); },
                             });
        EXPECT_EQ(SlotText(Page(), "F0").substr(0, 3), c.first) << "PAGE" << c.button;
        EXPECT_EQ(SlotText(Page(), "F9").substr(0, 3), c.last) << "PAGE" << c.button;
        // One sound for the page click and one for the cancel.
        EXPECT_EQ(sound.played, (std::vector<int>{14, 14})) << "PAGE" << c.button;
    }
}

TEST_F(SaveBoxTest, CancelLeavesWithTheButtonSoundAndABlackDisplay)
{
    Run(cSaveBox::kSave, {[&] { Cancel(); }});
    EXPECT_EQ(sound.played, std::vector<int>{14});
    // After a cancel the display is black at a slot, the exit button and the frame image.
    for (const cRect& r : {SlotRect("F0"), kExit, kFramePlace}) {
        EXPECT_TRUE(Shows(r, kBlack));
    }
}

TEST_F(SaveBoxTest, ExitLeavesWithTheButtonSoundAndThePageStillShown)
{
    // Leaving by EXIT keeps the page on the display, so its slots can still be read there.
    Run(cSaveBox::kSave, {[&] { ClickOn(kExit); }});
    EXPECT_EQ(sound.played, std::vector<int>{14});
    EXPECT_TRUE(Shows(kSample, kSaveBase));
    EXPECT_EQ(SlotText(Display(), "F1"), "01.--/--/--.--:--");
}

TEST_F(SaveBoxTest, ArrowKeysMoveTheFocusBetweenSlotsAndButtons)
{
    const struct {
        int mode;
        bool fromButton;  // the pointer on "EXIT", else on no spot
        const char* key;
        const char* focused;
    } cases[] = {
        {cSaveBox::kSave, false, "Left", "EXIT"},  {cSaveBox::kSave, false, "Right", "PAGE1"},
        {cSaveBox::kLoad, false, "Left", "PAGE1"}, {cSaveBox::kLoad, false, "Right", "EXIT"},
        {cSaveBox::kSave, true, "Right", "F0"},    {cSaveBox::kLoad, true, "Left", "F0"},
        {cSaveBox::kLoad, true, "Right", "Q0"},    {cSaveBox::kSave, true, "Left", "EXIT"},
        {cSaveBox::kSave, false, "Down", "EX"},    {cSaveBox::kLoad, false, "Up", "Q0"},
        {cSaveBox::kLoad, true, "Down", "PAGE1"},  {cSaveBox::kLoad, true, "Up", "PAGE9"},
    };
    // Slot 0 and quick save -1 are filled, so F0 and Q0 can take the focus on the load screen.
    kernel.slots[0] = Slot{"零", "01/01/01.01:01"};
    kernel.slots[-1] = Slot{"早", "01/01/01.01:01"};
    for (const auto& c : cases) {
        const std::string what = StrFormat("%s from %s: %s", c.key, c.fromButton ? "EXIT" : "nowhere", c.focused);
        const std::string focused = c.focused;
        // Two-letter names are slots and the rest are buttons. For "PAGEn" the page number is the
        // character at index 4.
        const bool slot = focused.size() == 2;
        const cRect r = !slot              ? (focused == "EXIT" ? kExit : PageButton(focused[4] - '0'))
                        : focused == "EX" ? SlotRect("EX")
                                          : SlotRect(focused);
        Run(c.mode, {
                        [&] {
                            MoveTo(c.fromButton ? kExit : kNowhere);
                            Press(c.key);
                        },
                        [&] {
                            // A focused slot shows the cursor image, and a focused button its
                            // focus picture.
                            EXPECT_TRUE(Shows(r, slot ? kCursor : kButtonFocus))
                                << what << ", " << Describe(ScreenPixel(Display(), r.x + 1, r.y + 1));
                            Cancel();
                        },
                    });
    }
}

TEST_F(SaveBoxTest, TheExtendedSlotExportsUnderTheChapterTitleInTheCurrentFolder)
{
    cKernelSystem::Instance()->SetChapter("第一章");
    // The first dialog answers with an empty path and the second is cancelled. Only the first
    // click exports, to "<current folder>\第一章.sav".
    platform::QueueFileDialogAnswer("");
    platform::QueueFileDialogCancel();
    Run(cSaveBox::kSave, {
                             [&] { ClickOn(SlotRect("EX")); },
                             [&] { ClickOn(SlotRect("EX")); },
                             [&] { Cancel(); },
                         });
    std::string here;
    // The expected path uses the engine's form of the current directory.
    ASSERT_TRUE(platform::ToEnginePath(std::filesystem::current_path().string(), here));
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"export " + here + "\\第一章.sav"});
}

TEST_F(SaveBoxTest, TheExtendedSlotImportsAnExistingFileAndEndsTheScreen)
{
    TempFolder folder;
    folder.WriteUtf8("exported.sav", "slot");
    // The first answer names a missing file and imports nothing. The second imports, and that load
    // ends the run without a cancel.
    platform::QueueFileDialogAnswer(folder.Engine("missing.sav"));
    platform::QueueFileDialogAnswer(folder.Engine("exported.sav"));
    Run(cSaveBox::kLoad, {
                             [&] { ClickOn(SlotRect("EX")); },
                             [&] { ClickOn(SlotRect("EX")); },
                         });
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"import " + folder.Engine("exported.sav")});
}

namespace {

// The game the real kernel saves: a chapter title and a value; and another it moves on to.
const char kMainScript[] = ".chapter 第一章\n?x = 5\n.chapter 第二章\n";
// A second game with its own chapters and value, so its state differs from the main game's.
const char kOtherScript[] = ".chapter 別\n?x = 9\n.chapter 別2\n";
// The main game as a load restores it: the script goes on from the line of its last command.
const char kMainRestored[] = "第一章|5|0|savebox_main.txt:0";

// Where a slot file's tree begins: after the signature, thumbnail, title and date.
size_t TreeOffset(const std::string& slotFile)
{
    // The title's length byte comes after the 8-byte signature and a 260x195 three-byte thumbnail.
    // The tree starts after that byte, the title and 1 + 14 more bytes: a 9-byte title gives
    // kTitleOffset + 25.
    constexpr size_t kTitleOffset = 8 + 260 * 195 * 3;
    return kTitleOffset + 1 + static_cast<uint8_t>(slotFile.at(kTitleOffset)) + 1 + 14;
}

std::string WithBE32(std::string bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Big-endian: i = 0 writes bits 24 to 31 and i = 3 bits 0 to 7.
        bytes.at(offset + i) = static_cast<char>(value >> (24 - 8 * i));
    }
    return bytes;
}

// The slot file with its tree changed by edit.
std::string EditedSlot(const std::string& slotFile, const std::function<void(cSave::cData& game)>& edit)
{
    // The file is read back into its header and tree, the game node is edited, and header and tree
    // are written again, so the file stays well formed apart from the edit.
    cStream in(const_cast<char*>(slotFile.data()), static_cast<uint32_t>(slotFile.size()));
    cSaveInfo info;
    cSave root;
    EXPECT_TRUE(ReadSlotFile(in, info, root));
    edit(*root.GetData().children.at(kSlotGameNode).Get());
    cStream out;
    EXPECT_TRUE(info.Write(out) && root.Save(out));
    std::string bytes(out.GetSize(), '\0');
    EXPECT_TRUE(out.Seek(cStream::kSeekStart, 0) && out.Read(bytes.data(), out.GetSize()));
    return bytes;
}

// The screen over the real kernel, its slot files in a folder of the test's own.
class SaveBoxFileTest : public SaveScreenTest {
protected:
    void SetUp() override
    {
        SaveScreenTest::SetUp();
        gamebuilder::Game game = ScreenGame();
        game.Script("savebox_main.txt", kMainScript);
        game.Script("savebox_other.txt", kOtherScript);
        // The config text is the built game's followed by a [UserFlags] section.
        TestGame::Get().LoadConfig(WriteBoxGame(game, "savebox-files") + "[UserFlags]\r\nL001 = x\r\n");
        // Slot files go to the "save" folder under the test's own folder.
        saves.emplace(folder.Engine("save"));
        cKernelSystem::Instance()->Reset("");
    }
    void TearDown() override
    {
        // The script is stopped before the save folder is released.
        cScript::Instance()->Stop();
        saves.reset();
        SaveScreenTest::TearDown();
    }

    void StartAndStep(int n, const char* file)
    {
        // The test fails if the script does not start or any of the n steps fails.
        ASSERT_TRUE(cScript::Instance()->Start(file));
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(cScript::Instance()->Step()) << "step " << i;
        }
    }

    // Chapter, value, backlog and the line the script goes on with.
    static std::string GameState()
    {
        int x = -1;
        cKernelSystem::Instance()->GetValue("x", x);
        cSave root;
        root.SerializeChild("Script", *cScript::Instance());
        const cSave::cData& at = *root.GetData().children.at("Script")->children.at("Data").Get();
        // Chapter, x, backlog count and "script:line", as in kMainRestored.
        return cKernelSystem::Instance()->GetChapter() + "|" + std::to_string(x) + "|" +
               std::to_string(cMsgLog::Instance()->Count()) + "|" + at.GetString("Name") + ":" +
               std::to_string(at.GetInt("Line"));
    }

    // Every file of a folder under the test's own by name, with its bytes.
    std::map<std::string, std::string> Files(const std::string& relative) const
    {
        std::map<std::string, std::string> files;
        std::error_code ignored;
        // Errors are ignored, so a folder that does not exist gives an empty map.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Utf8(relative), ignored)) {
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
        }
        return files;
    }

    // The next file dialog answered by an input script's line.
    void AnswerFileDialog(const std::string& relative)
    {
        // An input script line "file <path>" answers the next file dialog.
        ASSERT_TRUE(platform::StartInputScriptText(window, "file " + folder.Utf8(relative) + "\n"));
    }

    TempFolder folder;
    std::optional<TestSaveFolder> saves;
    FreshGameAfter freshGame;
};

}  // namespace

TEST_F(SaveBoxFileTest, AnExportedGameComesBackThroughTheInputScriptsFileAnswers)
{
    // Two steps into the main game bring it to its first chapter with x at 5.
    StartAndStep(2, "savebox_main.txt");
    std::filesystem::create_directories(folder.Utf8("out"));
    // A file already stands at the export path. Afterwards it must be the only file in the folder.
    folder.WriteUtf8("out/game.sav", "an older file of that name");
    AnswerFileDialog("out/game.sav");
    Run(cSaveBox::kSave, {
                             [&] { ClickOn(SlotRect("EX")); },
                             [&] { EXPECT_TRUE(Shows(kNowhere, Colour{255, 255, 255})) << "the white flash of a save"; },
                             [&] { Cancel(); },
                         });
    const auto out = Files("out");
    ASSERT_EQ(out.size(), 1u) << "nothing beside the exported file";
    // The export starts with the same 8-byte signature that the crafted "another signature" case
    // alters.
    EXPECT_EQ(out.begin()->second.substr(0, 8), "VeskVosk");
    // Exporting writes no numbered slot file.
    EXPECT_TRUE(Files("save").empty()) << "no slot written";

    // Moving to the other game first makes a successful load visible in GameState.
    StartAndStep(2, "savebox_other.txt");
    ASSERT_NE(GameState(), kMainRestored);
    sound.played.clear();
    AnswerFileDialog("out/game.sav");
    Run(cSaveBox::kLoad, {[&] { ClickOn(SlotRect("EX")); }});
    EXPECT_EQ(GameState(), kMainRestored);
    // A successful load disables input.
    EXPECT_FALSE(events->IsActive()) << "a loaded game ends every frame loop";
    EXPECT_EQ(sound.played, std::vector<int>{11});
    EXPECT_TRUE(Shows(SlotRect("F0"), kBlack));
}

TEST_F(SaveBoxFileTest, ACraftedFileIsRefusedWithTheGameAndEverySlotAsTheyWere)
{
    StartAndStep(2, "savebox_main.txt");
    {
        // Both saves run under a hand clock and write save003.sav and the quick save, the two
        // files compared below.
        platform::ManualClock clock;
        platform::SetClockHook(&clock);
        EXPECT_TRUE(cKernel::Instance()->Save(3));
        EXPECT_TRUE(cKernel::Instance()->Save(-1));
        platform::SetClockHook(nullptr);
    }
    const std::string good = folder.ReadUtf8("save/save003.sav");
    // The tree offset is found from the good file, so the BE32 edits land on its root counts.
    const size_t tree = TreeOffset(good);
    const size_t titleOffset = 8 + 260 * 195 * 3;
    std::string longerTitle = good;
    // The title's length byte is raised by 4, so the title claims more bytes than the file gives
    // it.
    longerTitle[titleOffset] = static_cast<char>(good[titleOffset] + 4);
    const std::pair<const char*, std::string> cases[] = {
        {"cut in the thumbnail", good.substr(0, 5000)},
        {"cut in the tree", good.substr(0, good.size() - 3)},
        {"a title longer than its bytes", longerTitle},
        // The root's count of values, of children, and its one child's length.
        {"a count beyond any tree", WithBE32(good, tree, 0xFFFFFFFF)},
        {"a child that is not there", WithBE32(good, tree + 8, 2)},
        {"a child longer than the file", WithBE32(good, tree + 8 + 4 + 1 + 8, 0x7FFFFFFF)},
        {"backlog entries that are not there",
         EditedSlot(good,
                    [](cSave::cData& game) {
                        cSave::cData log;
                        log.ints["Size"] = 4;
                        game.children.at(kSlotMsg)->children["Log"] = smart_ptr<cSave::cData>(new cSave::cData(log));
                    })},
        {"another signature", "VeskVosX" + good.substr(8)},
        {"foreign bytes", "PK\x03\x04" + std::string(good.size() - 4, '\x5A')},
    };
    StartAndStep(2, "savebox_other.txt");
    const std::string running = GameState();
    const auto slots = Files("save");
    ASSERT_EQ(slots.size(), 2u);
    // Every crafted file must be refused. The running game, input, every slot file's bytes and the
    // sounds stay as they were, and a cancel then ends the screen.
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        sound.played.clear();
        folder.WriteUtf8("crafted.sav", bytes);
        AnswerFileDialog("crafted.sav");
        Run(cSaveBox::kLoad, {
                                 [&] { ClickOn(SlotRect("EX")); },
                                 [&] { Cancel(); },
                             });
        EXPECT_EQ(GameState(), running);
        EXPECT_TRUE(events->IsActive());
        EXPECT_EQ(Files("save"), slots);
        EXPECT_EQ(sound.played, std::vector<int>{14}) << "only the cancel's sound";
    }
    // The file they were made from loads.
    folder.WriteUtf8("crafted.sav", good);
    AnswerFileDialog("crafted.sav");
    Run(cSaveBox::kLoad, {[&] { ClickOn(SlotRect("EX")); }});
    EXPECT_EQ(GameState(), kMainRestored);
}
