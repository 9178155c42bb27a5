// vv_msgboxdemo [OUT.png]: writes the builder's minimal game into the "data" folder beside this
// program, opens a window of the screen size, types a message with a speaker and two lines of
// text with ruby into the message window over the game's background, presents it with the
// buttons and the wait indicator, and writes what the window shows to OUT.png (default
// "msgboxdemo.png"). Runs off screen where there is no display.
#include "foundation/config.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"
#include "platform/windows/app.h"
#include "tools/demowindow/demo_window.h"
#include "tools/gamebuilder/standard_interface.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool WriteGame(const char* program)
{
    std::string error;
    std::filesystem::path folder = std::filesystem::absolute(program).parent_path();
    if (!gamebuilder::MinimalGame().Write(folder.string(), error)) {
        std::fprintf(stderr, "vv_msgboxdemo: %s\n", error.c_str());
        return false;
    }
    return cConfigLoader::Instance().Load("/system/config.ini");
}

void ShowMessage()
{
    cScreen& display = cScreen::Instance();
    cSpritePlain background;
    background.Load("img/bg.png");
    display.Draw(background);
    cMsg::Instance()->SetMessage("ユキ", "今日は良い天気(てんき)ですね。/明日(あした)は東京|駅(えき)で会おう。", "", false);
    cMsg::Instance()->Update(display, true);
    cMsgBox::Instance()->ResetButtons(true);
    cMsgBox::Instance()->DrawButtons(display);
    cMsgBox::Instance()->DrawWaitIcon(display);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* out = argc > 1 ? argv[1] : "msgboxdemo.png";
    platform::StartApplication(argc, argv);
    if (!WriteGame(argv[0])) {
        return 1;
    }
    int status = 1;
    {
        cDemoWindow window;
        if (!window.Open("Vesk! Vosk! message window demo")) {
            std::fprintf(stderr, "vv_msgboxdemo: no window\n");
            return 1;
        }
        ShowMessage();
        status = window.PresentAndSave("vv_msgboxdemo", out) ? 0 : 1;
    }
    platform::ShutdownApplication();
    return status;
}
