/*
 * These tests drive the controls on a scripted property sheet's pages through the dialog control
 * calls, and check their geometry, their state and the messages they send. OnFirstPage runs the
 * body inside the sheet's script, on page 0, after clearing the shared Log. Log records each
 * message the page receives, with its dialog, message, wparam and notification details. Changes
 * made by the program are expected to leave Log empty. Player actions such as clicks, moves,
 * choices, typing and toggles are expected to add one entry each, in the order they happen.
 */
#include "platform/dialog_fixture.h"
#include "platform/dialogs/dialog_builder.h"
#include "platform/dialogs/dialog_controls.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace dialog_fixture;

// Runs body on the first page of a sheet, then cancels it.
void OnFirstPage(const std::function<void(DialogId)>& body)
{
    // The body runs inside the sheet's script callback, so a failed ASSERT here or in the body
    // returns only from the lambda, not from the test.
    ScriptedSheet sheet([&](SheetId id) {
        DialogId page = GetSheetPage(id, 0);
        ASSERT_NE(page, 0u);
        // Messages sent while the page was built are dropped here, so every Log check in a test
        // counts only what its own body caused.
        Log().clear();
        body(page);
    });
    sheet.Run(0);
}

TEST(DialogControls, DialogUnitsFollowTheFontsAverageCharacterSize)
{
    const QFont font = DialogFont(Gothic(), 10);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(font.pixelSize(), 13);  // 10 points at 96 dots per inch
    // Both bounds keep the conversions below meaningful: with zero or tiny units, every expected
    // pixel value would collapse to 0 and the checks would pass for any layout.
    const DialogBaseUnits units = MeasureBaseUnits(font);
    ASSERT_GT(units.cx, 3);
    ASSERT_GT(units.cy, 10);
    OnFirstPage([&](DialogId page) {
        struct Case {
            int32_t id;
            int32_t x, y, width, height;  // dialog units, from the template
        };
        const Case cases[] = {
            {kLeftLabel, 10, 20, 40, 8}, {kButton, 10, 45, 30, 10}, {kSlider, 10, 60, 75, 15},
            {kListView, 160, 5, 90, 80}, {kSurface, 10, 100, 100, 20},
        };
        for (const Case& c : cases) {
            int32_t x = 0, y = 0, width = 0, height = 0;
            ASSERT_TRUE(GetDialogItemRect(page, c.id, x, y, width, height)) << c.id;
            // Horizontal dialog units become pixels as x * cx / 4, rounded to nearest by the +2.
            // With a hypothetical cx of 6, the slider's width of 75 gives (450 + 2) / 4 = 113.
            EXPECT_EQ(x, (c.x * units.cx + 2) / 4) << c.id;
            // Vertical units use cy / 8, with +4 rounding to nearest. With a hypothetical cy of
            // 16, y = 20 gives (320 + 4) / 8 = 40.
            EXPECT_EQ(y, (c.y * units.cy + 4) / 8) << c.id;
            EXPECT_EQ(width, (c.width * units.cx + 2) / 4) << c.id;
            EXPECT_EQ(height, (c.height * units.cy + 4) / 8) << c.id;
        }
        // A drop-down list's field is one line high; its rectangle's height is the open list's.
        int32_t x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(GetDialogItemRect(page, kList, x, y, width, height));
        // Only bounds are checked here: more than one line of text, but less than 60 vertical
        // dialog units.
        EXPECT_LT(height, 60 * units.cy / 8);
        EXPECT_GT(height, units.cy);
    });
}

