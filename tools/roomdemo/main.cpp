// vv_roomdemo [FOLDER]: writes a small game with the builder's extras rooms and credits into the
// "data" folder beside this program, opens the game's window and plays, as a player would by
// input script: the CG room (saved as cg.png), a heroine's thumbnail page with the pointer on a
// thumbnail (cg_page.png), the music room playing a heard track (music.png), and the credits six
// seconds in, the first cards fading out as the last fades in (credits.png); the pictures go to FOLDER (default the current one). Some pictures and
// pieces are marked seen first, so the gallery has rates, counts and locked places. Runs off
// screen where there is no display.
#include "foundation/config.h"
#include "game/extras/kernel_demo.h"
#include "game/extras/kernel_room.h"
#include "game/kernel/kernel_system.h"
#include "game/program/events.h"
#include "game/program/main_menu.h"
#include "game/program/main_window.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/app.h"
#include "tools/gamebuilder/extras_interface.h"
#include "tools/gamebuilder/standard_interface.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using fixtures::Colour;
using fixtures::Picture;

struct EventPicture {
    const char* name;
    Colour sky;
    Colour ground;
};
// The gallery's pictures: the first three heroines' and two backgrounds of the fifth.
constexpr EventPicture kEvents[] = {
    {"ev_mi01", {250, 170, 120}, {70, 60, 90}},   {"ev_mi02", {90, 120, 200}, {40, 70, 50}},
    {"ev_mi02b", {70, 90, 170}, {30, 50, 40}},    {"ev_mi03", {230, 120, 150}, {60, 40, 60}},
    {"ev_mi04", {120, 200, 230}, {80, 120, 60}},  {"ev_no01", {200, 220, 250}, {90, 130, 80}},
    {"ev_yo01", {40, 30, 90}, {20, 20, 40}},      {"ev_bg1", {140, 190, 240}, {100, 150, 90}},
    {"ev_bg2", {250, 200, 140}, {120, 90, 70}},
};
const char* const kSeen[] = {"ev_mi01", "ev_mi02", "ev_mi02b", "ev_no01", "BGM105", "BGM107"};

// A sky over a hill, with a sun low on the left.
Picture Scene(Colour sky, Colour ground, int32_t w, int32_t h)
{
    Picture picture(w, h);
    picture.Gradient(sky, sky.Shade(-120));
    const double sunX = w * 0.3, sunY = h * 0.45, radius = h * 0.09;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double d = std::hypot(x - sunX, y - sunY);
            if (d < radius * 3) {
                const uint8_t glow = uint8_t(d < radius ? 230 : 90 * (1 - (d - radius) / (radius * 2)));
                picture.Over(x, y, Colour{255, 245, 210, glow});
            }
            const double hill = h * 0.7 - std::sin(x * 3.0 / w) * h * 0.12;
            if (y > hill) {
                picture.Set(x, y, ground.Shade(-int((y - hill) * 60 / h)));
            }
        }
    }
    return picture;
}

