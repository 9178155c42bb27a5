#include "tools/gamebuilder/standard_interface.h"

#include <stdexcept>
#include <string>

namespace gamebuilder {

using fixtures::Colour;
using fixtures::Picture;

const char* const kMessageButtons[9] = {"QSAVE", "QLOAD", "SAVE", "LOAD", "LOG", "AUTO", "SKIP", "HIDE", "QUIT"};

namespace {

// Window placement on the 800 x 600 screen.
constexpr int32_t kBaseX = 16, kBaseY = 420, kBaseW = 768, kBaseH = 176;
constexpr int32_t kButtonX = 300, kButtonY = 426, kButtonW = 50, kButtonH = 20, kButtonGap = 4;

const char* const kButtonLabels[9] = {"Q.SAVE", "Q.LOAD", "SAVE", "LOAD", "LOG", "AUTO", "SKIP", "HIDE", "QUIT"};
const char* const kButtonHelp[9] = {"クイックセーブ", "クイックロード", "セーブ", "ロード", "履歴",
                                    "オート",         "スキップ",       "ウィンドウを消す", "終了"};

const Colour kPanelTop{18, 28, 56, 210};
const Colour kPanelBottom{6, 10, 24, 230};
const Colour kPanelFrame{176, 188, 224};

// A frame of an indicator: the glyph in a 24 x 28 cell, lowered by drop pixels.
Picture IndicatorFrame(std::string_view glyph, int32_t drop, Colour colour)
{
    Picture frame(24, 28);
    fixtures::TextStyle style{.height = 20, .colour = colour, .shadow = true};
    fixtures::DrawTextCentred(frame, glyph, 0, drop - 2, 24, 24, style);
    return frame;
}

}  // namespace

Layout MessageWindowLayout()
{
    Picture base = fixtures::Panel(kBaseW, kBaseH, kPanelTop, kPanelBottom, kPanelFrame);
    base.Draw(fixtures::Panel(228, 32, Colour{40, 60, 110, 230}, Colour{20, 30, 70, 230}, kPanelFrame, 6), 16, 6);
    Layout layout;
    layout.Image("BASE", kBaseX, kBaseY, std::move(base))
        .Rect("NAME", kBaseX + 20, kBaseY + 8, 220, 28)
        .Rect("TEXT", kBaseX + 28, kBaseY + 44, 712, 124)
        .Rect("WAIT", kBaseX + kBaseW - 40, kBaseY + kBaseH - 36, 24, 28)
        .Rect("SPOT", kButtonX - 4, kButtonY - 26, 9 * (kButtonW + kButtonGap) + 8, kButtonH + 30);
    fixtures::ButtonStyle style;
    style.text.height = 12;
    for (int i = 0; i < 9; ++i) {
        layout.Button(kMessageButtons[i], kButtonX + i * (kButtonW + kButtonGap), kButtonY, kButtonW, kButtonH,
                      kButtonLabels[i], kButtonHelp[i], style);
    }
    return layout;
}

Animation IndicatorAnimation(std::string_view kind)
{
    Animation animation;
    if (kind == "wait") {
        animation.fps = 8;
        animation.pingpong = true;
        for (int32_t drop = 0; drop < 4; ++drop) {
            animation.Add(IndicatorFrame("▼", drop, Colour{255, 255, 255}));
        }
    } else if (kind == "skip" || kind == "auto") {
        animation.fps = 4;
        const char* glyph = kind == "skip" ? "≫" : "Ａ";
        animation.Add(IndicatorFrame(glyph, 0, Colour{255, 230, 120}));
        animation.Add(IndicatorFrame(glyph, 0, Colour{150, 130, 60}));
    } else {
        throw std::invalid_argument("no indicator " + std::string(kind));
    }
    return animation;
}

Layout ChoiceBoxLayout(int maxChoices)
{
    // The frame is 60 pixels wider than the rows and 40 taller, centred above the window.
    constexpr int32_t kRowsX = 130, kRowsW = 540, kRowH = 26;
    Layout layout;
    for (int n = 1; n <= maxChoices; ++n) {
        const int32_t rowsH = kRowH * n;
        const int32_t baseY = (kBaseY - rowsH - 40) / 2;
        const std::string number = std::to_string(n);
        layout.Image("BASE" + number, kRowsX - 30, baseY,
                     fixtures::Panel(kRowsW + 60, rowsH + 40, kPanelTop, kPanelBottom, kPanelFrame))
            .Rect("TEXT" + number, kRowsX, baseY + 20, kRowsW, rowsH);
    }
    return layout;
}

void AddStandardInterface(Game& game)
{
    game.Image("sys_if_main.mng", MessageWindowLayout());
    game.Image("sys_if_select.mng", ChoiceBoxLayout());
    for (const char* kind : {"wait", "skip", "auto"}) {
        game.Image("sys_anime_" + std::string(kind) + ".mng", IndicatorAnimation(kind));
    }
}

Game MinimalGame()
{
    Game game;
    AddStandardInterface(game);
    Picture background(800, 600);
    background.Gradient(Colour{70, 110, 170}, Colour{230, 190, 150});
    background.Gradient(0, 440, 800, 160, Colour{60, 90, 60}, Colour{30, 50, 30});
    game.Image("img/bg.png", background);
    // Two seconds of A, looping over its second half.
    game.Sound("bgm/theme.ogg", Tone{.ms = 2000, .peak = 4000, .loopStart = 44100, .loopEnd = 88200});
    game.Script("_start.txt",
                ".img0 bg.png\n"
                ".bgm theme.ogg\n"
                "ヴェスク試験ゲームへようこそ。\n"
                "クリックで文章が進みます。\n"
                "\n"
                "案内:\n"
                "このゲームはビルダーが書いた最小のゲームです。\n"
                "\n"
                ".SELECT\n"
                "もう一度\n"
                "おしまい\n"
                ".CASE 1\n"
                "もう一度はありません。\n"
                ".CASE 2\n"
                "おしまいです。\n"
                ".END\n"
                "さようなら。\n");
    return game;
}

}  // namespace gamebuilder