// Each setter must report success and leave Log empty. The reads at the end show that the values
// were still stored.
TEST(DialogControls, ChangesTheProgramMakesSendNothing)
{
    OnFirstPage([](DialogId page) {
        EXPECT_TRUE(SetTrackbarRange(page, kSlider, 0, 4));
        EXPECT_TRUE(SetTrackbarPos(page, kSlider, 3));
        EXPECT_TRUE(CheckDialogButton(page, kCheck, true));
        EXPECT_TRUE(CheckDialogButton(page, kRadioA, true));
        EXPECT_GE(AddListString(page, kList, "one"), 0);
        EXPECT_GE(AddListString(page, kList, "two"), 0);
        EXPECT_TRUE(SetListSelection(page, kList, 1));
        // SelectListString returns the index it found; "one" was added first, so it returns 0.
        EXPECT_EQ(SelectListString(page, kList, "one"), 0);
        EXPECT_TRUE(SetDialogItemText(page, kEdit, "new"));
        EXPECT_TRUE(EnableListViewCheckBoxes(page, kListView));
        EXPECT_EQ(InsertListViewItem(page, kListView, "actor"), 0);
        EXPECT_TRUE(SetListViewStateImage(page, kListView, 0, 2));
        EXPECT_TRUE(Log().empty());
        EXPECT_EQ(GetTrackbarPos(page, kSlider), 3);
        EXPECT_TRUE(IsDialogButtonChecked(page, kCheck));
    });
}

TEST(DialogControls, PlayerActionsSendWhatTheirControlsSend)
{
    OnFirstPage([](DialogId page) {
        EnableListViewCheckBoxes(page, kListView);
        InsertListViewItem(page, kListView, "actor");
        AddListString(page, kList, "one");
        AddListString(page, kList, "two");
        SetTrackbarRange(page, kSlider, 0, 10);

        ASSERT_TRUE(ClickDialogItem(page, kButton));
        ASSERT_TRUE(ClickDialogItem(page, kCheck));
        ASSERT_TRUE(MoveTrackbar(page, kSlider, 7));
        ASSERT_TRUE(ChooseListItem(page, kList, 1));
        ASSERT_TRUE(TypeDialogItemText(page, kEdit, "x"));
        ASSERT_TRUE(ToggleListViewItem(page, kListView, 0));

        struct Expected {
            uint32_t message;
            WParam wparam;
        };
        // For WM_COMMAND, wparam carries the control id in its low 16 bits and the notification
        // code in its high 16 bits. For the trackbar's WM_HSCROLL, the low word is the scroll code
        // and the high word is the new position, 7.
        const Expected expected[] = {
            {kWmCommand, kButton | WParam{kBnClicked} << 16},
            {kWmCommand, kCheck | WParam{kBnClicked} << 16},
            {kWmHScroll, kTbThumbPosition | WParam{7} << 16},
            {kWmCommand, kList | WParam{kCbnSelChange} << 16},
            {kWmCommand, kEdit | WParam{kEnChange} << 16},
            {kWmNotify, kListView},
        };
        ASSERT_EQ(Log().size(), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(Log()[i].dialog, page) << i;
            EXPECT_EQ(Log()[i].message, expected[i].message) << i;
            EXPECT_EQ(Log()[i].wparam, expected[i].wparam) << i;
        }
        // The list view's entry is last. Its old and new states hold the state image index shifted
        // by kStateImageShift: enabling check boxes set 1, and the toggle moved it to 2.
        const Received& change = Log().back();
        EXPECT_EQ(change.code, kLvnItemChanged);
        EXPECT_EQ(change.item, 0);
        EXPECT_EQ(change.oldState, 1u << kStateImageShift);
        EXPECT_EQ(change.newState, 2u << kStateImageShift);
        EXPECT_TRUE(IsDialogButtonChecked(page, kCheck));
        EXPECT_EQ(GetTrackbarPos(page, kSlider), 7);
        EXPECT_EQ(GetListSelection(page, kList), 1);
        EXPECT_EQ(GetListViewStateImage(page, kListView, 0), 2u);
    });
}

TEST(DialogControls, RadioButtonsOfAPageAreOneGroup)
{
    OnFirstPage([](DialogId page) {
        // Selecting B must clear A, even though no group was declared; all radio buttons of a page
        // act as one group.
        ClickDialogItem(page, kRadioA);
        ClickDialogItem(page, kRadioB);
        EXPECT_FALSE(IsDialogButtonChecked(page, kRadioA));
        EXPECT_TRUE(IsDialogButtonChecked(page, kRadioB));
    });
}

