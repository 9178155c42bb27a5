#include "game/kernel/kernel_system.h"

#include "foundation/config.h"
#include "foundation/debug_log.h"
#include "foundation/save.h"
#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/save_file.h"
#include "game/kernel/view/kernel_view.h"
#include "game/message/msg.h"
#include "game/message/msg_log.h"
#include "game/program/command.h"

#include <cstring>
#include <iterator>
#include <map>

namespace {

using NameTable = std::map<std::string, int, str_cmpi>;
// A number that was never set reads 0 (and gets its entry).
using ValueTable = std::map<int, int>;

const char kGlobalDataName[] = "global.dat";
constexpr char kGlobalDataSignature[8] = {'B', 'a', 's', 'e', 'D', 'a', 't', 'a'};

const char kUndeclared[] = "エラー／スクリプト：識別子が未定義「%s」";

// Keys "G<number>" and "L<number>" declare the value of the entry as a global or local name.
void ReadDeclarations(const char* section, NameTable& global, NameTable& local)
{
    cConfigData data;
    cConfigLoader::Instance().GetSection(section, data);
    for (int i = 0; i < data.GetCount(); ++i) {
        const char* key = data.GetKey(i);
        std::string name = StrTrim(data.GetValue(i));
        if (std::strlen(key) < 2 || name.empty()) {
            continue;
        }
        int number = StrToInt(key + 1);
        if (key[0] == 'G') {
            global[name] = number;
        } else if (key[0] == 'L') {
            local[name] = number;
        }
    }
}

// Exchanges the value of every name's number under key format % number, in name order.
// onlyStored: a loaded node gives values only for the keys it holds; the others keep theirs.
void ExchangeValues(cSave& node, const NameTable& names, ValueTable& values, const char* format, bool onlyStored)
{
    for (const auto& [name, number] : names) {
        std::string key = StrFormat(format, number);
        if (onlyStored && node.IsLoading() && !node.GetData().ints.count(key)) {
            continue;
        }
        node.SerializeInt(key, values[number]);
    }
}

// Sets a value; whether it changed.
bool Assign(ValueTable& values, int number, int value)
{
    int& stored = values[number];
    bool changed = stored != value;
    stored = value;
    return changed;
}

}  // namespace

class cKernelSystem::impl : public cKernelSystem, public cConfigObserver {
public:
    impl() { OnConfigLoaded(); }

    bool SetChapter(const char* title) override
    {
        chapter = title ? title : "";
        BroadcastState(false);
        return true;
    }

    bool SetMode(const char*) override { return true; }

    bool Reset(const char*) override
    {
        NewGame(true);
        return true;
    }

    void ResetForLoad() override { NewGame(false); }

    bool GetValue(const char* name, int& value) override
    {
        name = name ? name : "";
        if (name[0] == '$') {
            if (Find(globalVariables, globalVariableValues, name + 1, value) ||
                Find(globalFlags, globalFlagValues, name + 1, value)) {
                return true;
            }
        } else {
            auto constant = constants.find(name);
            if (constant != constants.end()) {
                value = constant->second;
                return true;
            }
            if (Find(localVariables, localVariableValues, name, value) ||
                Find(localFlags, localFlagValues, name, value)) {
                return true;
            }
        }
        DebugLog(kUndeclared, name);
        return false;
    }

    bool SetValue(const char* name, int value) override
    {
        name = name ? name : "";
        if (name[0] == '$') {
            auto variable = globalVariables.find(name + 1);
            if (variable == globalVariables.end()) {
                DebugLog(kUndeclared, name);
                return false;
            }
            globalChanged = Assign(globalVariableValues, variable->second, value) || globalChanged;
            Update();
            return true;
        }
        if (constants.count(name)) {
            DebugLog("エラー／スクリプト：「%s」は定数", name);
            return false;
        }
        auto variable = localVariables.find(name);
        if (variable == localVariables.end()) {
            DebugLog(kUndeclared, name);
            return false;
        }
        localVariableValues[variable->second] = value;
        Update();
        return true;
    }

    bool MarkSeen(const char* name) override
    {
        name = name ? name : "";
        auto global = globalFlags.find(name);
        if (global != globalFlags.end()) {
            globalChanged = Assign(globalFlagValues, global->second, 1) || globalChanged;
            Update();
        }
        auto local = localFlags.find(name);
        if (local != localFlags.end()) {
            localFlagValues[local->second] = 1;
            Update();
        }
        return true;
    }

    std::string GetChapter() override { return chapter; }

    // Loading takes the chapter without a state broadcast: the loader's change of game mode
    // re-titles the window.
    void Serialize(cSave& node, bool) override
    {
        node.SerializeString("Chapter", chapter);
        ExchangeValues(node, localVariables, localVariableValues, "UL%03d", false);
        ExchangeValues(node, localFlags, localFlagValues, "FL%03d", false);
    }

    void Update() override {}

    // Global data file: the 8 bytes "BaseData", then one save-tree node of integers "UG%03d"
    // (global variables) and "FG%03d" (global file flags), one per declared number, as many as
    // the node holds. A write that fails is tried again at the next call; the player is told of
    // the first failure, and of the next only after a write succeeded.
    void SaveGlobal() override
    {
        if (!globalChanged) {
            return;
        }
        cSave root;
        GlobalNode(root);
        std::string path = GetSaveFilePath(kGlobalDataName);
        cStream bytes;
        if (!bytes.Write(kGlobalDataSignature, sizeof kGlobalDataSignature) || !root.Save(bytes) ||
            !WriteSaveFile(path, bytes)) {
            DebugLog("エラー／グローバルデータ：書き込み失敗(%s)", path.c_str());
            if (!toldUnwritten) {
                TellUnwritten("the global data", path);
                toldUnwritten = true;
            }
            return;
        }
        globalChanged = false;
        toldUnwritten = false;
    }

