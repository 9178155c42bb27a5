// The bundled sample game played in the real program by its input script, from the title through
// both chapters, a save, the script's own save screen, the credits and every extras room, back to
// the title and a load of the slot saved at the first message; then quit from the message window.
// Each step waits for the poll of the loop that should read it (the title menu, a message, the
// save screen, a choice, the map), so the run does not depend on how fast the machine is.
#include "e2e/game_process.h"
#include "e2e/sample_frames.h"
#include "game/state_bytes.h"

#include <gtest/gtest.h>

#include <string>

#ifdef VV_SAMPLE_GAME
namespace {

// $F: the folder of the pictures; $G: the game folder. Points are the sample's buttons: the title
// menu's rows, the save screen's slot 00, the items of the menu, the extras menu's rooms and the
// message window's QUIT button.
const char* const kPlay = R"(answer yes
boxes $F/boxes.txt
# The start-up pictures and the opening, then the title menu.
await pointer every 100 key Return
await poll 1
await poll 1
0 grab $F/title.png
0 click 400 341
# Chapter 1: the first message (with ruby), saved in slot 00.
await poll 2
await poll 2
0 grab $F/message.png
0 key Insert
await poll 1
await poll 1
0 grab $F/save.png
0 move 620 89
await poll 1
0 click 620 89
await file $G/save/save000.sav
await poll 1
await poll 1
0 grab $F/saved.png
0 key Escape
# The first choice: the first row.
await poll 3 every 100 key Return
await poll 3
0 grab $F/choice.png
0 key Return
# The items menu: the key.
await pointer every 100 key Return
await poll 1
await poll 1
0 grab $F/items.png
0 move 580 255
await poll 1
0 click 580 255
# The save screen the script opens at the end of the chapter (its own poll comes first).
await poll 2 every 100 key Return
await poll 1 every 100 key Return
await poll 1
await poll 1
0 grab $F/script_save.png
0 key Escape
# Chapter 2: two messages, then the one with the status meter.
await poll 2
await poll 2
0 key Return
await poll 2
await poll 2
0 key Return
await poll 2
await poll 2
0 grab $F/meter.png
await poll 3 every 100 key Return
await poll 3
0 key Return
# The map: the study.
await poll 4 every 100 key Return
await poll 4
0 grab $F/map.png
0 key Return
# The study's message, the shooting star's animation, a message, then the credits.
await poll 2 every 100 key Return
await poll 1 every 100 key Return
await poll 2 every 100 key Return
await poll 1 every 100 key Return
await poll 1
2000 grab $F/credits.png
await poll 2 every 200 key Escape
# Back at the title, the extras open: each room, left with Escape.
await pointer every 100 key Return
await poll 1
await poll 1
0 grab $F/title_after.png
0 click 400 457
await pointer
await poll 1
await poll 1
0 grab $F/extras.png
)"
                          // Each extras room from its button, its picture once it has drawn a few
                          // frames, left with Escape until the extras menu is back.
                          "$ROOMS"
                          R"(# The extras menu's BACK, then the title's LOAD: the load screen, after the script's own poll;
# slot 00.
0 click 641 515
await pointer
await poll 1
0 click 400 399
await poll 1
await poll 1
await poll 1
await poll 1
0 grab $F/load.png
0 move 620 89
await poll 1
0 click 620 89
await poll 2
await poll 2
0 grab $F/loaded.png
0 move 757 436
await poll 2
0 click 757 436
)";

// The extras menu's buttons along its bottom row.
struct Room {
    const char* name;
    int x;
};
constexpr Room kRooms[] = {{"cg", 145}, {"replay", 269}, {"music", 393}, {"view", 517}};
constexpr int kRoomRowY = 515;

std::string RoomVisits()
{
    std::string lines;
    for (const Room& room : kRooms) {
        lines += "0 click " + std::to_string(room.x) + " " + std::to_string(kRoomRowY) + "\n";
        lines += "await poll 1\nawait poll 1\nawait poll 1\nawait poll 1\nawait poll 1\n";
        lines += "0 grab $F/room_" + std::string(room.name) + ".png\n";
        lines += "await pointer every 300 key Escape\nawait poll 1\n";
    }
    return lines;
}

