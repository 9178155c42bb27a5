#include "foundation/debug_log.h"
#include "foundation/path.h"
#include "foundation/save.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "game/kernel/kernel_impl.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/kernel/save_info.h"
#include "game/kernel/slot_file.h"
#include "game/kernel/view/kernel_view.h"
#include "game/message/msg.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/script/script.h"
#include "graphics/screen.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLastSlot = 999;
constexpr int kQuickSaves = 3;
constexpr int kSystemSoundLoaded = 11;
constexpr int kSystemSoundSaved = 13;

// The whole slot file for the game as it stands; false, with nothing in bytes to be used, when
// the game cannot be saved: no chapter title yet, or one too long for the header.
bool MakeSlotFile(cStream& bytes)
{
    cSaveInfo info;
    cKernelView::Instance()->MakeThumbnail(info);
    info.title = cKernelSystem::Instance()->GetChapter();
    info.SetDate();
    if (info.title.empty()) {
        return false;
    }
    cSave root;
    {
        cSave game(kSlotGameNode, root);
        cKernel::impl::ExchangeSections(game);
    }
    return info.Write(bytes) && root.Save(bytes);
}

// The saved game is acknowledged by a white frame until the next one is drawn, and a sound.
void ShowSaved()
{
    cScreen& display = cScreen::Instance();
    display.Fill(RgbColor{255, 255, 255});
    display.Present(true);
    cKernelSound::Instance()->PlaySystemSE(kSystemSoundSaved);
}

}  // namespace

std::string cKernel::impl::SaveFileName(int slot)
{
    std::string name = slot < 0 ? StrFormat("quick%lld", -static_cast<long long>(slot)) : StrFormat("save%03d", slot);
    return GetSaveFilePath(name + ".sav");
}

void cKernel::impl::ExchangeSections(cSave& node)
{
    node.SerializeChild(kSlotSystem, *cKernelSystem::Instance());
    node.SerializeChild(kSlotSound, *cKernelSound::Instance());
    node.SerializeChild(kSlotView, *cKernelView::Instance());
    node.SerializeChild(kSlotScript, *cScript::Instance());
    if (!node.IsLoading()) {
        // The restored game shows the message on screen again only when it resumes at its text.
        cMsg::Instance()->SetRepeatOnLoad(cScript::Instance()->IsResumeAtText());
    }
    node.SerializeChild(kSlotMsg, *cMsg::Instance());
}

bool cKernel::impl::Save(int slot)
{
    if (slot > kLastSlot) {
        return false;
    }
    if (slot >= 0) {
        return SaveToFile(SaveFileName(slot).c_str());
    }
    // The new quick save is quick save 1; the older ones move down by one and the oldest goes.
    std::vector<std::string> quickSaves;
    for (int n = 1; n <= kQuickSaves; ++n) {
        quickSaves.push_back(SaveFileName(-n));
    }
    cStream bytes;
    if (!MakeSlotFile(bytes)) {
        return false;
    }
    if (!WriteRotatedSaveFile(quickSaves, bytes)) {
        TellUnwritten("the quick save", quickSaves.front());
        return false;
    }
    ShowSaved();
    BroadcastState(true);
    return true;
}

bool cKernel::impl::Load(int slot)
{
    return slot <= kLastSlot && LoadFromFile(SaveFileName(slot).c_str());
}

bool cKernel::impl::SaveToFile(const char* path)
{
    cStream bytes;
    if (!path || !MakeSlotFile(bytes)) {
        return false;
    }
    if (!WriteSaveFile(path, bytes)) {
        TellUnwritten("the slot save", path);
        return false;
    }
    ShowSaved();
    return true;
}

bool cKernel::impl::LoadFromFile(const char* path)
{
    cStream bytes;
    cSaveInfo info;
    cSave root;
    if (!path || !ReadSaveFile(path, bytes) || !ReadSlotFile(bytes, info, root) || !CanRestoreSlot(root)) {
        return false;
    }
    cKernelSystem* system = cKernelSystem::Instance();
    system->SaveGlobal();
    // The music and ambience are the slot's to decide: the same piece plays on.
    system->ResetForLoad();
    cKernelSound::Instance()->PlaySystemSE(kSystemSoundLoaded);
    {
        cSave game(kSlotGameNode, root);
        ExchangeSections(game);
    }
    // Every frame loop leaves at its next pass; the run loop goes on from the restored position.
    cEvents::Instance()->SetEnabled(false);
    return true;
}

bool cKernel::impl::GetSaveInfo(cSaveInfo& info, int slot)
{
    if (slot > kLastSlot) {
        return false;
    }
    cStream file(cStream::kOpenRead, SaveFileName(slot).c_str());
    return file.GetSize() != 0 && info.Read(file);
}

bool cKernel::impl::HasQuickSave()
{
    cSaveInfo info;
    return GetSaveInfo(info, -1);
}

int cKernel::impl::GetLatestSlot()
{
    constexpr size_t kSlotNameBytes = 11;  // "save" + three digits + ".sav"
    std::vector<std::string> names;
    if (!ListFiles(names, GetSaveFilePath("save???.sav"), true)) {
        return -1;
    }
    for (const std::string& name : names) {
        if (name.size() == kSlotNameBytes) {
            return static_cast<int>(std::atol(name.substr(4, 3).c_str()));
        }
    }
    return -1;
}
