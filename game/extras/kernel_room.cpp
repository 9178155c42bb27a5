/*
 * Holds the extras room loop and the helpers that the rooms share. Run picks the starting room
 * from its name, then loops. Each pass blanks the display, runs the current room through RunRoom
 * and clears what the room loaded. A room hands over by setting room to another value and
 * returning true. It leaves by setting kLeave, or by returning false when a file cannot be read.
 * The helpers load a layout onto the work screen, poll one frame, compose the work screen with
 * spot maps, report clicks and leaving, and draw numbers from digit pictures.
 */
#include "game/extras/kernel_room_impl.h"

#include "foundation/str_util.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/program/events.h"
#include "graphics/raster/blt.h"
#include "graphics/screen.h"

namespace {

struct cRoomName {
    const char* name;
    int8_t room;
};

}  // namespace

cKernelRoom::impl::impl() : workScreen(cScreen::WorkInstance()) {}

bool cKernelRoom::impl::Run(const char* name)
{
    const cRoomName kRooms[] = {
        {"CG", kCgRoom}, {"REPLAY", kReplayRoom}, {"MUSIC", kMusicRoom}, {"VIEW", kSceneViewer}};
    // The numbers carried between rooms are reset, so each run starts fresh.
    numberA = 0;
    numberB = 0;
    room = kLeave;
    for (const cRoomName& entry : kRooms) {
        // A null name is treated as empty, matches no room, and leaves room at kLeave, so the loop
        // never runs.
        if (StrEqualNoCase(name ? name : "", entry.name)) {
            room = entry.room;
        }
    }
    cScreen& display = cScreen::Instance();
    while (room != kLeave && cEvents::Instance()->Pump()) {
        display.Fill(RgbColor{});
        display.Present(false);
        // A room that fails, for example on a missing file, ends the whole run.
        if (!RunRoom()) {
            room = kLeave;
        }
        ClearRoom();
    }
    ClearRoom();
    return true;
}

bool cKernelRoom::impl::RunRoom()
{
    switch (room) {
    case kCgRoom:
        return RunCgRoom();
    case kCgPage:
        return RunCgPage();
    case kReplayRoom:
        return RunReplayRoom();
    case kMusicRoom:
        return RunMusicRoom();
    case kSceneViewer:
        return RunSceneViewer();
    default:
        // Any other room value ends the run.
        room = kLeave;
        return true;
    }
}

void cKernelRoom::impl::ClearRoom()
{
    layout.Clear();
    workScreen.Fill(RgbColor{});
    spots.Clear();
    spots2.Clear();
    thumbDigits.Clear();
}

bool cKernelRoom::impl::OpenLayout(const char* fileName)
{
    if (!layout.Load(fileName)) {
        return false;
    }
    // The base picture goes onto the work screen, which Show copies to the display every frame.
    workScreen.Draw(layout.GetImage("BASE"));
    spots = layout.GetSpotMap();
    spots.EnableAll();
    return true;
}

bool cKernelRoom::impl::NextFrame(CommandId& command)
{
    cEvents* events = cEvents::Instance();
    if (!events->Poll(GAMEMODE_MODAL)) {
        return false;
    }
    command = events->GetCommand();
    return true;
}

void cKernelRoom::impl::Show(std::initializer_list<cSpotMap*> maps)
{
    cScreen& display = cScreen::Instance();
    display.Copy(workScreen);
    for (cSpotMap* map : maps) {
        map->Draw(display);
    }
    display.Present(true);
}

std::string cKernelRoom::impl::Clicked(cSpotMap& map, CommandId command)
{
    const char* hovered = map.GetHovered();
    // Only a CLICK while a spot is hovered gives its name; anything else gives "".
    return hovered && command == CLICK ? hovered : "";
}

bool cKernelRoom::impl::Leaves(CommandId command, const std::string& clicked)
{
    // CANCEL or a click on BACK leaves, with the move sound.
    if (command != CANCEL && clicked != "BACK") {
        return false;
    }
    Sound(kSoundMove);
    return true;
}

void cKernelRoom::impl::Sound(int number)
{
    cKernelSound::Instance()->PlaySystemSE(number);
}

void DrawDigits(cCanvas& canvas, const cMultiImage& digits, const char* format, int32_t value, int32_t x, int32_t y,
                int32_t step)
{
    // Each character of the formatted text, blanks included, names a picture of digits. Example:
    // "%3d" with 7 and step 16 draws "  7" at x, x + 16 and x + 32, each offset by its picture's
    // own position.
    const std::string text = StrFormat(format, value);
    for (size_t i = 0; i < text.size(); ++i) {
        cImage& digit = digits.GetImage(std::string(1, text[i]).c_str());
        DrawAt(canvas, digit, int64_t(digit.GetX()) + x + int64_t(step) * int64_t(i), int64_t(digit.GetY()) + y);
    }
}

void DrawAt(cCanvas& canvas, cImage& image, int64_t x, int64_t y)
{
    canvas.DrawPart(image, Saturate(x), Saturate(y), image.GetWidth(), image.GetHeight(), 0, 0);
}

bool StartsWithDigit(const std::string& name)
{
    return !name.empty() && name[0] >= '0' && name[0] <= '9';
}

bool IsRoomFlagSet(const std::string& name)
{
    // The flag is read as the script expression "$" plus the name; any nonzero value counts as
    // set.
    return cKernel::Instance()->Evaluate(("$" + name).c_str()) != 0;
}

cKernelRoom* cKernelRoom::Instance()
{
    static impl instance;
    return &instance;
}
