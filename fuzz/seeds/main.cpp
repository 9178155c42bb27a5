// vvfuzzseeds: the seed corpora of the fuzz targets, made from a game folder and its program.
//   vvfuzzseeds GAMEFOLDER PROGRAM OUT
// OUT/<target>/ receives the seeds of fuzz/<target>.cpp: the game's pictures, animations,
// layered images, sounds, scripts and the lines they hold, configuration, room and credit lists
// and pack indexes; the global data, read-text record, save slot and settings the engine writes
// as the game is played (in a folder of its own, so the game folder stays as it is); the version
// block of the program. Paths are UTF-8.
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "fuzz/seeds/game_files.h"
#include "fuzz/seeds/player_files.h"
#include "fuzz/seeds/script_lines.h"
#include "game/kernel/save_info.h"
#include "game/message/msg_box.h"
#include "game/settings/option.h"
#include "platform/files/program_location.h"
#include "platform/files/version_block.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using seeds::GameFile;

class Corpora {
public:
    explicit Corpora(fs::path root) : root(std::move(root)) {}

    // One seed of the target, named after what it came from (a Shift-JIS name).
    void Put(const std::string& target, const std::string& from, const std::string& bytes)
    {
        std::string name;
        if (!platform::Cp932ToUtf8(from, name)) {
            name = "seed";
        }
        for (char& c : name) {
            c = c == '\\' || c == '/' || c == '\t' ? '_' : c;
        }
        const int n = ++counts[target];
        const fs::path folder = root / target;
        fs::create_directories(folder);
        std::ofstream(folder / (std::to_string(n) + "_" + name), std::ios::binary) << bytes;
    }

private:
    fs::path root;
    std::map<std::string, int> counts;
};

