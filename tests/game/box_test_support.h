#pragma once
// Shared by the tests of the choice, map, image-menu and backlog boxes: a game folder written with
// the builder whose files the engine reaches by their plain names, the main window with the spot
// maps' pointer installed as the game installs it, and frames of input through the event pump.
// The pointer is put on a point the way keyboard focus puts it, through the platform's virtual
// pointer, and the next poll samples it.
#include "foundation/str_util.h"
#include "foundation/test_game.h"
#include "game/program/events.h"
#include "game/program/spot_pointer.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "game_window.h"
#include "graphics/screen.h"
#include "platform/input_script/input_script.h"
#include "platform/windows/message.h"
#include "tools/game_folder.h"
#include "tools/gamebuilder/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = GameWindow();
        ASSERT_NE(window, 0u);
        InstallSpotPointer();
        events->SetEnabled(true);
        // A new window settles its geometry over the first frames.
        for (int i = 0; i < 3; ++i) {
            events->Poll(GAMEMODE_IDLE);
        }
        gOption.AutoCursor = 0;
    }
    void TearDown() override
    {
        Release();
    }

    // Writes the game into a folder of that name and maps every plain name into its data folder;
    // voice names get ".ogg".
    void UseGame(const gamebuilder::Game& game, const std::string& name)
    {
        TestGame::Get().LoadConfig(WriteBoxGame(game, name));
    }

    // Writes the game into a folder of that name; the configuration that maps every plain name
    // into its data folder, voice names with ".ogg".
    static std::string WriteBoxGame(const gamebuilder::Game& game, const std::string& name)
    {
        Folder folder(name);
        WriteGame(game, folder);
        std::string data = folder.relative + "/data";
        std::replace(data.begin(), data.end(), '\\', '/');
        return "[PathMap]\r\nvoice/* = " + data + "/voice/\\1.ogg\r\n* = " + data + "/\\1\r\n";
    }

    // One frame of input; its command.
    CommandId Frame(GameMode mode)
    {
        events->Poll(mode);
        return events->GetCommand();
    }
    CommandId Key(GameMode mode, const char* name)
    {
        EXPECT_TRUE(platform::SendScriptKey(window, name, false, false, false)) << name;
        return Frame(mode);
    }
    // The pointer moved to a client point, then one frame.
    CommandId PointAt(GameMode mode, int32_t x, int32_t y)
    {
        events->SetMousePos(x, y);
        return Frame(mode);
    }
    // A left click at the point; the frame's command is CLICK.
    CommandId Click(GameMode mode, int32_t x, int32_t y)
    {
        events->SetMousePos(x, y);
        EXPECT_TRUE(platform::SendScriptClick(window, x, y, 0));
        return Frame(mode);
    }
    // The pointer moving with the left button held (true) or up, as the window hands it on.
    void Button(bool down)
    {
        events->OnWindowMessage(platform::kWmMouseMove, down ? platform::kMkLButton : 0, 0);
    }
    void Release() { Button(false); }

    // A spot name or label as the tests compare it: "(none)" for null.
    static std::string Shown(const char* name) { return name ? name : "(none)"; }

    platform::WindowId window = 0;
    cEvents* const events = cEvents::Instance();
    SavedOptions options;
};

// The first frame of a layout with that title.
inline const gamebuilder::TitledPicture& FrameOf(const gamebuilder::Layout& layout, const std::string& title)
{
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title == title) {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame " << title;
    static const gamebuilder::TitledPicture none;
    return none;
}

// Every frame of a layout with that title, in order.
inline std::vector<const gamebuilder::TitledPicture*> FramesOf(const gamebuilder::Layout& layout,
                                                              const std::string& title)
{
    std::vector<const gamebuilder::TitledPicture*> out;
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title == title) {
            out.push_back(&frame);
        }
    }
    return out;
}

inline fixtures::Colour ScreenPixel(cImage& screen, int32_t x, int32_t y)
{
    const uint8_t* p = screen.GetPixelAt(x, y);
    return fixtures::Colour{p[2], p[1], p[0]};
}

// Within the rounding of one blend.
inline bool Near(fixtures::Colour a, fixtures::Colour b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

inline std::string Describe(fixtures::Colour c)
{
    return StrFormat("(%d, %d, %d)", c.r, c.g, c.b);
}

// Whether the two screens hold the same pixels inside the rectangle.
inline bool SameArea(cImage& a, cImage& b, const cRect& area)
{
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
        for (int32_t x = area.x; x < area.x + area.w; ++x) {
            if (!(ScreenPixel(a, x, y) == ScreenPixel(b, x, y))) {
                return false;
            }
        }
    }
    return true;
}