constexpr Rect kMessageText{40, 460, 720, 130};  // the message window below its buttons
constexpr Rect kExtraRow{312, 438, 176, 40};      // the title menu's row that the ending opens
constexpr Rect kSlot00{470, 70, 300, 38};

TEST(SamplePlay, FromTheTitleToTheCreditsAndBackWithASaveAndALoad)
{
    GameFolder game{std::filesystem::path(VV_SAMPLE_GAME)};
    game.Write("VeskVosk.ini", kSampleSettings);
    std::filesystem::create_directories(game.Path("frames"));
    const std::string script =
        Replaced(Replaced(Replaced(kPlay, "$ROOMS", RoomVisits()), "$F", game.Path("frames")), "$G", game.Path());
    GameProcess run(game, script);
    // A whole play; a program stuck on a screen is killed at this bound and its test fails.
    ASSERT_EQ(run.Wait(240), 0) << "frames so far in " << game.Path("frames");

    auto frame = [&](const char* name) { return Frame(game.Read(std::string("frames/") + name)); };
    for (const char* name : {"title.png", "message.png", "save.png", "saved.png", "choice.png", "items.png",
                             "script_save.png", "meter.png", "map.png", "credits.png", "title_after.png",
                             "extras.png", "room_cg.png", "room_replay.png", "room_music.png", "room_view.png",
                             "load.png", "loaded.png"}) {
        const Frame picture = frame(name);
        ASSERT_TRUE(picture.ok) << name;
        EXPECT_EQ(picture.image.GetWidth(), 800) << name;
        EXPECT_EQ(picture.image.GetHeight(), 600) << name;
    }
    const Frame title = frame("title.png");
    const Frame message = frame("message.png");
    // Each screen shows something of its own.
    EXPECT_GT(Changed(title, message, kWholeFrame), 0.5);
    EXPECT_GT(Changed(message, frame("save.png"), kWholeFrame), 0.5);
    EXPECT_GT(Changed(message, frame("choice.png"), kWholeFrame), 0.1);
    EXPECT_GT(Changed(frame("extras.png"), frame("room_cg.png"), kWholeFrame), 0.1);
    EXPECT_GT(Changed(frame("room_cg.png"), frame("room_music.png"), kWholeFrame), 0.1);
    EXPECT_GT(Changed(frame("map.png"), frame("credits.png"), kWholeFrame), 0.5);
    // Slot 00 shows its date once saved.
    EXPECT_GT(Changed(frame("save.png"), frame("saved.png"), kSlot00), 0.02);
    // The ending opened the extras: their row appears in the title menu.
    EXPECT_GT(Changed(title, frame("title_after.png"), kExtraRow), 0.3);
    // The slot loads back to the message it was saved at.
    EXPECT_LT(Changed(message, frame("loaded.png"), kMessageText), 0.01);

    // The slot file holds the chapter title it was saved under (Shift-JIS, as the engine writes).
    const std::string slot = game.Read("save/save000.sav");
    EXPECT_NE(slot.find("第一章　丘の上の天文台"), std::string::npos);
    // The global data keeps the ending seen (G0, "クリア") and the opening seen (G1, "OP").
    const std::string global = game.Read("save/global.dat");
    EXPECT_EQ(global.rfind("BaseData", 0), 0u);
    using state_bytes::Be32;
    using state_bytes::Text8;
    EXPECT_NE(global.find(Text8("UG000") + Be32(1)), std::string::npos);
    EXPECT_NE(global.find(Text8("UG001") + Be32(1)), std::string::npos);
    // The read-text record, written at shut-down, has both chapters and the title.
    const std::string readed = game.Read("save/readed.dat");
    for (const char* file : {"chapter1.txt", "chapter2.txt", "title.txt", "scene_mi01"}) {
        EXPECT_NE(readed.find(file), std::string::npos) << file;
    }
    // The only question asked was whether to quit.
    // (The log is UTF-8: "終了しますか？".)
    EXPECT_EQ(game.Read("frames/boxes.txt"),
              "Vesk! Vosk!\t\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F\n");
}

}  // namespace
#endif
