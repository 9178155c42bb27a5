// The input script's sheet lines driving a real property sheet while it runs modally.
#include "platform/dialog_fixture.h"
#include "platform/dialogs/property_sheet.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

using namespace dialog_fixture;

LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

WindowId ScriptWindow()
{
    // The static initializer registers the class once per process; later calls reuse it and only
    // check the stored result.
    static bool registered = [] {
        WindowClass windowClass;
        windowClass.name = "SheetScriptWindow";
        windowClass.proc = PlainProc;
        return RegisterWindowClass(windowClass);
    }();
    EXPECT_TRUE(registered);
    CreateParams params;
    params.className = "SheetScriptWindow";
    params.style = kWsVisible | kWsCaption;
    params.width = 40;
    params.height = 30;
    return CreateWindow(params);
}

TEST(InputScriptSheet, LinesWaitForTheSheetShowAPageGrabItAndPressItsButton)
{
    TempFolder folder;
    const std::string picture = folder.Utf8("sheet.png");
    WindowId window = ScriptWindow();
    ASSERT_NE(window, 0u);
    // The script waits for the sheet, then at time 0 shows page 2, grabs the sheet to a PNG and
    // confirms it with ok.
    ASSERT_TRUE(StartInputScriptText(window, "await sheet\n0 sheet page 2\n0 sheet grab " + picture +
                                                 "\n0 sheet press ok\n"));
    int32_t shownPage = -1;
    // The hook only lets the sheet's own event loop run until the script has grabbed it.
    ScriptedSheet sheet([&](SheetId id) {
        // Runs up to 2000 rounds of about 1 ms. Once the picture exists the script has already
        // moved to page 2, so the page read next is the one shown.
        for (int i = 0; i < 2000 && !std::filesystem::exists(picture); ++i) {
            ProcessWindowEvents(false);
            usleep(1000);
        }
        shownPage = GetSheetCurrentPage(id);
    });
    // The 1 comes from the script's press ok; the hook never closes the sheet.
    EXPECT_EQ(sheet.Run(0), 1) << "confirmed by the script";
    EXPECT_EQ(shownPage, 2);
    // Bytes 1 to 3 of a PNG file are the letters PNG.
    EXPECT_EQ(folder.ReadUtf8("sheet.png").substr(1, 3), "PNG");
    DestroyWindow(window);
}

TEST(InputScriptSheet, MalformedSheetLinesAreRefused)
{
    WindowId window = ScriptWindow();
    ASSERT_NE(window, 0u);
    // Each line lacks an argument, has a negative page, names an unknown button or uses an action
    // the sheet line does not take, so none may start.
    for (const char* line : {"0 sheet", "0 sheet grab", "0 sheet page", "0 sheet page -1", "0 sheet press",
                             "0 sheet press maybe", "0 sheet close"}) {
        EXPECT_FALSE(StartInputScriptText(window, std::string(line) + "\n")) << line;
    }
    DestroyWindow(window);
}

}  // namespace
