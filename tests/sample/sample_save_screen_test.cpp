// The save screen over the sample game's own files and the real kernel: scenes of the game saved
// into slots, then the load screen with a filled slot pointed at. With VV_SAVE_SCREEN_PNG naming
// a file, the window's picture of that frame is written there to be looked at.
#include "game/boxes/save_box.h"
#include "game/game_window.h"
#include "game/kernel/kernel.h"
#include "game/kernel/save_file.h"
#include "game/kernel/save_info.h"
#include "game/paced_steps.h"
#include "game/program/events.h"
#include "game/program/spot_pointer.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "installed_clock.h"
#include "platform/windows/window_host.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct SavedScene {
    int slot;
    const char* chapter;
    const char* background;
    const char* figure;  // "" for none
};

// Slots 0, 1 and 3 and a quick save; slot 3 is written last.
const SavedScene kScenes[] = {
    {0, "第一章　丘の上の天文台", "bg_hill_day.png", "ch_miroha.psd"},
    {1, "第一章　丘の上の天文台", "bg_room.bmp", "ch_nowa.png"},
    {-1, "第二章　流れ星の夜", "bg_title.png", ""},
    {3, "第二章　流れ星の夜", "ev_mi01", ""},
};

bool ShowScene(const SavedScene& scene)
{
    cKernel* kernel = cKernel::Instance();
    return kernel->Command("img", "") && kernel->Command("img0", scene.background) &&
           (!*scene.figure || kernel->Command("img1", scene.figure)) && kernel->Command("wait", "0") &&
           kernel->Command("chapter", scene.chapter);
}

const uint8_t* At(cScreen& screen, const cRect& r, int32_t dx, int32_t dy)
{
    return screen.GetPixelAt(r.x + dx, r.y + dy);
}

bool SamePixel(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// What a real window system shows once it has mapped and painted the window. Real time passes:
// the test's clock stands still inside a step.
void WriteShownWindow(platform::WindowId window, const char* path)
{
    for (int i = 0; i < 20; ++i) {
        cEvents::Instance()->Pump();
        usleep(25000);
        cScreen::Instance().Present(false);
    }
    platform::Frame shown;
    ASSERT_TRUE(platform::GrabWindow(window, shown));
    EXPECT_TRUE(platform::SaveFramePng(shown, path)) << path;
}

}  // namespace

TEST(SampleSaveScreen, SavedScenesFillTheirSlotsAndThePointedOneShowsItsPicture)
{
    const platform::WindowId window = GameWindow();
    ASSERT_NE(window, 0u);
    InstallSpotPointer();
    cEvents* events = cEvents::Instance();
    events->SetEnabled(true);
    TempFolder folder;
    SetSaveFolderForTest(folder.Engine("save"));
    {
        platform::ManualClock clock;
        const InstalledClock installed(clock);
        for (const SavedScene& scene : kScenes) {
            ASSERT_TRUE(ShowScene(scene)) << scene.background;
            EXPECT_TRUE(cKernel::Instance()->Save(scene.slot)) << scene.slot;
        }
    }

    cMultiImage layout;
    ASSERT_TRUE(layout.Load("sys_if_load.mng"));
    const cRect pointed = layout.GetRect("F1");
    const cRect empty = layout.GetRect("F2");
    const cRect sample = layout.GetRect("SAMPLE");
    ASSERT_GT(pointed.w, 0);
    ASSERT_GT(sample.w, 0);
    // The picture of the slot pointed at, as its header holds it.
    cSaveInfo header;
    ASSERT_TRUE(cKernel::Instance()->GetSaveInfo(header, 1));
    cScreen& display = cScreen::Instance();
    cScreen& page = cScreen::WorkInstance();
    {
        PacedSteps steps({
            [&] { events->SetMousePos(pointed.x + pointed.w / 2, pointed.y + pointed.h / 2); },
            [&] {
                EXPECT_FALSE(SamePixel(At(display, pointed, 3, 3), At(page, pointed, 3, 3)))
                    << "the cursor over the pointed slot";
                EXPECT_TRUE(SamePixel(At(display, empty, 3, 3), At(page, empty, 3, 3))) << "none over an empty one";
                for (const auto& [dx, dy] : {std::pair{10, 10}, std::pair{130, 97}, std::pair{250, 185}}) {
                    EXPECT_TRUE(SamePixel(At(display, sample, dx, dy), header.thumbnail.GetPixelAt(dx, dy)))
                        << "the slot's picture at " << dx << ", " << dy;
                }
                if (const char* path = std::getenv("VV_SAVE_SCREEN_PNG")) {
                    WriteShownWindow(window, path);
                }
                cEvents::Instance()->SetEnabled(false);
            },
        });
        EXPECT_TRUE(cSaveBox::Instance()->Run(cSaveBox::kLoad));
        EXPECT_EQ(steps.left(), 0u);
    }
    events->SetEnabled(true);
    SetSaveFolderForTest("");
}
