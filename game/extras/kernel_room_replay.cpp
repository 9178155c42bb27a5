#include "game/extras/kernel_room_impl.h"

#include "foundation/buf.h"
#include "foundation/str_util.h"
#include "foundation/whole_file.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/view/kernel_view.h"
#include "game/program/events.h"
#include "game/script/script.h"
#include "graphics/screen.h"

namespace {

constexpr char kReplayList[] = "sys_room_replay.txt";
constexpr char kOpening[] = "OP";
constexpr char kOpeningMovie[] = "op.mpg skip";

// Scenes replayed under another name; the second form counts an earlier scene as seen first, so
// the replayed one takes the branch that follows it.
struct cSceneAlias {
    const char* name;
    const char* scene;
    const char* seenFirst;  // nullptr: nothing
};
constexpr cSceneAlias kSceneAliases[] = {
    {"_0931ZdH_A", "0931ZdH", nullptr},
    {"_1051ZeH_A", "1051ZeH", nullptr},
    {"_0931ZdH_B", "0931ZdH", "0511ZdH"},
    {"_1051ZeH_B", "1051ZeH", "0631DeH"},
};

}  // namespace

bool cKernelRoom::impl::RunReplayRoom()
{
    if (!SetUpSide(1)) {
        return false;
    }
    CommandId command = NONE;
    while (NextFrame(command)) {
        const std::string clicked = Clicked(spots, command);
        if (Leaves(command, clicked)) {
            room = kLeave;
            return true;
        }
        if (clicked == "CG") {
            Sound(kSoundEnter);
            room = kCgRoom;
            return true;
        }
        if (clicked == "SIDE1" || clicked == "SIDE2") {
            Sound(kSoundMove);
            if (!SetUpSide(clicked == "SIDE1" ? 1 : 0)) {
                return false;
            }
        } else if (StartsWithDigit(clicked)) {
            Sound(kSoundEnter);
            if (!PlayScene(ReplayScene(clicked))) {
                room = kLeave;
                return true;
            }
            cKernelSystem::Instance()->Reset("");
            if (!SetUpSide(numberB)) {
                return false;
            }
            cEvents::Instance()->Pump();
            continue;
        }
        if (command == LEFT || command == UP) {
            spots.FocusPrev();
        } else if (command == RIGHT || command == DOWN) {
            spots.FocusNext();
        }
        Show({&spots});
    }
    room = kLeave;
    return true;
}

// Side 1 hides the scenes not yet unlocked; side 0 shows them disabled.
bool cKernelRoom::impl::SetUpSide(int32_t side)
{
    numberB = side;
    if (!OpenLayout(side == 1 ? "sys_room_replay_1.mng" : "sys_room_replay_2.mng")) {
        return false;
    }
    cBuf file;
    if (!LoadWholeFile(file, kReplayList)) {
        return false;
    }
    for (const cReplayLine& line : ReadReplayList(file.GetData(), file.GetSize())) {
        if (line.scene.empty() || IsRoomFlagSet(line.scene)) {
            continue;
        }
        if (side == 1) {
            spots.Hide(line.spot.c_str());
        } else {
            spots.Disable(line.spot.c_str());
        }
    }
    return true;
}

// The scene from a cleared view and a new game state, on the room script instance; false when its
// script cannot be started or input was disabled meanwhile.
bool cKernelRoom::impl::PlayScene(std::string scene)
{
    cScreen::BackInstance().Copy(cScreen::Instance());
    cKernelView* view = cKernelView::Instance();
    view->ClearLayers("");
    view->CmdFade("");
    cKernelSystem* system = cKernelSystem::Instance();
    system->Reset("");
    if (StrEqualNoCase(scene, kOpening)) {
        view->CmdMovie(kOpeningMovie);
        return true;
    }
    for (const cSceneAlias& alias : kSceneAliases) {
        if (StrEqualNoCase(scene, alias.name)) {
            if (alias.seenFirst) {
                cKernel::Instance()->MarkSeen(alias.seenFirst);
            }
            scene = alias.scene;
            break;
        }
    }
    cScript* script = cScript::RoomInstance();
    if (!script->Start(scene.c_str())) {
        return false;
    }
    cEvents* events = cEvents::Instance();
    while (events->IsActive()) {
        system->SetChapter("");
        if (!script->Step()) {
            return true;
        }
        // A scene that goes on for long without waiting for the player still answers a close.
        events->KeepAnswering();
    }
    return false;
}