TEST(DialogControls, DropDownListFindsTheFirstItemBeginningWithTheText)
{
    OnFirstPage([](DialogId page) {
        // A fresh drop-down list has no selection, shown as -1. Its field text stays empty until
        // an item is selected.
        EXPECT_EQ(GetListSelection(page, kList), -1);
        EXPECT_EQ(AddListString(page, kList, "Alpha"), 0);
        EXPECT_EQ(AddListString(page, kList, "beta"), 1);
        EXPECT_EQ(AddListString(page, kList, Sjis("ベータ")), 2);
        EXPECT_EQ(GetListSelection(page, kList), -1);  // adding selects nothing
        EXPECT_EQ(GetListCount(page, kList), 3);
        std::string text;
        EXPECT_TRUE(GetDialogItemText(page, kList, text));
        EXPECT_EQ(text, "");

        struct Case {
            const char* find;
            int32_t found;
            int32_t selected;
        };
        // The search is a case-insensitive prefix match on the text. "BE" finds "beta" and "alpha"
        // finds "Alpha". "Alphabet" is longer than any item, so it returns -1 and keeps the last
        // selection. The empty string matches item 0.
        const Case cases[] = {
            {"BE", 1, 1}, {"alpha", 0, 0}, {"Alphabet", -1, 0}, {Sjis("ベ"), 2, 2}, {"gamma", -1, 2}, {"", 0, 0},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(SelectListString(page, kList, c.find), c.found) << c.find;
            EXPECT_EQ(GetListSelection(page, kList), c.selected) << c.find;
        }
        SetListSelection(page, kList, 2);
        EXPECT_TRUE(GetDialogItemText(page, kList, text));
        EXPECT_EQ(text, Sjis("ベータ"));

        // Item data starts at 0. Reading index 3, past the three items, gives -1. Setting at index
        // -1 fails.
        EXPECT_EQ(GetListItemData(page, kList, 1), 0);
        EXPECT_TRUE(SetListItemData(page, kList, 1, 25));
        EXPECT_EQ(GetListItemData(page, kList, 1), 25);
        EXPECT_EQ(GetListItemData(page, kList, 3), -1);
        EXPECT_FALSE(SetListItemData(page, kList, -1, 4));
        // Passing -1 clears the selection and reports success.
        EXPECT_TRUE(SetListSelection(page, kList, -1));
        EXPECT_EQ(GetListSelection(page, kList), -1);
        EXPECT_TRUE(Log().empty());
    });
}

TEST(DialogControls, ListViewKeepsAnyStateImageAndTogglesBetweenOnAndOff)
{
    OnFirstPage([](DialogId page) {
        EXPECT_EQ(InsertListViewItem(page, kListView, "before"), 0);
        EXPECT_EQ(GetListViewStateImage(page, kListView, 0), 0u);
        // Check boxes are off until enabled. Enabling them also gives items inserted earlier state
        // image 1, and items inserted later start at 1 too.
        EXPECT_FALSE(ToggleListViewItem(page, kListView, 0));  // no check box yet
        ASSERT_TRUE(EnableListViewCheckBoxes(page, kListView));
        EXPECT_EQ(GetListViewStateImage(page, kListView, 0), 1u);
        EXPECT_EQ(InsertListViewItem(page, kListView, "after"), 1);
        EXPECT_EQ(GetListViewStateImage(page, kListView, 1), 1u);
        EXPECT_EQ(GetListViewCount(page, kListView), 2);

        ASSERT_TRUE(SetListViewStateImage(page, kListView, 1, 3));
        EXPECT_EQ(GetListViewStateImage(page, kListView, 1), 3u);
        // The set call refuses 16 but keeps 3. It also refuses index 2, since only items 0 and 1
        // exist.
        EXPECT_FALSE(SetListViewStateImage(page, kListView, 1, 16));
        EXPECT_FALSE(SetListViewStateImage(page, kListView, 2, 1));
        ASSERT_TRUE(ToggleListViewItem(page, kListView, 1));  // an empty box turns on
        EXPECT_EQ(GetListViewStateImage(page, kListView, 1), 2u);
        ASSERT_TRUE(ToggleListViewItem(page, kListView, 1));
        EXPECT_EQ(GetListViewStateImage(page, kListView, 1), 1u);
        // Only the two toggles are logged, as 3 to 2 and then 2 to 1. SetListViewStateImage sends
        // nothing.
        ASSERT_EQ(Log().size(), 2u);
        EXPECT_EQ(Log()[0].oldState, 3u << kStateImageShift);
        EXPECT_EQ(Log()[0].newState, 2u << kStateImageShift);
        EXPECT_EQ(Log()[1].oldState, 2u << kStateImageShift);
        EXPECT_EQ(Log()[1].newState, 1u << kStateImageShift);
    });
}

