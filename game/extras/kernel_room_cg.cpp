/*
 * Runs the CG gallery. RunCgRoom runs the rate script, reads each heroine's rate, and draws the
 * rates and meters on the work screen. It then waits for a heroine, the replay room or leaving.
 * RunCgPage shows one page of a heroine's thumbnails. BuildCgPage redraws the page, sets which
 * page and heroine buttons are shown and enabled, and draws the rate or the completion picture. It
 * then fills spots2 from the page's text file. numberB holds the heroine and numberA the page
 * between these calls. RunCgRoom fills rates before it hands over to a page.
 */
#include "game/extras/kernel_room_impl.h"

#include "foundation/buf.h"
#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/whole_file.h"
#include "game/kernel/kernel.h"
#include "game/program/events.h"
#include "game/script/script.h"
#include "graphics/canvas.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/raster/blt.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"

#include <algorithm>

namespace {

constexpr char kRateScript[] = "_total_cg.txt";
constexpr char kTotalRate[] = "ＣＧ回収率";
constexpr int kRatedHeroines = 4;
// Per heroine: the name in her rate variable "%sＣＧ回収率" and her number of pages.
constexpr const char* kRateNames[kRatedHeroines] = {"ミロハ", "ノワ", "ヨセラ", "その他"};
// Pages per heroine, heroine 1 first. The fifth heroine has no rate name, and RunCgRoom counts her
// as complete.
constexpr int32_t kPages[] = {2, 2, 3, 1, 2};
constexpr int kMaxPages = 3;
constexpr int32_t kFullRate = 100;
// The thumbnail's count sits at this place of its own picture.
constexpr int32_t kCountX = 60;
constexpr int32_t kCountY = 82;
// The viewer shows every picture of these, the backgrounds, whatever the flags say.
constexpr int32_t kUnlockedHeroine = 5;
constexpr int32_t kOverlayWidth = 800;
constexpr int32_t kOverlayHeight = 600;

// The slot number of a thumbnail spot "00" to "08"; -1 for any other name.
int SlotOf(const std::string& spot)
{
    // A name with any non-digit, such as "P1", gives -1 before StrToInt is reached.
    if (spot.empty() || !std::all_of(spot.begin(), spot.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const int32_t slot = StrToInt(spot.c_str());
    return slot < kCgSlots ? slot : -1;
}

}  // namespace

bool cKernelRoom::impl::RunCgRoom()
{
    cScript* script = cScript::RoomInstance();
    // If the rate script cannot start, the whole run ends.
    if (!script->Start(kRateScript)) {
        return false;
    }
    // The script runs to its end within this call, unless event pumping fails first.
    while (cEvents::Instance()->Pump() && script->Step()) {
    }
    for (int i = 0; i < kRatedHeroines; ++i) {
        rates[i] = cKernel::Instance()->Evaluate(StrFormat("%sＣＧ回収率", kRateNames[i]).c_str());
    }
    // The fifth heroine's rate is fixed at 100.
    rates[kRatedHeroines] = kFullRate;

    cMultiImage smallDigits;
    cMultiImage totalDigits;
    if (!OpenLayout("sys_room_cg.mng")) {
        return false;
    }
    cCanvas overlay;
    // The frame is drawn once onto its own 800 x 600 canvas and laid over the spots every frame.
    overlay.Create(4, kOverlayWidth, kOverlayHeight);
    overlay.Draw(layout.GetImage("FRAME"));
    if (!smallDigits.Load("sys_room_cg_num.mng") || !totalDigits.Load("sys_room_cg_num2.mng")) {
        return false;
    }
    DrawRates(smallDigits, totalDigits);

    numberA = 0;
    numberB = 0;
    cScreen& display = cScreen::Instance();
    CommandId command = NONE;
    while (NextFrame(command)) {
        if (command == CANCEL) {
            Sound(kSoundMove);
            break;
        }
        // numberB is checked before this frame's click is read, so a heroine chosen in one frame
        // opens her first page on the next frame.
        if (numberB != 0) {
            Sound(kSoundEnter);
            numberA = 1;
            room = kCgPage;
            return true;
        }
        const std::string clicked = Clicked(spots, command);
        if (clicked == "BACK") {
            Sound(kSoundMove);
            break;
        }
        if (clicked == "REPLAY") {
            Sound(kSoundEnter);
            room = kReplayRoom;
            return true;
        }
        if (!clicked.empty()) {
            numberB = StrToInt(clicked.c_str());
            // Numbers outside 0 to kHeroines become 0, which keeps the player in this room.
            if (numberB < 0 || numberB > kHeroines) {
                numberB = 0;
            }
        }
        if (command == LEFT || command == UP) {
            spots.FocusPrev();
        } else if (command == RIGHT || command == DOWN) {
            spots.FocusNext();
        }
        display.Copy(workScreen);
        spots.Draw(display);
        spots.DrawHelp(display);
        display.Draw(overlay);
        display.Present(true);
    }
    // Leaving blanks the display.
    room = kLeave;
    display.Fill(RgbColor{});
    display.Present(false);
    return true;
}

// Each heroine's rate as a number and a meter: the bar as long as the rate, or the full bar from
// 100 on; and the total rate.
void cKernelRoom::impl::DrawRates(const cMultiImage& smallDigits, const cMultiImage& totalDigits)
{
    cImage& meter = layout.GetImage("METER");
    cImage& bar = layout.GetImage("METER1");
    cImage& fullBar = layout.GetImage("METER2");
    for (int i = 1; i <= kRatedHeroines; ++i) {
        const cRect& number = layout.GetRect(StrFormat("P%d", i).c_str());
        const cRect& gauge = layout.GetRect(StrFormat("G%d", i).c_str());
        const int32_t rate = rates[i - 1];
        DrawDigits(workScreen, smallDigits, "%3d", rate, number.x, number.y, 16);
        // The bars are placed against the meter's frame, and the frame at the gauge's corner.
        const int64_t dx = int64_t(gauge.x) - meter.GetX();
        const int64_t dy = int64_t(gauge.y) - meter.GetY();
        if (rate >= kFullRate) {
            DrawAt(workScreen, fullBar, fullBar.GetX() + dx, fullBar.GetY() + dy);
        } else {
            // Example: a bar 200 wide at rate 37 shows 74 columns; a negative rate shows none.
            const int64_t width = std::max<int64_t>(int64_t(bar.GetWidth()) * rate / kFullRate, 0);
            workScreen.DrawPart(bar, Saturate(bar.GetX() + dx), Saturate(bar.GetY() + dy), int32_t(width),
                                bar.GetHeight(), 0, 0);
        }
        // The meter is drawn after the bar, so its frame lies over the bar.
        DrawAt(workScreen, meter, gauge.x, gauge.y);
    }
    const cRect& total = layout.GetRect("TOTAL");
    // The total rate is read from its own variable, not summed from the heroines' rates.
    DrawDigits(workScreen, totalDigits, "%3d", cKernel::Instance()->Evaluate(kTotalRate), total.x, total.y, 25);
}

bool cKernelRoom::impl::RunCgPage()
{
    // A heroine number outside 1 to kHeroines, or a missing page file, ends the whole run.
    if (!OpenLayout("sys_room_cg_main.mng") || !BuildCgPage()) {
        return false;
    }
    CommandId command = NONE;
    while (NextFrame(command)) {
        const std::string clicked = Clicked(spots, command);
        if (Leaves(command, clicked)) {
            break;
        }
        // An empty name reads '\0' here, so only page buttons ("P2" selects page 2) and heroine
        // buttons ("3" selects heroine 3 at page 1) rebuild the page.
        if (clicked[0] == 'P' || StartsWithDigit(clicked)) {
            Sound(kSoundMove);
            if (clicked[0] == 'P') {
                numberA = StrToInt(clicked.c_str() + 1);
            } else {
                numberB = StrToInt(clicked.c_str());
                numberA = 1;
            }
            if (!BuildCgPage()) {
                return false;
            }
        }
        // The thumbnails are a second spot map, checked with the same command.
        const std::string thumbnail = Clicked(spots2, command);
        if (SlotOf(thumbnail) >= 0) {
            ShowViewer(SlotOf(thumbnail));
            if (!BuildCgPage()) {
                return false;
            }
            // The frame after the viewer is skipped; the next frame redraws the rebuilt page.
            continue;
        }
        MoveOnPage(command);
        Show({&spots, &spots2});
    }
    room = kCgRoom;
    return true;
}

// The arrow keys walk the 3 x 3 thumbnails and leave them for the page and heroine buttons at the
// edges.
void cKernelRoom::impl::MoveOnPage(CommandId command)
{
    if (command != LEFT && command != RIGHT && command != UP && command != DOWN) {
        return;
    }
    const char* thumbnail = spots2.GetHovered();
    if (thumbnail) {
        const int32_t steps[] = {-1, 1, -3, 3};  // LEFT, RIGHT, UP, DOWN
        // This relies on RIGHT, UP and DOWN following LEFT in that order. Example: from "04", UP
        // gives "01". From "01", UP gives -2, which no thumbnail has, so focus goes to the heroine
        // buttons.
        const int32_t n = StrToInt(thumbnail) + steps[command - LEFT];
        if (!spots2.SetFocus(StrFormat("%02d", n).c_str())) {
            // Focus is put on "2" or "P2" and then steps back one, to whichever spot precedes it
            // in the map's order.
            spots.SetFocus(n < 0 ? "2" : "P2");
            spots.FocusPrev();
        }
    } else if (spots.GetHovered()) {
        if (command == LEFT) {
            spots.FocusPrev();
        } else if (command == RIGHT) {
            spots.FocusNext();
        } else {
            // UP or DOWN from a button goes to the first thumbnail.
            spots2.SetFocus("00");
        }
    } else {
        // With nothing hovered, any arrow key focuses a thumbnail.
        spots2.FocusNext();
    }
}

bool cKernelRoom::impl::BuildCgPage()
{
    const int32_t heroine = numberB;
    const int32_t page = numberA;
    if (heroine < 1 || heroine > kHeroines) {
        return false;
    }
    workScreen.Draw(layout.GetImage("BASE"));
    // Heroine 2, page 3 draws IMAGE "MR23".
    workScreen.Draw(layout.GetImage(StrFormat("MR%d%d", heroine, page).c_str()));
    spots.EnableAll();
    for (int k = 1; k <= kMaxPages; ++k) {
        const std::string name = StrFormat("P%d", k);
        // Page buttons past the heroine's page count are hidden; heroine 4, with one page, hides
        // P2 and P3.
        if (kPages[heroine - 1] < k) {
            spots.Hide(name.c_str());
        } else {
            spots.Show(name.c_str());
        }
        // The current page and heroine buttons are disabled, so they cannot be chosen again.
        if (k == page) {
            spots.Disable(name.c_str());
        } else {
            spots.Enable(name.c_str());
        }
    }
    for (int k = 1; k <= kHeroines; ++k) {
        const std::string name = StrFormat("%d", k);
        if (k == heroine) {
            spots.Disable(name.c_str());
        } else {
            spots.Enable(name.c_str());
        }
    }

    const int32_t rate = rates[heroine - 1];
    // Below 100 percent, the progress picture and a two-digit rate are shown; otherwise the
    // heroine's own completion picture.
    if (rate < kFullRate) {
        workScreen.Draw(layout.GetImage("PROG"));
        cMultiImage digits;
        if (!digits.Load("sys_room_cg_main_num2.mng")) {
            return false;
        }
        const cRect& place = layout.GetRect("COMP");
        DrawDigits(workScreen, digits, "%2d", rate, place.x, place.y, 36);
    } else {
        workScreen.Draw(layout.GetImage(StrFormat("COMP%d", heroine).c_str()));
    }

    cBuf file;
    // Heroine 2, page 3 reads "sys_room_cg_23.txt".
    if (!LoadWholeFile(file, StrFormat("sys_room_cg_%d%d.txt", heroine, page).c_str())) {
        return false;
    }
    const std::vector<cCgSlot> slots = ReadCgPage(file.GetData(), file.GetSize());
    // The thumbnail map is replaced whole, so nothing of the previous page remains.
    spots2 = cSpotMap();
    if (!thumbDigits.Load("sys_room_cg_main_num.mng")) {
        return false;
    }
    // Every picture list is emptied first, so a slot left empty on this page opens nothing in the
    // viewer.
    for (std::vector<std::string>& pictures : viewerLists) {
        pictures.clear();
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const cCgSlot& slot = slots[i];
        if (!slot.IsFilled()) {
            continue;
        }
        // Slot 3 becomes spot "03", the name of its RECT and the form that SlotOf reads back.
        const std::string spot = StrFormat("%02zu", i);
        const cRect& place = layout.GetRect(spot.c_str());
        viewerLists[i] = slot.pictures;
        // The unlocked heroine always gets -1: shown, with no count. For the others the variable
        // named by the slot's head gives the count, and 0 means locked.
        int32_t value = heroine == kUnlockedHeroine ? -1 : cKernel::Instance()->Evaluate(slot.head.c_str());
        if (value != 0) {
            // A count is drawn only over a CG of several pictures.
            if (slot.pictures.size() < 2) {
                value = -1;
            }
            AddThumbnail(spot, "sample/" + slot.head + ".mng", place, value);
            continue;
        }
        cSpritePlain blank;
        if (!blank.Load("sample/blank.png")) {
            return false;
        }
        // A locked slot has only the blank picture as its "enable" look, placed at the slot's
        // rectangle.
        cImage locked = blank.GetImage();
        locked.SetPosition(place.x, place.y);
        spots2.Add(spot.c_str(), "enable", locked);
    }
    spots2.EnableAll();
    return true;
}

// Every frame of the thumbnail's file becomes a look of the spot, with the count drawn on it when
// value is positive; the first frame is the spot's mask as well. A file that cannot be read adds
// nothing.
void cKernelRoom::impl::AddThumbnail(const std::string& spot, const std::string& file, const cRect& place,
                                     int32_t value)
{
    cImageList frames;
    if (!ReadImageListFile(file.c_str(), frames)) {
        return;
    }
    for (size_t i = 0; i < frames.frames.size(); ++i) {
        cCanvas look;
        // Each look is a separate copy, so the count is drawn on the look and not on the file's
        // frame.
        look.DeepCopy(frames.frames[i]);
        if (value > 0) {
            DrawDigits(look, thumbDigits, "%2d", value, kCountX, kCountY, 16);
        }
        look.SetPosition(place.x, place.y);
        spots2.Add(spot.c_str(), frames.frames[i].GetTitle(), look);
        if (i == 0) {
            // The first frame also serves as the spot's hit mask.
            spots2.Add(spot.c_str(), "mask", look);
        }
    }
}

void cKernelRoom::impl::ShowViewer(int slot)
{
    if (slot < 0 || slot >= kCgSlots) {
        return;
    }
    std::vector<std::string> shown;
    for (const std::string& name : viewerLists[slot]) {
        // Only pictures whose flag is set are shown, except for the unlocked heroine, whose
        // pictures are all shown.
        if (numberB == kUnlockedHeroine || IsRoomFlagSet(name)) {
            shown.push_back(name);
        }
    }
    // No sound is played when nothing is unlocked; the viewer then returns at once.
    if (!shown.empty()) {
        Sound(kSoundEnter);
    }
    cScreen& display = cScreen::Instance();
    CommandId command = NONE;
    for (const std::string& name : shown) {
        cSpritePlain picture;
        if (!picture.Load(("img/" + name).c_str())) {
            return;
        }
        // Each picture is drawn once. A CLICK moves on to the next picture, CANCEL closes the
        // viewer, and a picture that cannot be read ends it.
        display.Draw(picture);
        while (NextFrame(command)) {
            if (command == CANCEL) {
                Sound(kSoundMove);
                return;
            }
            if (command == CLICK) {
                Sound(kSoundMove);
                break;
            }
            display.Present(true);
        }
    }
}
