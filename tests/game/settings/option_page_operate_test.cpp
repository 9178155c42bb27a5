/*
 * Checks that the operate page's command lists offer the right commands, show what gOption holds
 * and store what is chosen. Lists builds one table of list ids, the cOption fields they edit and
 * the codes they offer, pointing into whichever cOption it is given. The tests read that table
 * back from the page, choose the last item of every list and confirm, and seed codes that a list
 * does not offer. OnPage runs the lambda while the page is shown; tests passing true expect the
 * page's values stored, and tests passing false expect them dropped.
 */
#include "game/settings/option_page_operate.h"

#include "game/program/command.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace settings_fixture;

// Each list with the setting it edits and the commands it offers, in order.
struct List {
    // Control id: 3001, then 3011 to 3014, then 3021 to 3024 for the pad lists, then 3031 to 3042
    // for the function-key lists.
    int32_t id;
    // Points into the cOption passed to Lists, so one table can drive either gOption or a separate
    // expected copy.
    int8_t* setting;
    // Codes in the order the list shows them; item i must carry offered[i] as its data.
    std::vector<int8_t> offered;
};

// Builds 21 lists: five single ones, four pad lists and twelve function-key lists.
std::vector<List> Lists(cOption& o)
{
    // The four shared sets end in the same eight codes, 13, 14, 15, 16, 19, 20, 17, 18, and differ
    // only in one to three leading codes.
    const std::vector<int8_t> buttons = {12, 11, 13, 14, 15, 16, 19, 20, 17, 18};
    const std::vector<int8_t> wheel = {4, 13, 14, 15, 16, 19, 20, 17, 18};
    const std::vector<int8_t> pad = {0, 2, 3, 13, 14, 15, 16, 19, 20, 17, 18};
    const std::vector<int8_t> keys = {0, 25, 13, 14, 15, 16, 19, 20, 17, 18};
    std::vector<List> lists = {
        {3001, &o.CommandSP, {4, 13, 14}}, {3011, &o.CommandRC, buttons}, {3012, &o.CommandCC, buttons},
        {3013, &o.CommandWU, wheel},       {3014, &o.CommandWD, wheel},
    };
    for (int i = 0; i < 4; ++i) {
        lists.push_back({3021 + i, &o.CommandPad[i], pad});
    }
    // Function keys map in order, so, for example, 3036 edits CommandF[5].
    for (int i = 0; i < 12; ++i) {
        lists.push_back({3031 + i, &o.CommandF[i], keys});
    }
    return lists;
}

using OperatePage = SettingsDialogTest;

TEST_F(OperatePage, EveryListOffersItsCommandsAndShowsTheAssignedOne)
{
    OnPage(kOperatePage, false, [&](platform::DialogId page) {
        for (const List& list : Lists(gOption)) {
            // ASSERT leaves the lambda, so a list with the wrong length never has its items read
            // by index.
            ASSERT_EQ(platform::GetListCount(page, list.id), static_cast<int32_t>(list.offered.size())) << list.id;
            for (size_t i = 0; i < list.offered.size(); ++i) {
                EXPECT_EQ(platform::GetListItemData(page, list.id, static_cast<int32_t>(i)), list.offered[i])
                    << list.id << " item " << i;
            }
            // The shown text must be the name of whatever code gOption currently stores for that
            // list.
            EXPECT_EQ(Text(page, list.id), GetCommandName(*list.setting)) << list.id;
        }
        // Also pins the literal text shown by the sixth function-key list, 3031 + 5.
        EXPECT_EQ(Text(page, 3036), "（なし）");
    });
}

TEST_F(OperatePage, ChosenItemsAreStoredAsTheirCommands)
{
    // Every list takes its last item.
    cOption expected;
    // The table points at expected's fields here, so the loop writes each list's last offered code
    // into expected.
    for (const List& list : Lists(expected)) {
        *list.setting = list.offered.back();
    }
    OnPage(kOperatePage, true, [&](platform::DialogId page) {
        for (const List& list : Lists(gOption)) {
            // Index size - 1 picks the same last item that was written into expected.
            ASSERT_TRUE(platform::ChooseListItem(page, list.id, static_cast<int32_t>(list.offered.size()) - 1));
        }
        EXPECT_FALSE(platform::IsPageChanged(page));  // the page never says it changed
    });
    EXPECT_EQ(Fields(gOption), Fields(expected));
}

// A stored code outside a list's offered set is shown as the list's first item and written back on
// confirm. For example, CommandRC holding 4 is not among the buttons codes, so it becomes 12. A
// code the list does offer, such as 13 on the space list, stays as it is.
TEST_F(OperatePage, AssignmentsTheListsDoNotOfferBecomeTheirFirstItem)
{
    struct Case {
        const char* name;
        // A member pointer lets one case table address a different field per case.
        int8_t cOption::*field;
        int8_t stored;
        int8_t shownAndStored;
    };
    const Case cases[] = {
        {"space set to the settings command", &cOption::CommandSP, 11, 4},
        {"right click set to next", &cOption::CommandRC, 4, 12},
        {"wheel set to no command", &cOption::CommandWU, 0, 4},
        {"wheel set to a raw code", &cOption::CommandWD, 30, 4},
        {"space set to hide", &cOption::CommandSP, 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from defaults so an earlier case's code cannot leak in.
        gOption = cOption();
        gOption.*c.field = c.stored;
        // Nothing is chosen before confirming, so the stored result comes only from what the page
        // selected when it was built.
        OnPage(kOperatePage, true, [](platform::DialogId) {});
        EXPECT_EQ(gOption.*c.field, c.shownAndStored);
    }
}

}  // namespace
