/*
 * Builds the whole sample game into a gamebuilder::Game. SampleGame declares the two packs and
 * reads the scripts and configuration from the data folder. It then has AddPictures, AddScreens,
 * AddSounds and AddVoices add every generated picture, layout, sound and voice, and adds the
 * opening movie last. The source read comes first, so a missing data folder returns false before
 * anything is generated; a missing voices.txt also returns false, but only after the pictures,
 * screens and sounds were added. Two names are added twice with different content: kUpdatedFile in
 * both packs, and kLooseFile once in the system pack and once with no pack.
 */
#include "sample/sample_game.h"

#include "sample/art.h"
#include "sample/opening.h"
#include "sample/screens.h"
#include "sample/sounds.h"
#include "sample/widgets.h"
#include "tools/gamebuilder/standard_interface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace sample {

using fixtures::Colour;
using fixtures::Picture;
using gamebuilder::Animation;
using gamebuilder::Game;
using gamebuilder::Layout;

const char kSystemPack[] = "system.dat";
const char kUpdatePack[] = "update.dat";
const char kUpdatedFile[] = "img/bg_title.png";
const char kLooseFile[] = "img/bg_logo.png";

namespace {

// Passed to Game::Pack for the update pack, against 0 for the system pack.
constexpr uint32_t kUpdatePriority = 10;

// A rule picture: a grey level per pixel from the function of (x, y) in 0..1 each.
template <typename Level>
Picture Rule(Level level)
{
    Picture rule(kScreenW, kScreenH);
    for (int32_t y = 0; y < kScreenH; ++y) {
        for (int32_t x = 0; x < kScreenW; ++x) {
            // x and y are divided by the screen size, so each runs from 0 up to just under 1. The
            // level is clamped before scaling: 1.2 gives 255, -0.3 gives 0, and 0.5 gives 127.5,
            // truncated to 127.
            const uint8_t v = uint8_t(std::clamp(level(double(x) / kScreenW, double(y) / kScreenH), 0.0, 1.0) * 255);
            rule.Set(x, y, Colour{v, v, v});
        }
    }
    return rule;
}

// A spark flying across the logo: frames placed by their own positions, looping.
Animation LogoSpark()
{
    Animation spark;
    // 12 frames a second over the 10 frames below, so one sweep takes about 0.83 seconds before it
    // loops.
    spark.fps = 12;
    for (int f = 0; f < 10; ++f) {
        Picture star(40, 40);
        // The star swells and shrinks as f runs 0..9. For example, f=0 gives 6, f=3 gives
        // 6+4*sin(1.8), about 9.9, and f=8 gives 6+4*sin(4.8), about 2.0.
        const double size = 6 + 4 * std::sin(f * 0.6);
        // A faint wide halo first, then two crossed ellipses on top of it, one stretched along
        // each axis, which make the glint.
        FillEllipse(star, 20, 20, size * 2, size * 2, Colour{255, 240, 200, 50});
        FillEllipse(star, 20, 20, size, size / 3, Colour{255, 255, 230});
        FillEllipse(star, 20, 20, size / 3, size, Colour{255, 255, 230});
        // Each frame sits 32 pixels right of the one before, from x=240 at f=0 to x=528 at f=9.
        // y=280 puts the 40-pixel frame's centre at 300.
        spark.Add(star, 240 + f * 32, 300 - 20);
    }
    return spark;
}

// A shooting star: each frame shown for the delay in its title, not looping.
Animation ShootingStar()
{
    Animation star;
    // With fps 0, the strings passed to Add carry the timing: 60 for the first frame and 90 for
    // each of the rest.
    star.fps = 0;
    star.loop = false;
    for (int f = 0; f < 8; ++f) {
        Picture trail(160, 80);
        for (int s = 0; s < 60; ++s) {
            const double t = s / 60.0;
            // Sixty dots run along the diagonal, growing and turning more opaque toward the head.
            // At s=0 the dot is 0.8 across with alpha 30; at s=59 it is about 3.26 across with
            // alpha about 251.
            FillEllipse(trail, 10 + t * 140, 10 + t * 60, 0.8 + t * 2.5, 0.8 + t * 2.5,
                        Colour{255, 250, 220, uint8_t(30 + t * 225)});
        }
        // Each frame moves the trail 70 right and 30 down, from (120,40) to (610,250) at f=7.
        star.Add(trail, 120 + f * 70, 40 + f * 30, std::to_string(f == 0 ? 60 : 90));
    }
    return star;
}

// Characters of the scene viewer: "img/st/" + base + frame in hexadecimal + "a".
struct ViewEntry {
    const char* base;
    Girl girl;
    // How many numbered files this entry makes. It must be at most 3, because each frame's mood is
    // read from moods[f].
    int frames;
    // When set, the figure is darkened and tinted blue before it is stored.
    bool night;
};

void AddViewerPictures(Game& game)
{
    const ViewEntry entries[] = {{"st_mi", Girl::Miroha, 3, false},   {"st_mi_night", Girl::Miroha, 2, true},
                                 {"st_yo", Girl::Yosera, 3, false},   {"st_no", Girl::Nowa, 2, false},
                                 {"st_no_rain", Girl::Nowa, 1, true}, {"st_etc", Girl::Townsfolk, 1, false}};
    const Mood moods[3] = {Mood::Calm, Mood::Smile, Mood::Surprised};
    for (const ViewEntry& entry : entries) {
        for (int f = 0; f < entry.frames; ++f) {
            Picture figure = Figure(entry.girl, moods[f]);
            if (entry.night) {
                for (int32_t y = 0; y < figure.Height(); ++y) {
                    for (int32_t x = 0; x < figure.Width(); ++x) {
                        Colour c = figure.At(x, y);
                        // Night tint: red and green drop to 60%, blue to 80%, and alpha is kept.
                        // For example, (200,150,100) becomes (120,90,80).
                        figure.Set(x, y, Colour{uint8_t(c.r * 6 / 10), uint8_t(c.g * 6 / 10), uint8_t(c.b * 8 / 10), c.a});
                    }
                }
            }
            char name[48];
            // f=0..2 gives names like img/st/st_mi0a.png. The longest name,
            // img/st/st_mi_night1a.png, has 24 characters, well within the 48-byte buffer.
            std::snprintf(name, sizeof name, "img/st/%s%Xa.png", entry.base, f);
            game.Image(name, ViewerFigure(figure)).In(kSystemPack);
        }
    }
}

void AddPictures(Game& game)
{
    // The plain logo goes into the system pack.
    game.Image(kLooseFile, Logo("ヴェスク・ヴォスク制作室")).In(kSystemPack);
    Picture newerLogo = Logo("ヴェスク・ヴォスク制作室");
    fixtures::DrawTextCentred(newerLogo, "presents", 0, 330, kScreenW, 24, TitleText(18, {180, 180, 220}));
    // The same name again, this time with "presents" drawn under the logo, and no In call.
    game.Image(kLooseFile, newerLogo);
    game.Image("img/logo_spark.mng", LogoSpark()).In(kSystemPack);
    game.Image(kUpdatedFile, Title("星見の丘")).In(kSystemPack);
    Picture revised = Title("星見の丘");
    fixtures::DrawText(revised, "改訂版 1.01", 660, 570, TitleText(16, {200, 200, 230}));
    game.Image(kUpdatedFile, revised).In(kUpdatePack);
    game.Image("img/bg_extra.png", ExtrasBackdrop()).In(kSystemPack);
    game.Image("img/bg_hill_day.png", Hill(Time::Day)).In(kSystemPack);
    game.Image("img/bg_room.bmp", Room()).In(kSystemPack);
    game.Image("img/bg_kitchen.png", Kitchen()).In(kSystemPack);
    // This overload takes the canvas size, kFigureW by kFigureH, together with the figure's
    // layers.
    game.Image("img/ch_miroha.psd", kFigureW, kFigureH, FigureLayers(Girl::Miroha, Mood::Calm)).In(kSystemPack);
    game.Image("img/ch_nowa.png", Figure(Girl::Nowa, Mood::Calm)).In(kSystemPack);
    game.Image("img/ch_yosera.png", Figure(Girl::Yosera, Mood::Smile)).In(kSystemPack);
    game.Image("img/shooting_star.mng", ShootingStar()).In(kSystemPack);
    // Each event name becomes img/ev/<name>.png, with the picture drawn by EventPicture from the
    // same name.
    for (const char* name : {"ev_mi01", "ev_mi02", "ev_no01", "ev_no02", "ev_yo01", "ev_yo02", "ev_yo03", "ev_etc01",
                             "ev_bg1", "ev_bg2", "ev_bg3"}) {
        game.Image("img/ev/" + std::string(name) + ".png", EventPicture(name)).In(kSystemPack);
    }
    game.Image("img/bg/bg_end.png", EndPicture()).In(kSystemPack);
    AddViewerPictures(game);

    // Captured by value by the diagonal rule only.
    const double pi = 3.14159265358979;
    game.Image("rule/circle.png", Rule([](double x, double y) {
                   // x differences are scaled by 4/3 before the distance is measured. The centre
                   // gives 1. The top edge centre (0.5,0) is 0.5 away and gives about 0.41. A
                   // corner is about 0.83 away and gives about 0.02.
                   return 1 - std::hypot((x - 0.5) * 4 / 3, y - 0.5) / 0.85;
               })).In(kSystemPack);
    game.Image("rule/blinds.png", Rule([](double, double y) {
                   // fmod repeats every tenth of the height, giving ten bands that each ramp from
                   // 0 to 0.8, plus a 0.2-weighted term that is largest at the top. For example,
                   // y=0.15 gives 0.5*0.8 + 0.85*0.2 = 0.57.
                   return std::fmod(y * 10, 1.0) * 0.8 + (1 - y) * 0.2;
               })).In(kSystemPack);
    game.Image("rule/diagonal.png", Rule([pi](double x, double y) {
                   // Mostly (x+y)/2 scaled to 0..0.9, plus a ripple of amplitude 0.05 along x. For
                   // example, (0.25,0.25) gives 0.225, where the sine term is zero.
                   return (x + y) / 2 * 0.9 + 0.05 * std::sin(x * 20 * pi);
               })).In(kSystemPack);
}

void AddScreens(Game& game)
{
    game.Image("sys_if_main.mng", gamebuilder::MessageWindowLayout()).In(kSystemPack);
    game.Image("sys_if_select.mng", gamebuilder::ChoiceBoxLayout()).In(kSystemPack);
    // Makes sys_anime_wait.mng, sys_anime_skip.mng and sys_anime_auto.mng.
    for (const char* kind : {"wait", "skip", "auto"}) {
        game.Image("sys_anime_" + std::string(kind) + ".mng", gamebuilder::IndicatorAnimation(kind)).In(kSystemPack);
    }
    game.Image("sys_if_log.mng", BacklogLayout()).In(kSystemPack);
    game.Image("sys_if_log_face.mng", BacklogFaces()).In(kSystemPack);
    Picture cursor = fixtures::Panel(16, 40, Colour{255, 230, 150}, Colour{220, 170, 80}, Colour{120, 80, 30}, 5);
    game.Image("sys_if_log_cur.png", cursor).In(kSystemPack);
    game.Image("sys_if_save.mng", SaveLayout(true)).In(kSystemPack);
    game.Image("sys_if_load.mng", SaveLayout(false)).In(kSystemPack);
    game.Image("sys_if_save_num.mng", SaveDigits()).In(kSystemPack);
    Picture badge = fixtures::Panel(44, 22, Colour{255, 120, 100}, Colour{200, 50, 40}, Colour{255, 220, 200}, 6);
    fixtures::DrawTextCentred(badge, "NEW", 0, 0, 44, 22, GameText(14));
    game.Image("sys_if_save_new.png", badge).In(kSystemPack);

    game.Image("map/屋内.mng", MapLayout(true)).In(kSystemPack);
    game.Image("map/屋外.mng", MapLayout(false)).In(kSystemPack);
    for (const char* place : {"書斎", "台所", "庭", "池"}) {
        game.Image("map/icon/" + std::string(place) + ".mng", PlaceIcon(place)).In(kSystemPack);
    }
    // MapCharacter takes an int, so each Girl is cast to int.
    game.Image("map/char/ミロハ.mng", MapCharacter(int(Girl::Miroha))).In(kSystemPack);
    game.Image("map/char/ノワ.mng", MapCharacter(int(Girl::Nowa))).In(kSystemPack);

    // Menu spots are numbered in their order on screen: the engine takes them in name order, so
    // AutoCursor starts on the first and the arrow keys walk them in the order they are seen.
    game.Image("menu/title.mng", ButtonMenu(290, 300, 180, 44,
                                            {{"1START", "はじめから"}, {"2LOAD", "つづきから"},
                                             {"3EXTRA", "おまけ"}, {"4QUIT", "おわる"}},
                                            true))
        .In(kSystemPack);
    // Horizontal menu: five 110-wide buttons with 14-pixel gaps give a panel 5*124-14+40 = 646
    // wide, starting at x=70.
    game.Image("menu/extra.mng", ButtonMenu(70, 470, 110, 50,
                                            {{"1CG", "ＣＧ"}, {"2REPLAY", "回想"}, {"3MUSIC", "音楽"}, {"4VIEW", "立ち絵"},
                                             {"5BACK", "戻る"}},
                                            false))
        .In(kSystemPack);
    // Added with File rather than Image, because ItemsMenuPsd returns the already-encoded PSD
    // bytes as a string.
    game.File("menu/items.psd", ItemsMenuPsd()).In(kSystemPack);
    game.Image("sys_if_meter.mng", MeterLayout(true)).In(kSystemPack);
    game.Image("sys_if_meter2.mng", MeterLayout(false)).In(kSystemPack);
    // Both helpers are given the pack name to place their files in.
    AddRooms(game, kSystemPack);
    AddCredits(game, kSystemPack);
}

void AddSounds(Game& game)
{
    // BGM100..BGM112. The last piece gets 24 as the second argument to Music; the others get 12.
    for (int piece = 100; piece <= 112; ++piece) {
        char name[24];
        // %03d zero-pads, so piece 7 becomes bgm/BGM007.ogg.
        std::snprintf(name, sizeof name, "bgm/BGM%03d.ogg", piece);
        game.Sound(name, Music(piece, piece == 112 ? 24 : 12)).In(kSystemPack);
    }
    for (int piece = 1; piece <= 20; ++piece) {
        char name[24];
        std::snprintf(name, sizeof name, "bgm/BGM%03d.ogg", piece);
        // Pieces 1..20 share the name pattern of the loop above but get 6 as the second argument.
        game.Sound(name, Music(piece, 6)).In(kSystemPack);
    }
    game.Sound("env/ENV_044.ogg", Ambience(false, 6)).In(kSystemPack);
    game.Sound("env/env_rain.ogg", Ambience(true, 6)).In(kSystemPack);
    game.Sound("se/SE_028.ogg", Effect("knock")).In(kSystemPack);
    for (const char* step : {"0", "1", "2"}) {
        game.Sound("se/se_step" + std::string(step) + ".ogg", Effect("step" + std::string(step))).In(kSystemPack);
    }
    game.Sound("se/se_bell.ogg", Effect("bell")).In(kSystemPack);
    game.Sound("se/se_wind.ogg", Effect("wind")).In(kSystemPack);
    for (int n : {3, 5, 6, 7, 11, 13, 14, 15}) {
        char name[24];
        // Makes file names sys_se03.ogg .. sys_se15.ogg, while the effect names below are
        // unpadded, such as sys3.
        std::snprintf(name, sizeof name, "sys_se%02d.ogg", n);
        game.Sound(name, Effect("sys" + std::to_string(n))).In(kSystemPack);
    }
}

// The voices, spoken side by side; silent when the synthesizer is missing or asked not to speak.
bool AddVoices(Game& game, const SampleOptions& options, std::string& notes, std::string& error)
{
    std::ifstream in(options.sources + "/voices.txt", std::ios::binary);
    if (!in) {
        error = "cannot read " + options.sources + "/voices.txt";
        return false;
    }
    const std::vector<VoiceLine> lines = ParseVoiceLines(std::string(std::istreambuf_iterator<char>(in), {}));
    // An empty speaker selects silent voices. FindSpeaker is only called when options.speak is
    // set.
    const std::string speaker = options.speak ? FindSpeaker() : std::string();
    std::vector<std::future<gamebuilder::Pcm>> spoken;
    for (const VoiceLine& line : lines) {
        // One async task per line. speaker is captured by reference and stays alive until the loop
        // below has called get on every future. line is captured by copy, so each task has its
        // own.
        spoken.push_back(std::async(std::launch::async, [&speaker, line] {
            gamebuilder::Pcm pcm;
            std::string ignored;
            // Falls back to SilentVoice when there is no speaker or when Speak returns false.
            // Speak's error text is dropped.
            return !speaker.empty() && Speak(speaker, line, pcm, ignored) ? pcm : SilentVoice(line);
        }));
    }
    int voiced = 0;
    // Results are taken in input order, so each voice file pairs with lines[i] whatever order the
    // tasks finish in.
    for (size_t i = 0; i < lines.size(); ++i) {
        gamebuilder::Pcm pcm = spoken[i].get();
        // A voice counts as spoken when any sample is nonzero. An empty pcm counts as silent.
        bool silent = true;
        for (int16_t sample : pcm.samples) {
            silent = silent && sample == 0;
        }
        voiced += silent ? 0 : 1;
        game.Sound("voice/" + lines[i].name + ".ogg", pcm).In(kSystemPack);
    }
    // For example, "12 of 40 voices spoken".
    notes = std::to_string(voiced) + " of " + std::to_string(lines.size()) + " voices spoken";
    if (speaker.empty()) {
        // Tells apart a requested silence from a missing synthesizer.
        notes += options.speak ? " (espeak-ng is not installed: the voices are silent)" : " (silent voices asked for)";
    }
    return true;
}

}  // namespace

bool SampleGame(const SampleOptions& options, Game& game, std::string& notes, std::string& error)
{
    // The configuration is placed in the system pack.
    game.configPack = kSystemPack;
    // Both packs are declared before anything is placed in them.
    game.Pack(kSystemPack, 0);
    game.Pack(kUpdatePack, kUpdatePriority);
    // Scripts and configuration from the data folder go to the system pack. On failure the
    // function returns at once, before anything is generated.
    if (!game.Sources(options.sources + "/data", error, kSystemPack)) {
        return false;
    }
    AddPictures(game);
    AddScreens(game);
    AddSounds(game);
    if (!AddVoices(game, options, notes, error)) {
        return false;
    }
    // The opening movie, played by the first start and by the replay room.
    game.Movie("op.mpg", OpeningMovie());
    return true;
}

}  // namespace sample
