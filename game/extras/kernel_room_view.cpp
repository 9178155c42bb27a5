/*
 * Runs the scene viewer with three cursors into the loaded group. viewList picks a list, viewEntry
 * an entry in it, and viewFrame a frame of that entry. LoadViewGroup rereads the view list,
 * refills viewLists with the group's lines and resets the cursors. ShowViewPicture must follow it:
 * it wraps the cursors, sets which buttons are visible and draws the picture. The loop moves the
 * cursors with the "C", "F" and "P" spots and loads another group with a spot starting with 'M'.
 */
#include "game/extras/kernel_room_impl.h"

#include "foundation/buf.h"
#include "foundation/str_util.h"
#include "foundation/whole_file.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"

#include <algorithm>

namespace {

constexpr char kViewList[] = "sys_room_view.txt";
// This group is loaded when the viewer opens.
constexpr char kFirstGroup[] = "MRMR";
// The groups behind "YOSE", shown when it is clicked and hidden with every new picture.
constexpr const char* kMoreGroups[] = {"MRYO", "MRPA", "MRKU"};
// The picture stands on the floor of the viewer's stage: its bottom centre at this point.
constexpr int32_t kStageX = 250;
constexpr int32_t kStageY = 600;
constexpr int32_t kBottomCentre = 5;

// n moved into 0 .. m - 1, m > 0.
int32_t Wrap(int32_t n, int32_t m)
{
    // C++ % keeps the sign of n, so Wrap(-1, 3) gives -1 + 3 = 2 and Wrap(4, 3) gives 1.
    const int32_t r = n % m;
    return r < 0 ? r + m : r;
}

void HideBoth(cSpotMap& spots, const char* forward, const char* back)
{
    spots.Hide(forward);
    spots.Hide(back);
}

}  // namespace

bool cKernelRoom::impl::RunSceneViewer()
{
    if (!OpenLayout("sys_room_view.mng") || !LoadViewGroup(kFirstGroup) || !ShowViewPicture()) {
        return false;
    }
    CommandId command = NONE;
    while (NextFrame(command)) {
        const std::string clicked = Clicked(spots, command);
        if (Leaves(command, clicked)) {
            // Breaking out reaches the same room = kLeave as when input is disabled.
            break;
        }
        if (clicked == "YOSE") {
            Sound(kSoundMove);
            for (const char* group : kMoreGroups) {
                spots.Show(group);
            }
        } else if (clicked[0] == 'C' || clicked[0] == 'F' || clicked[0] == 'P') {
            // The letter alone steps forward, with anything after it back.
            const int32_t step = clicked.size() == 1 ? 1 : -1;
            // A cursor may leave its range here; ShowViewPicture wraps it, so "CP" on entry 0 goes
            // to the last entry.
            int32_t& position = clicked[0] == 'C' ? viewEntry : clicked[0] == 'F' ? viewFrame : viewList;
            position += step;
            Sound(kSoundMove);
            ShowViewPicture();
        } else if (clicked[0] == 'M') {
            Sound(kSoundEnter);
            if (!LoadViewGroup(clicked.c_str()) || !ShowViewPicture()) {
                return false;
            }
        }
        Show({&spots});
    }
    room = kLeave;
    return true;
}

bool cKernelRoom::impl::LoadViewGroup(const char* name)
{
    cBuf file;
    if (!LoadWholeFile(file, kViewList)) {
        return false;
    }
    // A new group starts at its first list, entry and frame.
    viewList = viewListCount = viewEntry = viewFrame = 0;
    for (std::vector<cViewEntry>& list : viewLists) {
        list.clear();
    }
    for (const cViewLine& line : ReadViewList(file.GetData(), file.GetSize())) {
        if (StrEqualNoCase(line.group, name)) {
            // ReadViewList has already kept line.list within 0 to kViewLists - 1.
            viewLists[line.list].push_back({line.base, line.frames});
            // The count is one past the highest list used. Lines only in lists 0 and 2 give 3,
            // with list 1 empty, which ShowViewPicture rejects.
            viewListCount = std::max(viewListCount, line.list + 1);
        }
    }
    return viewListCount > 0;
}

// The positions wrap into their ranges; the buttons that would lead nowhere are hidden.
bool cKernelRoom::impl::ShowViewPicture()
{
    if (viewListCount <= 0) {
        return false;
    }
    // The list is wrapped first because the entry's range depends on that list's size.
    viewList = Wrap(viewList, viewListCount);
    const std::vector<cViewEntry>& list = viewLists[viewList];
    if (list.empty()) {
        return false;
    }
    viewEntry = Wrap(viewEntry, int32_t(list.size()));
    const cViewEntry& entry = list[size_t(viewEntry)];
    if (entry.frames <= 0) {
        return false;
    }
    viewFrame = Wrap(viewFrame, entry.frames);

    // The groups behind "YOSE" are hidden again with every new picture.
    spots.ShowAll();
    for (const char* group : kMoreGroups) {
        spots.Hide(group);
    }
    if (viewListCount == 1) {
        HideBoth(spots, "P", "PP");
    }
    if (list.size() == 1) {
        HideBoth(spots, "C", "CP");
    }
    if (entry.frames == 1) {
        HideBoth(spots, "F", "FP");
    }
    cSpritePlain picture;
    // The frame is written in upper-case hex: base "abc" with frame 10 gives "img/abcAa".
    if (!picture.Load(StrFormat("img/%s%Xa", entry.name.c_str(), unsigned(viewFrame)).c_str())) {
        return false;
    }
    workScreen.Draw(layout.GetImage("BASE"));
    workScreen.DrawAnchored(picture, kStageX, kStageY, kBottomCentre);
    return true;
}
