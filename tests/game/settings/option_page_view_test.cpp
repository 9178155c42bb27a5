/*
 * Tests the view page: trackbars, lists and check boxes that show gOption, a preview copy
 * gOptionPreview that follows the controls at once, storing on confirm, the font face list, and a
 * sample picture typed out on the sheet's timers. Shown and ExpectShown describe and check one
 * control by kind. Each test case resets gOption, and the one setting kept in cOption::Impl,
 * before opening the page. The timing test swaps in a manual clock so that the timers fire only
 * when it is advanced.
 */
#include "game/settings/option_page_view.h"

#include "platform/media/clock.h"
#include "platform/text/font_service.h"
#include "platform/windows/thread_timer.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace settings_fixture;

using enum cOptionPageView::Control;

// What one control shows.
struct Shown {
    // value is read for Position and Selection and, when nonzero, means checked for Checked; text
    // is read only for Text.
    int32_t id;
    enum { Position, Text, Selection, Checked } kind;
    int32_t value = 0;
    const char* text = nullptr;
};

void ExpectShown(platform::DialogId page, const Shown& shown)
{
    switch (shown.kind) {
    case Shown::Position:
        EXPECT_EQ(platform::GetTrackbarPos(page, shown.id), shown.value) << shown.id;
        break;
    case Shown::Text: {
        std::string text;
        platform::GetDialogItemText(page, shown.id, text);
        EXPECT_EQ(text, shown.text) << shown.id;
        break;
    }
    case Shown::Selection:
        EXPECT_EQ(platform::GetListSelection(page, shown.id), shown.value) << shown.id;
        break;
    case Shown::Checked:
        EXPECT_EQ(platform::IsDialogButtonChecked(page, shown.id), shown.value != 0) << shown.id;
        break;
    }
}

using ViewPage = SettingsDialogTest;

