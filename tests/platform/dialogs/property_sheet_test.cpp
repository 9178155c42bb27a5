/*
 * Runs ScriptedSheet property sheets whose script gets the sheet id while the sheet is shown, and
 * checks how pages are built, notified and torn down through the dialog_fixture message Log. A
 * page is built when first shown, and only built pages hear Apply on OK or Reset on Cancel. Run's
 * argument is the start page; its result is 1 after OK, 0 after Cancel or a script that presses
 * nothing, and -1 when there are no pages. Tests clear Log before pressing a button, so only that
 * button's notifications are counted.
 */
#include "platform/dialog_fixture.h"
#include "platform/dialogs/dialog_builder.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/property_sheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace dialog_fixture;

// Keeps the messages one dialog received, in the order the shared Log recorded them.
std::vector<uint32_t> MessagesOf(DialogId dialog)
{
    std::vector<uint32_t> messages;
    for (const Received& r : Log()) {
        if (r.dialog == dialog) {
            messages.push_back(r.message);
        }
    }
    return messages;
}

TEST(PropertySheet, StartPageIsBuiltFirstAndOthersWhenFirstShown)
{
    // A zero entry means that page has not been built yet.
    DialogId pages[3] = {};
    ScriptedSheet sheet([&](SheetId id) {
        EXPECT_EQ(GetSheetCurrentPage(id), 1);
        // Pages are built lazily, so page 0 has no dialog until it is selected.
        EXPECT_EQ(GetSheetPage(id, 0), 0u);
        pages[1] = GetSheetPage(id, 1);
        ASSERT_NE(pages[1], 0u);
        // The start page has had only its init so far.
        EXPECT_EQ(MessagesOf(pages[1]), std::vector<uint32_t>{kWmInitDialog});
        ASSERT_TRUE(SelectSheetPage(id, 0));
        pages[0] = GetSheetPage(id, 0);
        ASSERT_NE(pages[0], 0u);
        ASSERT_TRUE(SelectSheetPage(id, 1));
        EXPECT_EQ(MessagesOf(pages[1]), std::vector<uint32_t>{kWmInitDialog});  // not again
        EXPECT_EQ(GetSheetPage(id, 2), 0u);
        // Index 3 lies past the three pages, so selecting it fails.
        EXPECT_FALSE(SelectSheetPage(id, 3));
    });
    EXPECT_EQ(sheet.Run(1), 0);
    // Page 0 gets its init when built and then one notification.
    EXPECT_EQ(MessagesOf(pages[0]), (std::vector<uint32_t>{kWmInitDialog, kWmNotify}));
}

TEST(PropertySheet, StartPageOutsideThePagesOpensTheFirst)
{
    int32_t current = -1;
    ScriptedSheet sheet([&](SheetId id) { current = GetSheetCurrentPage(id); });
    sheet.Run(7);
    EXPECT_EQ(current, 0);
}

TEST(PropertySheet, OkAppliesEveryBuiltPageInOrderAndOnlyThose)
{
    DialogId first = 0;
    DialogId third = 0;
    ScriptedSheet sheet([&](SheetId id) {
        SelectSheetPage(id, 0);
        first = GetSheetPage(id, 0);
        third = GetSheetPage(id, 2);
        Log().clear();
        // Page 1 was never shown, so OK must skip it.
        ASSERT_TRUE(PressSheetButton(id, kIdOk));
    });
    ASSERT_EQ(sheet.Run(2), 1);
    ASSERT_EQ(Log().size(), 2u);
    // Apply goes in page index order, 0 before 2, although page 2 was built first.
    EXPECT_EQ(Log()[0].dialog, first);
    EXPECT_EQ(Log()[1].dialog, third);
    for (const Received& r : Log()) {
        EXPECT_EQ(r.message, kWmNotify);
        EXPECT_EQ(r.code, kPsnApply);
    }
}

TEST(PropertySheet, CancelResetsEveryBuiltPage)
{
    DialogId page = 0;
    ScriptedSheet sheet([&](SheetId id) {
        page = GetSheetPage(id, 0);
        Log().clear();
        ASSERT_TRUE(PressSheetButton(id, kIdCancel));
    });
    // Run(0) builds only page 0, so Cancel resets that one page alone.
    ASSERT_EQ(sheet.Run(0), 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].dialog, page);
    EXPECT_EQ(Log()[0].code, kPsnReset);
}

TEST(PropertySheet, PagesAreGoneOnceTheSheetHasClosed)
{
    DialogId page = 0;
    SheetId shown = 0;
    ScriptedSheet sheet([&](SheetId id) {
        shown = id;
        page = GetSheetPage(id, 0);
        EXPECT_TRUE(HasDialogItem(page, kButton));
    });
    sheet.Run(0);
    // Once Run returns, the page's controls are gone, and the stale sheet id refuses buttons and
    // reports page -1.
    EXPECT_FALSE(HasDialogItem(page, kButton));
    EXPECT_FALSE(PressSheetButton(shown, kIdOk));
    EXPECT_EQ(GetSheetCurrentPage(shown), -1);
}

TEST(PropertySheet, ChangedFlagIsKeptPerPage)
{
    ScriptedSheet sheet([&](SheetId id) {
        SelectSheetPage(id, 1);
        DialogId first = GetSheetPage(id, 0);
        DialogId second = GetSheetPage(id, 1);
        EXPECT_FALSE(IsPageChanged(first));
        PropSheetChanged(second);
        // Marking the second page leaves the first unmarked.
        EXPECT_TRUE(IsPageChanged(second));
        EXPECT_FALSE(IsPageChanged(first));
    });
    sheet.Run(0);
}

TEST(PropertySheet, SheetWithoutPagesIsNotShown)
{
    ScriptedSheet sheet([](SheetId) { ADD_FAILURE() << "shown"; });
    // With no pages the sheet is never shown, so the script must not run and Run returns -1.
    EXPECT_EQ(sheet.Run(0, 0), -1);
}

TEST(PropertySheet, SheetIsAsLargeAsItsLargestPage)
{
    const QSize largest = DialogPixelSize(PageTemplate(0));
    ScriptedSheet sheet([&](SheetId id) {
        Frame frame;
        ASSERT_TRUE(GrabSheet(id, frame));
        // Even opened on its smallest page, the sheet frame is strictly larger than page 0's
        // template in both width and height.
        EXPECT_GT(frame.width, largest.width());
        EXPECT_GT(frame.height, largest.height());
    });
    sheet.Run(2);  // opened on the smallest page
}

}  // namespace