    void ForgetGlobals()
    {
        globalVariableValues.clear();
        globalFlagValues.clear();
        globalChanged = false;
        toldUnwritten = false;
    }

    void OnConfigLoaded() override
    {
        // Changes not written yet belong to the declarations they were made under.
        SaveGlobal();
        constants.clear();
        globalVariables.clear();
        localVariables.clear();
        globalFlags.clear();
        localFlags.clear();
        ReadDeclarations("UserFlags", globalVariables, localVariables);
        ReadDeclarations("FileFlags", globalFlags, localFlags);
        cConfigData data;
        cConfigLoader::Instance().GetSection("Const", data);
        for (int i = 0; i < data.GetCount(); ++i) {
            if (data.GetKey(i)[0]) {
                constants[data.GetKey(i)] = StrToInt(StrTrim(data.GetValue(i)).c_str());
            }
        }
        ReportGlobalsBeyondTheFile();
        LoadGlobal();
    }

private:
    // Skip and auto off, local values, backlog and chapter gone, every sound stopped but the
    // streams when they are kept, no layers, filter or larger text.
    void NewGame(bool stopStreams)
    {
        cKernelView* view = cKernelView::Instance();
        view->ClearSkipAuto();
        localVariableValues.clear();
        localFlagValues.clear();
        // The old game's last message leaves its window with the backlog.
        cMsg::Instance()->Clear();
        cMsgLog::Instance()->Clear();
        chapter.clear();
        cKernelSound* sound = cKernelSound::Instance();
        if (stopStreams) {
            sound->StopAll();
        } else {
            sound->StopEffects();
        }
        view->ClearLayers("");
        view->CmdFilter("");
        view->CmdFont("");
        BroadcastState(false);
    }

    static bool Find(const NameTable& names, ValueTable& values, const char* name, int& value)
    {
        auto found = names.find(name);
        if (found == names.end()) {
            return false;
        }
        value = values[found->second];
        return true;
    }

    // Only the values the node holds are taken from a loaded one, so a file damaged part-way
    // keeps what it held and zeroes nothing that it lost.
    void ExchangeGlobal(cSave& node)
    {
        ExchangeValues(node, globalVariables, globalVariableValues, "UG%03d", true);
        ExchangeValues(node, globalFlags, globalFlagValues, "FG%03d", true);
    }

    // The global values as the file keeps them: the first of them in key order, as many as a
    // node holds.
    void GlobalNode(cSave& root)
    {
        ExchangeGlobal(root);
        std::map<std::string, int32_t>& ints = root.GetData().ints;
        while (ints.size() > cSave::kMaxEntries) {
            ints.erase(std::prev(ints.end()));
        }
    }

    // Declarations of more global numbers than the file holds lose the values of the last ones at
    // every end of the program: said once for each such configuration.
    void ReportGlobalsBeyondTheFile()
    {
        cSave all;
        ExchangeGlobal(all);
        const std::map<std::string, int32_t>& ints = all.GetData().ints;
        size_t declared = ints.size();
        bool tooMany = declared > cSave::kMaxEntries;
        bool reported = declared == reportedGlobals;
        reportedGlobals = tooMany ? declared : 0;
        if (!tooMany || reported) {
            return;
        }
        const char* firstLost = std::next(ints.begin(), cSave::kMaxEntries)->first.c_str();
        DebugLog("エラー／グローバルデータ：大域の値が%zu個、保存できるのは%u個まで。%s以降は保存されない", declared,
                 cSave::kMaxEntries, firstLost);
        Tell(StrFormat("the configuration declares %zu global values and flags, but \"global.dat\" holds %u: %s and "
                       "those after it in key order are not kept",
                       declared, cSave::kMaxEntries, firstLost));
    }

    // A missing or foreign file changes nothing. Without declarations nothing could take a value
    // from the file, and it is not looked for: before the program has loaded its configuration
    // it does not know its game's save folder yet.
    void LoadGlobal()
    {
        if (globalVariables.empty() && globalFlags.empty()) {
            return;
        }
        cStream bytes;
        char signature[sizeof kGlobalDataSignature];
        if (!ReadSaveFile(GetSaveFilePath(kGlobalDataName), bytes) || !bytes.Read(signature, sizeof signature) ||
            std::memcmp(signature, kGlobalDataSignature, sizeof signature) != 0) {
            return;
        }
        cSave root;
        root.Load(bytes);
        ExchangeGlobal(root);
    }

    std::string chapter;
    NameTable constants;
    NameTable globalVariables;
    NameTable localVariables;
    NameTable globalFlags;
    NameTable localFlags;
    ValueTable globalVariableValues;
    ValueTable localVariableValues;
    ValueTable globalFlagValues;
    ValueTable localFlagValues;
    bool globalChanged = false;  // since the global data file was last written or read
    bool toldUnwritten = false;  // a failed write was told, and none has succeeded since
    size_t reportedGlobals = 0;  // the count of global numbers last reported as too many
};

cKernelSystem* cKernelSystem::Instance()
{
    static impl instance;
    return &instance;
}

void cKernelSystem::ForgetGlobalsForTest()
{
    static_cast<impl*>(Instance())->ForgetGlobals();
}