TEST(DialogControls, JapaneseTextsComeBackAsTheyWentIn)
{
    OnFirstPage([](DialogId page) {
        std::string text;
        ASSERT_TRUE(GetDialogItemText(page, kRightLabel, text));
        EXPECT_EQ(text, Sjis("右寄せ:"));
        ASSERT_TRUE(GetDialogItemText(page, kCheck, text));
        EXPECT_EQ(text, Sjis("太字"));
        // The text mixes full-width and half-width characters, and must come back unchanged from a
        // label, a button and an edit field.
        const char* value = Sjis("瞬時 ＜テスト＆表示＞");
        for (int32_t id : {kLeftLabel, kButton, kEdit}) {
            ASSERT_TRUE(SetDialogItemText(page, id, value)) << id;
            ASSERT_TRUE(GetDialogItemText(page, id, text)) << id;
            EXPECT_EQ(text, value) << id;
        }
        // Markup is shown as it stands, never interpreted.
        ASSERT_TRUE(SetDialogItemText(page, kLeftLabel, "<b>x</b>"));
        ASSERT_TRUE(GetDialogItemText(page, kLeftLabel, text));
        EXPECT_EQ(text, "<b>x</b>");
    });
}

TEST(DialogControls, DisabledControlsAreGreyAndTakeNoClicks)
{
    OnFirstPage([](DialogId page) {
        // The grey label starts disabled by its template, while the button starts enabled.
        EXPECT_FALSE(IsDialogItemEnabled(page, kGreyLabel));
        EXPECT_TRUE(IsDialogItemEnabled(page, kButton));
        ASSERT_TRUE(EnableDialogItem(page, kGreyLabel, true));
        EXPECT_TRUE(IsDialogItemEnabled(page, kGreyLabel));
        ASSERT_TRUE(EnableDialogItem(page, kButton, false));
        // A disabled button refuses the click and nothing is logged.
        EXPECT_FALSE(ClickDialogItem(page, kButton));
        EXPECT_TRUE(Log().empty());
    });
}

