// vv_boxdemo [FOLDER]: writes the builder's minimal game with a map into the "data" folder beside
// this program, opens a window of the screen size and shows in turn a choice of three over the
// game's scene with the question in the message window, the indoor map with its places and
// characters, and the backlog screen over the scene; each frame is written to FOLDER (default
// the current one) as choice.png, map.png and backlog.png. The pointer rests on the second
// choice, the first place and nothing on the backlog. Runs off screen where there is no display.
#include "foundation/config.h"
#include "game/boxes/log_box.h"
#include "game/boxes/map_box.h"
#include "game/boxes/select_box.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "game/message/msg_log.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"
#include "platform/windows/app.h"
#include "tests/test_pointer.h"
#include "tools/demowindow/demo_window.h"
#include "tools/gamebuilder/standard_interface.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using fixtures::Colour;

const char* const kPlaces[] = {"書斎", "台所", "寝室", "玄関"};

bool WriteGame(const char* program)
{
    gamebuilder::Game game = gamebuilder::MinimalGame();
    game.Image("map/屋内.mng", gamebuilder::MapLayout(true));
    game.Image("map/屋外.mng", gamebuilder::MapLayout(false));
    for (const char* place : kPlaces) {
        game.Image(std::string("map/icon/") + place + ".mng", gamebuilder::MapIcon(place));
    }
    game.Image("map/char/ユキ.mng", gamebuilder::MapCharacter(Colour::Rgb(0xC83C50), Colour::Rgb(0x2A1E1E)));
    game.Image("map/char/ハル.mng", gamebuilder::MapCharacter(Colour::Rgb(0x3C64B4), Colour::Rgb(0xC89A3C)));
    game.Image("sys_if_log_face.mng", gamebuilder::BacklogFaces({"YU", "HA", "ETC"}));
    std::string error;
    std::filesystem::path folder = std::filesystem::absolute(program).parent_path();
    if (!game.Write(folder.string(), error)) {
        std::fprintf(stderr, "vv_boxdemo: %s\n", error.c_str());
        return false;
    }
    return cConfigLoader::Instance().Load("/system/config.ini");
}

void Scene(cScreen& screen)
{
    cSpritePlain background;
    background.Load("img/bg.png");
    screen.Draw(background);
}

void ShowChoice(TestPointer& pointer)
{
    cScreen& display = cScreen::Instance();
    Scene(display);
    cMsg::Instance()->SetMessage("ユキ", "どこへ行こうか。", "", false);
    cMsg::Instance()->Update(display, true);
    cSelectBox* box = cSelectBox::Instance();
    box->Setup({"図書館で本を読む\t1", "駅前の喫茶店に寄る\t2", "まっすぐ家に帰る\t3"});
    // The middle of the second row of the standard box.
    pointer.SetPos(400, 171 + 26 + 13);
    box->Input();
    box->Draw(display);
    cMsgBox::Instance()->ResetButtons(false);
    cMsgBox::Instance()->DrawButtons(display);
}

void ShowMap(TestPointer& pointer)
{
    cScreen& display = cScreen::Instance();
    cMapBox* box = cMapBox::Instance();
    box->Setup({"屋内:書斎:ユキ\t1", "屋内:台所:\t2", "屋内:寝室:ハル\t3", "屋内:玄関:\t4", "屋外:公園:\t5"});
    pointer.SetPos(400, 175);
    box->Input();
    box->DrawBase(display);
    box->DrawSpots(display);
    box->Clear();
}

void ShowBacklog(TestPointer& pointer)
{
    const char* const entries[][3] = {
        {"ユキ", "おはよう。今日は早いね。", "YU_001"},
        {"", "窓の外では、雨が静かに降り続いていた。\n\n傘を持ってくればよかった。", ""},
        {"ハル", "駅前の喫茶店、新しいケーキが出たんだって。\n帰りに寄っていかない？", "HA_002"},
        {"店員", "いらっしゃいませ。", "X_003"},
        {"ユキ", "行く行く！", "YU_004"},
    };
    cMsgLog* log = cMsgLog::Instance();
    log->Clear();
    for (const auto& e : entries) {
        const std::string voice = e[2];
        log->Add({e[0], e[1], voice.empty() ? "" : voice[0] == 'X' ? "ETC" : voice.substr(0, 2), voice});
    }
    cScreen& work = cScreen::WorkInstance();
    Scene(work);
    cLogBox* box = cLogBox::Instance();
    if (!box->Open(work)) {
        std::fprintf(stderr, "vv_boxdemo: the backlog does not open\n");
        return;
    }
    pointer.SetPos(-1, -1);
    box->Input(NONE);
    cScreen::Instance().Copy(work);
    box->Draw(cScreen::Instance());
    box->Close();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    platform::StartApplication(argc, argv);
    if (!WriteGame(argv[0])) {
        return 1;
    }
    int status = 0;
    {
        cDemoWindow window;
        if (!window.Open("Vesk! Vosk! box demo")) {
            std::fprintf(stderr, "vv_boxdemo: no window\n");
            return 1;
        }
        // The spot maps look at this pointer; the demo puts it where it wants a spot hovered.
        TestPointer pointer;
        ShowChoice(pointer);
        status |= window.PresentAndSave("vv_boxdemo", (out / "choice.png").string().c_str()) ? 0 : 1;
        ShowMap(pointer);
        status |= window.PresentAndSave("vv_boxdemo", (out / "map.png").string().c_str()) ? 0 : 1;
        ShowBacklog(pointer);
        status |= window.PresentAndSave("vv_boxdemo", (out / "backlog.png").string().c_str()) ? 0 : 1;
    }
    platform::ShutdownApplication();
    return status;
}
