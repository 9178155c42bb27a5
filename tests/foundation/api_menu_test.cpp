/*
 * Tests who owns the native menus behind cAPI_Menu and cAPI_PopupMenu, and how the cAPI_Accel
 * table turns key presses into commands. A popup owns its native menu until AppendPopup hands it
 * to a bar, and from then on the bar destroys it. A popup that was never appended is destroyed
 * along with its object. The accelerator test registers a throwaway window class whose procedure
 * records each command message, then checks which keys Translate turns into commands.
 */
#include "foundation/api_accel.h"
#include "foundation/api_menu.h"
#include "platform/windows/window_host.h"

#include <gtest/gtest.h>

#include <vector>

TEST(APIMenu, AppendedPopUpBelongsToTheBarAndAFailedOneStaysWithItsObject)
{
    cAPI_Menu bar;
    platform::MenuId kept = 0;
    platform::MenuId dropped = 0;
    {
        cAPI_PopupMenu popup;
        ASSERT_TRUE(popup.AppendItem(17, "セーブ"));
        // The handle is kept so the native menu can be probed after the popup object is gone.
        kept = popup.GetHandle();
        ASSERT_TRUE(bar.AppendPopup("ファイル", popup));
        cAPI_PopupMenu again;
        again.AppendItem(18, "ロード");
        dropped = again.GetHandle();
        cAPI_PopupMenu* self = &again;
        cAPI_Menu other;
        ASSERT_TRUE(other.AppendPopup("x", *self));
        // Already in a menu: a second bar cannot take it, and it is not owned by the object any more.
        EXPECT_FALSE(bar.AppendPopup("y", *self));
    }
    platform::MenuItemState state;
    EXPECT_TRUE(platform::GetMenuItemState(kept, 17, state));  // survived its object
    EXPECT_FALSE(platform::GetMenuItemState(dropped, 18, state));  // went with the other bar
    // An item inside an appended popup is reached by its id through the bar.
    bar.EnableItem(17, false);
    ASSERT_TRUE(platform::GetMenuItemState(bar.GetHandle(), 17, state));
    EXPECT_FALSE(state.enabled);
    {
        cAPI_PopupMenu lonely;
        lonely.AppendItem(5, "a");
        dropped = lonely.GetHandle();
    }
    EXPECT_FALSE(platform::GetMenuItemState(dropped, 5, state));  // never appended: destroyed
    // Destroying the bar also destroys the popups it owns.
    bar.Destroy();
    EXPECT_FALSE(platform::GetMenuItemState(kept, 17, state));
}

namespace {

// This is global because the window procedure is a plain function that cannot capture state.
std::vector<platform::WParam> commands;

platform::LResult CommandProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                              platform::LParam lparam)
{
    if (message == platform::kWmCommand) {
        commands.push_back(wparam);
    }
    // Every message still goes to the default procedure, so creating and destroying the window
    // work as usual.
    return platform::DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

TEST(APIAccel, TableTakesOneRecordPerSixBytes)
{
    const platform::Accel records[3] = {
        {platform::kFVirtKey, 0x41, 1},
        {platform::kFVirtKey, 0x42, 2},
        {platform::kFVirtKey, 0x43, 3},
    };
    platform::WindowClass windowClass;
    windowClass.name = "APIAccelTest";
    windowClass.proc = &CommandProc;
    ASSERT_TRUE(platform::RegisterWindowClass(windowClass));
    platform::CreateParams params;
    params.className = "APIAccelTest";
    platform::WindowId window = platform::CreateWindow(params);
    ASSERT_NE(window, 0u);

    cAPI_Accel accel;
    // No table has been created yet, so nothing translates.
    EXPECT_FALSE(accel.Translate(window, platform::Message{window, platform::kWmKeyDown, 0x41, 1}));
    // 12 bytes hold two six-byte records, so only A and B get entries and C is left out.
    ASSERT_TRUE(accel.Create(records, 12));
    EXPECT_TRUE(accel.Translate(window, platform::Message{window, platform::kWmKeyDown, 0x42, 1}));
    EXPECT_FALSE(accel.Translate(window, platform::Message{window, platform::kWmKeyDown, 0x43, 1}));
    ASSERT_EQ(commands.size(), 1u);
    // Command id 2 sits in the low word and 1 in the high word, which marks a command sent by an
    // accelerator.
    EXPECT_EQ(commands[0], platform::WParam{2} | (platform::WParam{1} << 16));
    EXPECT_FALSE(accel.Create(records, 5));  // less than one record
    // The failed Create also dropped the earlier table, so A, which translated before, no longer
    // does.
    EXPECT_FALSE(accel.Translate(window, platform::Message{window, platform::kWmKeyDown, 0x41, 1}));
    platform::DestroyWindow(window);
}