TEST(DialogControls, MissingControlsAndOtherKindsAnswerNothing)
{
    OnFirstPage([](DialogId page) {
        const int32_t missing = 999;
        std::string text = "left over";
        EXPECT_FALSE(HasDialogItem(page, missing));
        // On failure the text output is cleared to empty, not left with its earlier content.
        EXPECT_FALSE(GetDialogItemText(page, missing, text));
        EXPECT_EQ(text, "");
        EXPECT_FALSE(SetDialogItemText(page, missing, "x"));
        EXPECT_FALSE(EnableDialogItem(page, missing, true));
        // Calls aimed at a control of the wrong kind fail in the same way as calls aimed at a
        // missing id.
        EXPECT_FALSE(CheckDialogButton(page, kButton, true));  // a push button has no check
        EXPECT_FALSE(SetTrackbarPos(page, kLeftLabel, 1));
        EXPECT_EQ(GetTrackbarPos(page, missing), 0);
        EXPECT_EQ(AddListString(page, kListView, "x"), -1);
        EXPECT_EQ(GetListSelection(page, missing), -1);
        EXPECT_EQ(InsertListViewItem(page, kList, "x"), -1);
        EXPECT_FALSE(EnableListViewCheckBoxes(page, missing));
        int32_t width = 0, height = 0;
        // Of the controls queried in these tests, only the surface reports a size; the push button
        // does not.
        EXPECT_FALSE(GetDialogItemSize(page, kButton, width, height));
        EXPECT_FALSE(ClickDialogItem(page, kSlider));
        // Dialog 0 has no controls.
        EXPECT_FALSE(HasDialogItem(0, kButton));
        EXPECT_TRUE(Log().empty());
    });
}

TEST(DialogControls, SurfaceShowsPixelsPaintedIntoItClipped)
{
    OnFirstPage([](DialogId page) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetDialogItemSize(page, kSurface, width, height));
        ASSERT_GT(width, 4);
        ASSERT_GT(height, 4);
        // 3 x 2 pixels with a padded stride, painted one pixel above and left of the corner.
        const uint8_t pixels[2][12] = {
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE},
            {10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE},
        };
        // Pixels are 3 bytes each. Painting at (-1, -1) clips the source's first row and first
        // column. Source row 1, pixels 1 and 2 (bytes 13 to 18), land at surface pixels 0 and 1 of
        // row 0. The surface's third pixel stays 0.
        ASSERT_TRUE(PaintDialogItem(page, kSurface, -1, -1, &pixels[0][0], 3, 2, 12));
        Frame frame;
        ASSERT_TRUE(GetDialogItemPicture(page, kSurface, frame));
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        const uint8_t expected[] = {13, 14, 15, 16, 17, 18, 0, 0, 0};
        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(frame.pixels[i], expected[i]) << "byte " << i;
        }
        // Byte width * 3 is the first pixel of the surface's second row. Clipping left it
        // unpainted.
        EXPECT_EQ(frame.pixels[static_cast<size_t>(width) * 3], 0);  // second row untouched
        // Five pixels need 15 bytes per row, which is more than the 12-byte stride, so the paint
        // is refused.
        EXPECT_FALSE(PaintDialogItem(page, kSurface, 0, 0, &pixels[0][0], 5, 2, 12));  // stride too short
    });
}

TEST(DialogControls, ControlsOfAPageBuiltAfterTheSheetIsShownAreShown)
{
    ScriptedSheet sheet([](SheetId id) {
        // Page 2 is first shown only now, after the sheet is visible. Its controls must still be
        // made visible.
        ASSERT_TRUE(SelectSheetPage(id, 2));
        DialogControlRecord* button = FindDialogControl(GetSheetPage(id, 2), kButton);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->widget->isVisible());
    });
    sheet.Run(0);
}

TEST(DialogControls, LabelTooShortForItsTextShowsItSmallerInsteadOfCuttingIt)
{
    OnFirstPage([](DialogId page) {
        QWidget* label = FindDialogControl(page, kLeftLabel)->widget;
        const int32_t normal = label->font().pixelSize();
        EXPECT_EQ(normal, 13);
        const QString text = QStringLiteral("GStreamer 1.22");
        ASSERT_TRUE(SetDialogItemText(page, kLeftLabel, "GStreamer 1.22"));
        // Text that does not fit is drawn in a smaller pixel size, not cut off.
        EXPECT_LT(label->font().pixelSize(), normal);
        // The word-wrapped bounding rectangle in the reduced font must lie within the label's own
        // width and height.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
        // Short text brings the label back to its normal 13-pixel font.
        ASSERT_TRUE(SetDialogItemText(page, kLeftLabel, "3"));
        EXPECT_EQ(label->font().pixelSize(), normal);
    });
}

}  // namespace