bool WriteGame(const char* program)
{
    gamebuilder::Game game = gamebuilder::MinimalGame();
    gamebuilder::AddExtrasInterface(game, {"1-scene_a", "2-scene_b", "3-OP"});
    gamebuilder::ConfigText& config = game.config;
    const char* const rates[] = {"ミロハＣＧ回収率", "ノワＣＧ回収率", "ヨセラＣＧ回収率", "その他ＣＧ回収率", "ＣＧ回収率"};
    for (int i = 0; i < 5; ++i) {
        config.Set("UserFlags", "L" + std::to_string(i), rates[i]);
    }
    int flag = 0;
    for (const EventPicture& picture : kEvents) {
        config.Set("FileFlags", "G" + std::to_string(flag++), picture.name);
    }
    for (int track = 101; track <= 111; ++track) {
        config.Set("FileFlags", "G" + std::to_string(flag++), "BGM" + std::to_string(track));
    }
    config.Add("PathMap", "sample/$*", "sample/\\1");
    config.Add("PathMap", "img/*", "img/\\1.png");
    for (const EventPicture& picture : kEvents) {
        const Picture scene = Scene(picture.sky, picture.ground, 800, 600);
        game.Image("img/" + std::string(picture.name) + ".png", scene);
        game.Image("sample/" + std::string(picture.name) + ".mng", gamebuilder::ThumbnailLayout(scene));
    }
    game.Text("sys_room_cg_11.txt",
              "$ev_mi01 = ev_mi01\n$ev_mi02 = ev_mi02 ev_mi02b\n$ev_mi03 = ev_mi03\n$ev_mi04 = ev_mi04\n");
    game.Script("_total_cg.txt",
                "?ミロハＣＧ回収率 = ($ev_mi01 + $ev_mi02 + $ev_mi02b + $ev_mi03 + $ev_mi04) * 100 / 5\n"
                "?ノワＣＧ回収率 = $ev_no01 * 100\n"
                "?ヨセラＣＧ回収率 = $ev_yo01 * 100\n"
                "?その他ＣＧ回収率 = 0\n"
                "?ＣＧ回収率 = ($ev_mi01 + $ev_mi02 + $ev_mi02b + $ev_mi03 + $ev_mi04 + $ev_no01 + $ev_yo01) * 100 / 7\n");

    game.Image("end_FG.mng", gamebuilder::CreditsLayout({{"title", {"星の見える部屋", "ヴェスク・ヴォスク"}, 100, 150},
                                                          {"staff", {"絵と音", "図形と正弦波の係"}, 100, 360}}));
    game.Image("end_FG2.mng", gamebuilder::CreditsLayout({{"thanks", {"ありがとう", "また星を見に来てください"}, 100, 250}}));
    game.Image("end_sky.png", Scene(Colour{60, 70, 150}, Colour{30, 40, 60}, 1200, 400));
    game.Text("end_list0.txt", "; seconds FG slot picture fade / seconds BG layer picture speed fade\n"
                               "0 BG 0 sky -60 1500\n"
                               "1 FG 0 title 1500\n"
                               "3 FG 1 staff 1500\n"
                               "5 FG\n");
    game.Text("end_list1.txt", "5\n0 FG 10 thanks 800\n");

    std::string error;
    const std::filesystem::path folder = std::filesystem::absolute(program).parent_path();
    if (!game.Write(folder.string(), error)) {
        std::fprintf(stderr, "vv_roomdemo: %s\n", error.c_str());
        return false;
    }
    return cConfigLoader::Instance().Load("/system/config.ini");
}

// The middle of a spot of a layout.
std::string At(const gamebuilder::Layout& layout, const std::string& spot)
{
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title == "SPOT:" + spot + ":mask") {
            return std::to_string(frame.x + frame.picture.Width() / 2) + " " +
                   std::to_string(frame.y + frame.picture.Height() / 2);
        }
    }
    return "0 0";
}

std::string Grab(int ms, const std::filesystem::path& out, const char* name)
{
    return std::to_string(ms) + " grab " + (out / name).string() + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path out = std::filesystem::absolute(argc > 1 ? argv[1] : ".");
    platform::StartApplication(argc, argv);
    if (!WriteGame(argv[0])) {
        return 1;
    }
    cMainWindow* window = cMainWindow::Instance();
    if (!window->Create()) {
        std::fprintf(stderr, "vv_roomdemo: no window\n");
        return 1;
    }
    cMainMenu::Attach(false);
    window->Show();
    const platform::WindowId id = window->GetHandle().Get();
    for (const char* name : kSeen) {
        cKernelSystem::Instance()->MarkSeen(name);
    }
    cEvents::Instance()->SetEnabled(true);

    const gamebuilder::Layout page = gamebuilder::CgPageLayout();
    const std::string thumbnail = std::to_string(220 + 186 + 40) + " " + std::to_string(92 + 40);
    platform::StartInputScriptText(id, Grab(1500, out, "cg.png") + "1600 click " + At(gamebuilder::CgRoomLayout(), "1") +
                                           "\n2600 move " + thumbnail + "\n" + Grab(3200, out, "cg_page.png") +
                                           "3300 key Escape\n3900 key Escape\n");
    cKernelRoom::Instance()->Run("CG");

    const gamebuilder::Layout tracks = gamebuilder::TrackListLayout(gamebuilder::Tracks(100, 112));
    platform::StartInputScriptText(id, "800 click " + At(tracks, "105") + "\n1200 move 790 590\n" +
                                           Grab(1800, out, "music.png") + "1900 key Escape\n");
    cKernelRoom::Instance()->Run("MUSIC");

    platform::StartInputScriptText(id, Grab(6000, out, "credits.png") + "6100 key Escape\n");
    cKernelDemo::Instance()->Run("");

    platform::ShutdownApplication();
    return 0;
}
