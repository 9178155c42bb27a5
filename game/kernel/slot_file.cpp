#include "game/kernel/slot_file.h"

#include "foundation/buf.h"
#include "foundation/save.h"
#include "foundation/str_util.h"
#include "foundation/whole_file.h"
#include "game/kernel/save_info.h"
#include "game/message/msg_log.h"

#include <cstdint>
#include <string>

namespace {

using cNode = cSave::cData;

const cNode* Child(const cNode& node, const char* name)
{
    auto found = node.children.find(name);
    return found == node.children.end() ? nullptr : found->second.Get();
}

// A count within 0..limit whose entries, named by format with each index, are all there.
template <class Entries>
bool CountMatches(const cNode& node, const char* countKey, int32_t limit, const Entries& entries,
                  const char* format)
{
    int32_t count = node.GetInt(countKey);
    if (count < 0 || count > limit) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!entries.count(StrFormat(format, i))) {
            return false;
        }
    }
    return true;
}

// One script file of the "Script" node (the current one, or one the game returns to): its file
// can be read and its label return stack is whole. Keys of the script's position.
bool CanRestoreScriptFile(const cNode* file)
{
    if (!file) {
        return false;
    }
    std::string name = file->GetString("Name");
    cBuf bytes;
    return !name.empty() && LoadWholeFile(bytes, ("script/" + name).c_str()) &&
           CountMatches(*file, "StackSize", static_cast<int32_t>(cSave::kMaxEntries), file->ints, "StackLine%05d");
}

// The current file under "Data" and the files it returns to under "StackData%05d".
bool CanRestoreScript(const cNode& script)
{
    if (!CanRestoreScriptFile(Child(script, "Data")) ||
        !CountMatches(script, "StackSize", static_cast<int32_t>(cSave::kMaxEntries), script.children,
                      "StackData%05d")) {
        return false;
    }
    for (int32_t i = 0; i < script.GetInt("StackSize"); ++i) {
        if (!CanRestoreScriptFile(Child(script, StrFormat("StackData%05d", i).c_str()))) {
            return false;
        }
    }
    return true;
}

// The backlog under "Log": "Size" entries of four texts each.
bool CanRestoreMessages(const cNode& msg)
{
    const cNode* log = Child(msg, "Log");
    if (!log) {
        return true;
    }
    for (const char* format : {"Name%03d", "Text%03d", "Face%03d", "Voice%03d"}) {
        if (!CountMatches(*log, "Size", cMsgLog::kMaxEntries, log->strings, format)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadSlotFile(cStream& bytes, cSaveInfo& info, cSave& root)
{
    return info.Read(bytes) && root.Load(bytes);
}

bool CanRestoreSlot(const cSave& root)
{
    const cNode* game = Child(root.GetData(), kSlotGameNode);
    if (!game) {
        return false;
    }
    for (const char* section : {kSlotSystem, kSlotSound, kSlotView, kSlotScript, kSlotMsg}) {
        if (!Child(*game, section)) {
            return false;
        }
    }
    return CanRestoreScript(*Child(*game, kSlotScript)) && CanRestoreMessages(*Child(*game, kSlotMsg));
}