// Trackbar positions show as labels: a speed at position p reads p + 1, so 2 reads "3" and 0 reads
// "1", and 4 reads a fixed word. Character wait is in hundredths of a second without a leading
// zero: 15 reads ".15", and 5 reads ".05". Page wait is in tenths: 25 reads "2.5", and 7 reads
// "0.7". A wait of 0 reads a fixed word. Decoration shows 2 with an outline, 1 with a shadow only
// and 0 with neither. Effects show 2 by default, 1 for EasyEffect and 0 for NoEffect.
TEST_F(ViewPage, ControlsShowTheSettings)
{
    struct Case {
        const char* name;
        std::function<void(cOption&)> set;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"defaults", [](cOption&) {},
         {{kUnreadSpeed, Shown::Position, 2}, {kReadSpeed, Shown::Position, 2}, {kCharWait, Shown::Position, 15},
          {kPageWait, Shown::Position, 25}, {kUnreadSpeedLabel, Shown::Text, 0, "3"}, {kReadSpeedLabel, Shown::Text, 0, "3"},
          {kCharWaitLabel, Shown::Text, 0, ".15秒"}, {kPageWaitLabel, Shown::Text, 0, "2.5秒"},
          {kFontList, Shown::Text, 0, "ＭＳ ゴシック"}, {kDecoration, Shown::Selection, 2}, {kBold, Shown::Checked, 0},
          {kScreenMode, Shown::Selection, 0}, {kEffects, Shown::Selection, 2}, {1041, Shown::Checked, 0},
          {1042, Shown::Checked, 0}, {1043, Shown::Checked, 0}, {1044, Shown::Checked, 1},
          {1045, Shown::Checked, 0}, {1046, Shown::Checked, 0}}},
        {"edges",
         [](cOption& o) {
             o.SpeedNoReaded = 4;
             o.SpeedReaded = 0;
             o.WaitByChar = 0;
             o.WaitByPage = 0;
             o.FontOutline = 0;
             o.FontShadow = 1;
             o.NoEffect = 1;
             o.NoPopupHelp = o.HideCursor = o.AutoCursor = o.KeepSkip = o.SkipMovie = 1;
             o.SafeSkip = 0;
             o.SetFont("ＭＳ 明朝", true);
             // ScreenMode lives in Impl, which gOption = cOption() does not reset, so it is put
             // back to 0 after each case.
             cOption::Impl().ScreenMode = 1;
         },
         {{kUnreadSpeedLabel, Shown::Text, 0, "瞬時"}, {kReadSpeedLabel, Shown::Text, 0, "1"},
          {kCharWaitLabel, Shown::Text, 0, "無し"}, {kPageWaitLabel, Shown::Text, 0, "無し"},
          {kFontList, Shown::Text, 0, "ＭＳ 明朝"}, {kDecoration, Shown::Selection, 1}, {kBold, Shown::Checked, 1},
          {kScreenMode, Shown::Selection, 1}, {kEffects, Shown::Selection, 0}, {1041, Shown::Checked, 1},
          {1042, Shown::Checked, 1}, {1043, Shown::Checked, 1}, {1044, Shown::Checked, 0},
          {1045, Shown::Checked, 1}, {1046, Shown::Checked, 1}}},
        {"plain text, script effects only",
         [](cOption& o) {
             o.FontOutline = 0;
             o.FontShadow = 0;
             o.EasyEffect = 1;
             o.WaitByChar = 5;
             o.WaitByPage = 7;
         },
         {{kDecoration, Shown::Selection, 0}, {kEffects, Shown::Selection, 1},
          {kCharWaitLabel, Shown::Text, 0, ".05秒"}, {kPageWaitLabel, Shown::Text, 0, "0.7秒"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gOption = cOption();
        // Every case starts from the same face, whatever an earlier case or test stored.
        gOption.SetFont("ＭＳ ゴシック", false);
        c.set(gOption);
        OnPage(kViewPage, false, [&](platform::DialogId page) {
            for (const Shown& shown : c.shown) {
                ExpectShown(page, shown);
            }
        });
        cOption::Impl().ScreenMode = 0;
    }
}

TEST_F(ViewPage, ConfirmedControlsSetTheirSettings)
{
    struct Case {
        const char* name;
        std::function<void(platform::DialogId)> act;
        std::function<void(cOption&)> expect;
    };
    // Each helper returns a closure. An ASSERT failing inside it leaves only that closure, not the
    // test.
    auto move = [](int32_t id, int32_t position) {
        return [=](platform::DialogId page) { ASSERT_TRUE(platform::MoveTrackbar(page, id, position)); };
    };
    auto choose = [](int32_t id, int32_t index) {
        return [=](platform::DialogId page) { ASSERT_TRUE(platform::ChooseListItem(page, id, index)); };
    };
    auto click = [](int32_t id) {
        return [=](platform::DialogId page) { ASSERT_TRUE(platform::ClickDialogItem(page, id)); };
    };
    // Default checks invert some flags: 1044 starts checked, so clicking it clears SafeSkip to 0.
    // Choosing shadow clears FontOutline and sets FontShadow.
    const Case cases[] = {
        {"unread speed", move(kUnreadSpeed, 0), [](cOption& o) { o.SpeedNoReaded = 0; }},
        {"read speed", move(kReadSpeed, 4), [](cOption& o) { o.SpeedReaded = 4; }},
        {"wait per character", move(kCharWait, 30), [](cOption& o) { o.WaitByChar = 30; }},
        {"wait per page", move(kPageWait, 1), [](cOption& o) { o.WaitByPage = 1; }},
        {"no decoration", choose(kDecoration, 0), [](cOption& o) { o.FontOutline = 0; }},
        {"shadow", choose(kDecoration, 1), [](cOption& o) { o.FontOutline = 0, o.FontShadow = 1; }},
        {"no effects", choose(kEffects, 0), [](cOption& o) { o.NoEffect = 1; }},
        {"script effects only", choose(kEffects, 1), [](cOption& o) { o.EasyEffect = 1; }},
        {"no pop-up help", click(1041), [](cOption& o) { o.NoPopupHelp = 1; }},
        {"hide pointer", click(1042), [](cOption& o) { o.HideCursor = 1; }},
        {"pointer moves", click(1043), [](cOption& o) { o.AutoCursor = 1; }},
        {"skip goes on over unread text", click(1044), [](cOption& o) { o.SafeSkip = 0; }},
        {"skip survives choices", click(1045), [](cOption& o) { o.KeepSkip = 1; }},
        {"no movies", click(1046), [](cOption& o) { o.SkipMovie = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gOption = cOption();
        cOption expected;
        c.expect(expected);
        OnPage(kViewPage, true, c.act);
        EXPECT_EQ(Fields(gOption), Fields(expected));
        // No case touches the font list or the bold box, so the stored face and weight must come
        // out unchanged.
        EXPECT_EQ(gOption.GetFontName(), "ＭＳ ゴシック");
        EXPECT_FALSE(gOption.GetFontBold());
    }
}

TEST_F(ViewPage, FontListOffersTheInstalledJapaneseFacesAndTheChosenOneIsApplied)
{
    std::string second;
    OnPage(kViewPage, true, [&](platform::DialogId page) {
        const std::vector<std::string> families = platform::ListFontFamilies();
        // The test needs at least two faces so that index 1 is a different choice from the first.
        ASSERT_GE(families.size(), 2u);
        EXPECT_EQ(platform::GetListCount(page, kFontList), static_cast<int32_t>(families.size()));
        second = families[1];
        ASSERT_TRUE(platform::ChooseListItem(page, kFontList, 1));
        ASSERT_TRUE(platform::ClickDialogItem(page, kBold));
    });
    EXPECT_EQ(gOption.GetFontName(), second);
    EXPECT_TRUE(gOption.GetFontBold());
}

// A stored face missing from the list selects item 0, and confirming then stores that first face.
TEST_F(ViewPage, StoredFaceMissingFromTheListSelectsAndStoresTheFirstFace)
{
    gOption.SetFont("No Such Face", false);
    OnPage(kViewPage, true, [](platform::DialogId page) { EXPECT_EQ(platform::GetListSelection(page, kFontList), 0); });
    EXPECT_EQ(gOption.GetFontName(), platform::ListFontFamilies().front());
}

// The controls drive gOptionPreview and the labels at once, while gOption keeps its values until
// the sheet is confirmed. For example, page wait 50 reads "5.0".
TEST_F(ViewPage, MovingControlsPreviewsWithoutChangingTheSettings)
{
    OnPage(kViewPage, false, [](platform::DialogId page) {
        EXPECT_EQ(gOptionPreview.SpeedNoReaded, 2u);
        platform::MoveTrackbar(page, kUnreadSpeed, 4);
        EXPECT_EQ(gOptionPreview.SpeedNoReaded, 4u);
        std::string text;
        platform::GetDialogItemText(page, kUnreadSpeedLabel, text);
        EXPECT_EQ(text, "瞬時");
        platform::MoveTrackbar(page, kPageWait, 50);
        platform::GetDialogItemText(page, kPageWaitLabel, text);
        EXPECT_EQ(text, "5.0秒");
        platform::ChooseListItem(page, kDecoration, 1);
        EXPECT_EQ(gOptionPreview.FontShadow, 1);
        EXPECT_EQ(gOptionPreview.FontOutline, 0);
        EXPECT_TRUE(platform::IsPageChanged(page));
        EXPECT_EQ(gOption.SpeedNoReaded, 2u);
        EXPECT_EQ(gOption.FontOutline, 1);
    });
}

// Pixels of one strip of the sample brighter than its grey.
int InkedPixels(const platform::Frame& frame, int32_t top, int32_t rows)
{
    // Pixels are three bytes each, and only the first byte of each is compared against 64, the
    // background value also checked at frame.pixels[0].
    int inked = 0;
    for (int32_t y = top; y < top + rows; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            inked += frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 3] > 64 ? 1 : 0;
        }
    }
    return inked;
}

TEST_F(ViewPage, SampleTypesAtTheChosenSpeedsOnTheSheetsTimers)
{
    platform::ManualClock clock(50000);
    platform::SetClockHook(&clock);
    OnPage(kViewPage, false, [&](platform::DialogId page) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(platform::GetDialogItemSize(page, kSample, width, height));
        // The sample's top half shows the unread line and its bottom half the read line.
        const int32_t strip = height / 2;
        platform::MoveTrackbar(page, kUnreadSpeed, 4);  // instant
        platform::MoveTrackbar(page, kReadSpeed, 0);    // slowest

        // From here the clock drives the sheet's timers; at 471 ms the typing delay has not yet
        // passed.
        clock.Advance(471);
        platform::RunDueTimers();
        platform::Frame frame;
        ASSERT_TRUE(platform::GetDialogItemPicture(page, kSample, frame));
        EXPECT_EQ(InkedPixels(frame, 0, 2 * strip), 0);  // typing waits half a second
        EXPECT_EQ(frame.pixels[0], 64);

        clock.Advance(29);
        platform::RunDueTimers();  // not 30 ms since the last step
        clock.Advance(1);
        platform::RunDueTimers();  // 501 ms
        ASSERT_TRUE(platform::GetDialogItemPicture(page, kSample, frame));
        const int whole = InkedPixels(frame, 0, strip);
        EXPECT_GT(whole, 200);                           // the whole unread line at once
        EXPECT_EQ(InkedPixels(frame, strip, strip), 0);  // 1 ms at the slowest speed types nothing

        clock.Advance(429);  // 930 ms: 430 ms of typing reach weight 21, six characters of 4
        platform::RunDueTimers();
        ASSERT_TRUE(platform::GetDialogItemPicture(page, kSample, frame));
        const int started = InkedPixels(frame, strip, strip);
        EXPECT_GT(started, 0);
        // The slowest read line has only started, so it has fewer than half as many lit pixels as
        // the whole unread line.
        EXPECT_LT(started, whole / 2);

        clock.Advance(2070);  // 3000 ms: the sample starts over
        platform::RunDueTimers();
        clock.Advance(30);
        platform::RunDueTimers();
        ASSERT_TRUE(platform::GetDialogItemPicture(page, kSample, frame));
        // At 3030 ms the restarted sample is still in its opening delay, so both lines are blank
        // again.
        EXPECT_EQ(InkedPixels(frame, 0, 2 * strip), 0);
    });
    // Unhooked outside the lambda, so it runs even when an ASSERT stops the script early, and
    // before clock goes out of scope.
    platform::SetClockHook(nullptr);
}

}  // namespace