std::string Lower(std::string text)
{
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Files by kind: pictures and layouts to the decoders, the sprites and the layout reader (a
// layout is a multi-frame MNG or a layered PSD), sounds, texts by their place and name.
void PutGameFile(Corpora& out, const GameFile& file, std::vector<std::string>& scripts, seeds::ScriptParts& parts)
{
    const std::string name = Lower(file.name);
    const std::string extension = name.substr(std::min(name.size(), name.rfind('.')));
    std::vector<const char*> targets;
    if (extension == ".png" || extension == ".bmp") {
        targets = {extension == ".png" ? "png" : "bmp", "sprite"};
    } else if (extension == ".mng" || extension == ".psd") {
        targets = {extension == ".mng" ? "mng" : "psd", "sprite", "multi_image"};
    } else if (extension == ".ogg") {
        targets = {"ogg_loader"};
    } else if (extension == ".ini") {
        targets = {"config", "profile"};
    } else if (StartsWith(name, "script\\")) {
        targets = {"script", "kernel_commands", "codepage"};
        scripts.push_back(file.name.substr(7));
        seeds::ReadScriptParts(file.bytes, parts);
        std::string utf8;
        if (platform::Cp932ToUtf8(file.bytes, utf8)) {
            out.Put("codepage", file.name + ".utf8", utf8);
        }
    } else if (StartsWith(name, "sys_room_") && extension == ".txt") {
        targets = {"room_data"};
    } else if (StartsWith(name, "end_list")) {
        targets = {"credit_list"};
    }
    for (const char* target : targets) {
        out.Put(target, file.name, file.bytes);
    }
}

// Messages at the message window's own line length and size, in each decoration; the sound
// words with their arguments; the expressions.
void PutScriptParts(Corpora& out, const seeds::ScriptParts& parts)
{
    const MsgBoxMetrics metrics;
    const auto perLine = static_cast<uint8_t>(metrics.charsPerLine);
    int decoration = 0;
    for (const std::string& message : parts.messages) {
        out.Put("msg_data", "message", std::string{char(perLine), '\0'} + message);
        out.Put("msg_window", "message", std::string{char(perLine), char(decoration++ % 4)} + message);
        const std::string firstLine = message.substr(0, message.find('\n'));
        out.Put("text_drawing", "line", char((metrics.textSize - 1) & 0x3F) + firstLine);
    }
    for (const auto& [word, argument] : parts.sounds) {
        out.Put("sound_commands", argument, char(word) + argument);
    }
    for (const std::string& expression : parts.expressions) {
        out.Put("expression", "expression", expression);
    }
}

// Each pattern of the path map with the first game file it maps.
void PutPathMap(Corpora& out, const std::vector<GameFile>& files)
{
    cConfigData pathMap;
    cConfigLoader::Instance().GetSection("PathMap", pathMap);
    for (int i = 0; i < pathMap.GetCount(); ++i) {
        std::string text = pathMap.GetKey(i);
        for (const GameFile& file : files) {
            std::string name = file.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            if (WildcardMatch(pathMap.GetKey(i), name.c_str(), true, nullptr)) {
                text = name;
                break;
            }
        }
        out.Put("wildcard", "pattern", pathMap.GetKey(i) + std::string(1, '\0') + text);
    }
}

// The slot after its signature and thumbnail; the trees of the slot and the global data after
// their headers.
void PutPlayerFiles(Corpora& out, const seeds::PlayerFiles& files)
{
    constexpr size_t kGlobalSignature = 8;  // "BaseData"
    out.Put("global_data", "global.dat", files.globalData);
    out.Put("save_tree", "global.dat", files.globalData.substr(std::min(kGlobalSignature, files.globalData.size())));
    out.Put("read_record", "readed.dat", files.readRecord);
    out.Put("profile", "VeskVosk.ini", files.settings);
    const size_t thumbnail = 8 + size_t{cSaveInfo::kThumbnailWidth} * cSaveInfo::kThumbnailHeight * 3;
    out.Put("slot_file", "save000.sav", files.slot.substr(std::min(thumbnail, files.slot.size())));
    std::string slot = files.slot;
    cStream stream(slot.data(), uint32_t(slot.size()));
    cSaveInfo info;
    if (info.Read(stream)) {
        out.Put("save_tree", "save000.sav", slot.substr(slot.size() - stream.GetRemaining()));
    }
}

// The program's folder for the play: the game's data linked in, and room for what the engine
// writes, so the game folder stays as it is. Removed with everything in it when it goes, however
// the seeds' making ends.
class PlayerFolder {
public:
    explicit PlayerFolder(const fs::path& game)
    {
        std::string made = (fs::temp_directory_path() / "vvfuzzseeds-XXXXXX").string();
        if (!mkdtemp(made.data())) {
            return;
        }
        folder = made;
        std::error_code failure;
        fs::create_directory_symlink(fs::absolute(game) / "data", folder / "data", failure);
        ready = !failure;
    }
    ~PlayerFolder()
    {
        if (!folder.empty()) {
            std::error_code failure;
            fs::remove_all(folder, failure);
        }
    }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    bool IsReady() const { return ready; }
    std::string Program() const { return (folder / "VeskVosk").string(); }

private:
    fs::path folder;
    bool ready = false;
};

int Fail(const std::string& message)
{
    std::cerr << "vvfuzzseeds: " << message << "\n";
    return 1;
}

}  // namespace

// Names on disk in Shift-JIS bytes, as a game unpacked from a Japanese archive keeps them (ソフト,
// 表示, 十六夜, g_アー: trail bytes 0x5C and letters among them), and their CP932 forms.
void PutNames(Corpora& out)
{
    for (const char* name : {"\x83\x5C\x83\x74\x83\x67", "\x95\x5C\x8E\xA6", "\x8F\x5C\x98\x5A\x96\xE9",
                             "g_\x83\x41\x81\x5B"}) {
        std::string form;
        platform::NameToCp932(name, form);
        out.Put("codepage", "name", name);
        out.Put("codepage", "name form", form);
    }
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: vvfuzzseeds GAMEFOLDER PROGRAM OUT\n";
        return 2;
    }
    // Nothing here is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path game = argv[1];
    const fs::path out = argv[3];
    fs::remove_all(out);
    Corpora corpora(out);

    const PlayerFolder player(game);
    if (!player.IsReady()) {
        return Fail("cannot make a folder to play in");
    }
    platform::SetProgramArgument(player.Program().c_str());
    cFilePack::Instance().OpenAll();
    cFilePack::Instance().Finalize();
    cConfigLoader::Instance().Load("/system/config.ini");
    gOption.Load();

    std::vector<GameFile> files;
    std::vector<GameFile> packs;
    std::string error;
    if (!seeds::ReadGameFiles((game / "data").string(), files, packs, error)) {
        return Fail(error);
    }
    std::vector<std::string> scripts;
    seeds::ScriptParts parts;
    for (const GameFile& file : files) {
        PutGameFile(corpora, file, scripts, parts);
    }
    for (const GameFile& pack : packs) {
        corpora.Put("pack_index", pack.name, pack.bytes);
    }
    PutScriptParts(corpora, parts);
    PutPathMap(corpora, files);
    PutNames(corpora);

    seeds::PlayerFiles played;
    if (!seeds::PlayGame(scripts, "chapter1.txt", played, error)) {
        return Fail(error);
    }
    PutPlayerFiles(corpora, played);

    std::vector<uint8_t> block;
    if (!platform::ReadVersionBlock(argv[2], block)) {
        return Fail(std::string("no version block in ") + argv[2]);
    }
    corpora.Put("version_block", "block", std::string(block.begin(), block.end()));
    return 0;
}
