// The sample game's scripts and extras data, read as the engine reads them: every dot word is a
// flow word or a word the kernel routes, every file a line names is there and decodes, every
// label jumped to exists, and the rooms' and credits' data name only pictures, scenes and sounds
// the game holds.
#include "foundation/buf.h"
#include "foundation/config.h"
#include "foundation/path.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "foundation/string_list.h"
#include "foundation/whole_file.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "platform/files/file_system.h"
#include "sample_files.h"
#include "test_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& name)
{
    const std::string bytes = Load(name);
    cStringList list;
    std::vector<std::string> lines;
    if (bytes.empty() || !list.Load(bytes.data(), bytes.size())) {
        return lines;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        lines.push_back(list.GetLine(i));
    }
    return lines;
}

std::vector<std::string> Tokens(const std::string& text, const char* separators = " \t")
{
    cParams params(text, separators);
    std::vector<std::string> tokens;
    // Splits on any of the separator characters through cParams, which by default means spaces and
    // tabs.
    for (int i = 0; i < params.Count(); ++i) {
        tokens.push_back(params.Get(i));
    }
    return tokens;
}

std::string Token(const std::vector<std::string>& tokens, size_t i)
{
    // An index past the end gives an empty string, so an absent argument compares as "".
    return i < tokens.size() ? tokens[i] : std::string();
}

// A count of 0 is taken to mean the list is missing or unreadable.
size_t ListFrames(const std::string& name)
{
    return LoadList(name).frames.size();
}

bool IsSound(const std::string& name)
{
    return SoundFrames(name) > 0;
}

bool IsLooseDataFile(const std::string& name)
{
    std::string path;
    // Unlike Load, this checks for a plain file on disk under the data folder, after the path has
    // been translated for the platform.
    return platform::TranslatePath(JoinPath(ProgramPaths::Instance().GetDataFolder(), name), path) &&
           std::filesystem::is_regular_file(path);
}

bool OneOf(const std::string& word, std::initializer_list<const char*> words)
{
    // The comparison ignores case, so "jump" matches "JUMP".
    for (const char* w : words) {
        if (StrEqualNoCase(word, std::string(w))) {
            return true;
        }
    }
    return false;
}

// The scripts of the game, by the file names in the sample's sources.
std::vector<std::string> ScriptNames()
{
    std::vector<std::string> names;
    // Lists the script folder of the sample's sources rather than the built data. The names are
    // sorted so failures come in a stable order.
    for (const auto& entry : std::filesystem::directory_iterator(VV_SAMPLE_SOURCES "/data/script")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names the configuration declares as variables: plain for local ones, "$" before global ones.
std::set<std::string> DeclaredVariables()
{
    std::set<std::string> names;
    cConfigData flags;
    if (cConfigLoader::Instance().GetSection("UserFlags", flags)) {
        for (int i = 0; i < flags.GetCount(); ++i) {
            // A key starting with 'G' marks a global variable, so its name gets "$" in front. For
            // example, key "G1" with value "X" gives "$X", while "L1" with "X" gives "X".
            names.insert((flags.GetKey(i)[0] == 'G' ? "$" : "") + std::string(flags.GetValue(i)));
        }
    }
    return names;
}

bool IsText(const std::string& line)
{
    // Empty lines and lines starting with any of . ? # ; { } are not text. Everything else counts
    // as message or choice text.
    return !line.empty() && std::string(".?#;{}").find(line[0]) == std::string::npos;
}

bool HasLabel(const std::string& script, const std::string& label)
{
    for (const std::string& line : Lines("script/" + script)) {
        // The label line has to match exactly, with no trimming and with case kept.
        if (line == "#" + label) {
            return true;
        }
    }
    return false;
}

// Checks one dot command: its word is known and everything it names exists. where names the line.
void CheckCommand(const std::string& script, const std::string& text, const std::vector<std::string>& following,
                  const std::string& where)
{
    const std::vector<std::string> tokens = Tokens(text);
    const std::string word = Token(tokens, 0);
    // argument is the whole rest of the command after the word, with its spacing kept. args holds
    // the same text split into tokens.
    const std::string argument = StrTrim(text.substr(word.size()));
    const std::vector<std::string> args(tokens.begin() + 1, tokens.end());
    const std::string a0 = Token(args, 0);
    if (OneOf(word, {"IF", "ELSE", "SWITCH", "CASE", "END", "EXIT", "RETURN"})) {
        return;
    }
    if (OneOf(word, {"JUMP", "LOAD", "CALL"})) {
        const size_t hash = argument.find('#');
        std::string file = StrTrim(argument.substr(0, hash));
        // "JUMP #end" gives an empty file, which becomes the current script, and the label "end".
        // "JUMP chapter1.txt" has no '#', so only the script is checked.
        const std::string label = hash == std::string::npos ? "" : StrTrim(argument.substr(hash + 1));
        file = file.empty() ? script : file;
        EXPECT_FALSE(Lines("script/" + file).empty()) << where << ": script " << file;
        if (!label.empty()) {
            EXPECT_TRUE(HasLabel(file, label)) << where << ": label " << label;
        }
        return;
    }
    if (OneOf(word, {"SELECT"})) {
        if (StrEqualNoCase(a0, std::string("MENU"))) {
            EXPECT_GT(ListFrames(Token(args, 1)), 0u) << where << ": menu " << Token(args, 1);
        } else if (StrEqualNoCase(a0, std::string("MAP"))) {
            // Each choice's first token splits at ':' into place kind, icon and an optional
            // character. For example, "屋内:書斎" needs map/icon/書斎.mng and no character list.
            for (const std::string& choice : following) {
                const std::vector<std::string> fields = Tokens(Tokens(choice)[0], ":");
                EXPECT_TRUE(Token(fields, 0) == "屋内" || Token(fields, 0) == "屋外") << where << ": " << choice;
                EXPECT_GT(ListFrames("map/icon/" + Token(fields, 1) + ".mng"), 0u) << where << ": " << choice;
                if (!Token(fields, 2).empty()) {
                    EXPECT_GT(ListFrames("map/char/" + Token(fields, 2) + ".mng"), 0u) << where << ": " << choice;
                }
            }
        } else {
            // Any other SELECT must have no arguments at all.
            EXPECT_TRUE(a0.empty()) << where;
        }
        return;
    }
    // The kernel's words: "img" with a layer number, then the routed words.
    const size_t digit = word.find_first_of("0123456789");
    if (digit != std::string::npos) {
        ASSERT_TRUE(StrEqualNoCase(word.substr(0, digit), std::string("img"))) << where;
        EXPECT_LT(std::stoi(word.substr(digit)), 10) << where;
        // "pos" repositions a layer, and an empty argument has no file, so neither is checked as a
        // picture.
        if (!a0.empty() && a0 != "pos") {
            EXPECT_TRUE(IsImage("img/" + a0)) << where << ": picture " << a0;
        }
        return;
    }
    // Plain "img" with no layer number is also accepted here, but its arguments are not checked.
    ASSERT_TRUE(OneOf(word, {"chapter", "mode", "reset", "img", "font", "filter", "wipe", "meter", "wait", "fade",
                             "shake", "movie", "anime", "system", "bgm", "env", "se", "room", "demo"}))
        << where << ": a word the kernel does not route";
    if (OneOf(word, {"font"})) {
        EXPECT_TRUE(a0.empty() || OneOf(a0, {"small", "big", "big2", "big3"})) << where;
    } else if (OneOf(word, {"filter"})) {
        EXPECT_TRUE(a0.empty() || OneOf(a0, {"evening", "night", "nega", "sepia"})) << where;
    } else if (OneOf(word, {"shake"})) {
        EXPECT_TRUE(a0.empty() || OneOf(a0, {"slow", "big", "small", "xonly", "yonly", "once"})) << where;
    } else if (OneOf(word, {"meter"})) {
        EXPECT_TRUE(OneOf(a0, {"on", "off", "update"})) << where;
    } else if (OneOf(word, {"wipe"})) {
        EXPECT_TRUE(IsImage(a0)) << where << ": rule " << a0;
    } else if (OneOf(word, {"anime"})) {
        EXPECT_GT(ListFrames("img/" + a0), 0u) << where << ": animation " << a0;
    } else if (OneOf(word, {"movie"})) {
        EXPECT_TRUE(IsLooseDataFile(a0)) << where << ": movie " << a0;
    } else if (OneOf(word, {"system"})) {
        // The whole argument is compared, so any extra word after HIDE or the others fails the
        // check.
        EXPECT_TRUE(OneOf(argument, {"HIDE", "LOG", "AUTO", "SKIP", "SAVE", "LOAD", "QSAVE", "QLOAD", "QUIT"})) << where;
    } else if (OneOf(word, {"room"})) {
        EXPECT_TRUE(OneOf(a0, {"CG", "REPLAY", "MUSIC", "VIEW"})) << where;
    } else if (OneOf(word, {"bgm", "env"})) {
        // The stream words are compared with case; anything else is a file name.
        if (!a0.empty() && a0 != "fadeout" && a0 != "fade" && a0 != "volume") {
            EXPECT_TRUE(IsSound(std::string(StrEqualNoCase(word, std::string("bgm")) ? "bgm/" : "env/") + a0))
                << where << ": sound " << a0;
            EXPECT_TRUE(Token(args, 1).empty() || Token(args, 1) == "noloop") << where;
        }
    } else if (OneOf(word, {"se"}) && !a0.empty()) {
        if (OneOf(Token(args, 1), {"random"})) {
            // "se name random 3" needs se/name0, se/name1 and se/name2.
            const int count = std::stoi(Token(args, 2));
            for (int i = 0; i < count; ++i) {
                EXPECT_TRUE(IsSound("se/" + a0 + std::to_string(i))) << where << ": sound " << a0 << i;
            }
        } else {
            EXPECT_TRUE(IsSound("se/" + a0)) << where << ": sound " << a0;
        }
    }
}

TEST(SampleScripts, EveryWordIsRoutedAndEveryNamedFileExists)
{
    const std::set<std::string> declared = DeclaredVariables();
    const std::vector<std::string> scripts = ScriptNames();
    // Requires at least seven scripts, so an empty or wrong source folder fails here.
    ASSERT_GE(scripts.size(), 7u);
    int messages = 0, voiced = 0;
    for (const std::string& script : scripts) {
        const std::vector<std::string> lines = Lines("script/" + script);
        ASSERT_FALSE(lines.empty()) << script;
        // Lines after a SELECT up to the next command are its choices, not messages.
        bool choices = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string where = script + "(" + std::to_string(i + 1) + ")";
            // Blank lines are always skipped. While choices is set, text lines are skipped too,
            // and the first line starting with '.' clears it and is then checked as a command. For
            // example, after ".SELECT", "a" is skipped and ".CASE 1" is checked.
            if (line.empty() || choices) {
                choices = choices && (line.empty() || line[0] != '.');
                if (choices || line.empty()) {
                    continue;
                }
            }
            if (line[0] == '.') {
                // Only SELECT starts a choice block; any other command clears it.
                choices = OneOf(Tokens(line.substr(1))[0], {"SELECT"});
                std::vector<std::string> following;
                // following collects the text lines up to the next command. Blank lines and lines
                // such as '?' or '#' are passed over without stopping the scan.
                for (size_t j = i + 1; j < lines.size() && (lines[j].empty() || lines[j][0] != '.'); ++j) {
                    if (IsText(lines[j])) {
                        following.push_back(lines[j]);
                    }
                }
                CheckCommand(script, line.substr(1), following, where);
            } else if (line[0] == '?') {
                // "?a = 1" gives "a", because spaces and tabs are removed. With no '=', find gives
                // npos and the length npos-1 takes the rest of the line.
                std::string name = line.substr(1, line.find('=') - 1);
                name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }),
                           name.end());
                EXPECT_TRUE(declared.contains(name)) << where << ": " << name << " is not declared";
            } else if (IsText(line) && (i == 0 || !IsText(lines[i - 1]) || lines[i - 1][0] == '.')) {
                ++messages;
                // A message's first line "name:voice" with more lines after it: the voice is played.
                const size_t colon = line.find(':');
                // A voice is counted only when text follows, so a one-line message with a colon is
                // not taken as a voice.
                if (colon != std::string::npos && i + 1 < lines.size() && IsText(lines[i + 1])) {
                    const std::string voice = StrTrim(line.substr(colon + 1));
                    if (!voice.empty()) {
                        ++voiced;
                        EXPECT_TRUE(IsSound("voice/" + voice)) << where << ": voice " << voice;
                    }
                }
            }
        }
    }
    // The lower limits catch a parse that silently finds nothing in the scripts.
    EXPECT_GT(messages, 30);
    EXPECT_GT(voiced, 15);
}

TEST(SampleScripts, GalleryPagesNameThumbnailsAndPicturesThatExist)
{
    // Pages per heroine for heroines 1 to 5. That makes ten files, from sys_room_cg_11.txt to
    // sys_room_cg_52.txt.
    const int pages[5] = {2, 2, 3, 1, 2};
    std::set<std::string> flags;
    cConfigData fileFlags;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("FileFlags", fileFlags));
    for (int i = 0; i < fileFlags.GetCount(); ++i) {
        flags.insert(fileFlags.GetValue(i));
    }
    for (int heroine = 1; heroine <= 5; ++heroine) {
        for (int page = 1; page <= pages[heroine - 1]; ++page) {
            char name[32];
            std::snprintf(name, sizeof name, "sys_room_cg_%d%d.txt", heroine, page);
            const std::vector<std::string> lines = Lines(name);
            ASSERT_FALSE(lines.empty()) << name;
            for (const std::string& line : lines) {
                const size_t equals = line.find('=');
                ASSERT_NE(equals, std::string::npos) << name << ": " << line;
                const std::string head = StrTrim(line.substr(0, equals));
                // Each line is "thumbnail = pictures". The thumbnail list needs at least two
                // frames.
                EXPECT_GE(ListFrames("sample/" + head + ".mng"), 2u) << name << ": thumbnail of " << head;
                for (const std::string& picture : Tokens(line.substr(equals + 1))) {
                    EXPECT_TRUE(IsImage("img/" + picture)) << name << ": " << picture;
                    // Pictures of the fifth heroine are not checked against the file flags.
                    if (heroine < 5) {
                        EXPECT_TRUE(flags.contains(picture)) << name << ": the viewer reads the flag $" << picture;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(IsImage("sample/blank.png"));
    const std::vector<std::string> total = Lines("script/_total_cg.txt");
    for (const char* rate : {"?ミロハＣＧ回収率", "?ノワＣＧ回収率", "?ヨセラＣＧ回収率", "?その他ＣＧ回収率", "?ＣＧ回収率"}) {
        // rfind from position 0 is a prefix test: some line of the total script must start with
        // each rate variable.
        EXPECT_NE(std::find_if(total.begin(), total.end(), [&](const std::string& l) { return l.rfind(rate, 0) == 0; }),
                  total.end())
            << rate;
    }
}

// With AutoCursor an image menu puts the pointer on the first spot of its layout in name order,
// offered or not: that must be the menu's first choice (on the title, the one that starts the
// story; in the extras, the CG room rather than the way back).
TEST(SampleScripts, MenusNameTheirFirstChoiceFirst)
{
    struct Menu {
        const char* script;
        const char* firstCase;
    };
    for (const Menu& menu : {Menu{"script/title.txt", ".JUMP chapter1.txt"}, Menu{"script/extra.txt", ".room CG"}}) {
        SCOPED_TRACE(menu.script);
        const std::vector<std::string> lines = Lines(menu.script);
        const auto starts = [&](const std::string& prefix) {
            return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        };
        // Only the first ".SELECT MENU" line and the first ".CASE 1" line in the script are used,
        // and neither may be its last line.
        const auto select = starts(".SELECT MENU ");
        ASSERT_NE(select, lines.end());
        ASSERT_NE(select + 1, lines.end());
        const auto firstCase = starts(".CASE 1");
        ASSERT_NE(firstCase, lines.end());
        ASSERT_NE(firstCase + 1, lines.end());
        EXPECT_EQ(firstCase[1], menu.firstCase);

        TestPointer pointer;
        cMultiImage layout;
        // The third token of the SELECT line is the layout file, and the line after it holds the
        // first choice's name.
        ASSERT_TRUE(layout.Load(Token(Tokens(*select), 2).c_str())) << *select;
        cSpotMap spots = layout.GetSpotMap();
        spots.EnableAll();
        // FocusNext from no focus lands on the first spot. A null result becomes "(none)" so that
        // the failure message stays readable.
        spots.FocusNext();
        const char* pointed = spots.GetHovered();
        EXPECT_EQ(std::string(pointed ? pointed : "(none)"), Token(Tokens(select[1]), 0));
    }
}

TEST(SampleScripts, ReplayViewerAndCreditsNameWhatTheGameHolds)
{
    const std::vector<std::string> replays = Lines("sys_room_replay.txt");
    ASSERT_EQ(replays.size(), 3u);
    for (const std::string& line : replays) {
        // The scene is the text after the first '-'. With no '-', npos+1 wraps to 0 and the whole
        // line is used.
        const std::string scene = StrTrim(line.substr(line.find('-') + 1));
        if (scene == "OP") {
            EXPECT_TRUE(IsLooseDataFile("op.mpg"));
        } else {
            EXPECT_FALSE(Lines("script/" + scene).empty()) << scene << ": the scene is its script's name";
        }
    }
    const std::vector<std::string> views = Lines("sys_room_view.txt");
    ASSERT_FALSE(views.empty());
    std::set<std::string> groups;
    for (const std::string& line : views) {
        const std::vector<std::string> t = Tokens(line);
        // Each line has four tokens: the group, the picture base, an unused third token and the
        // frame count.
        ASSERT_EQ(t.size(), 4u) << line;
        groups.insert(t[0]);
        const int frames = std::stoi(t[3]);
        // Keeping to 1 to 16 frames keeps each frame number to a single hex digit, 0 to F, in the
        // names below.
        ASSERT_TRUE(frames >= 1 && frames <= 16) << line;
        for (int f = 0; f < frames; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "img/%s%Xa", t[1].c_str(), f);
            EXPECT_TRUE(IsImage(name)) << name;
        }
    }
    EXPECT_TRUE(groups.contains("MRMR")) << "the viewer opens on this group";

    cMultiImage first, second;
    ASSERT_TRUE(first.Load("end_FG.mng"));
    ASSERT_TRUE(second.Load("end_FG2.mng"));
    int shown = 0;
    for (const char* list : {"end_list0.txt", "end_list1.txt"}) {
        const std::vector<std::string> lines = Lines(list);
        ASSERT_FALSE(lines.empty()) << list;
        for (const std::string& line : lines) {
            const std::vector<std::string> t = Tokens(line);
            // Lines with fewer than four tokens, or whose first token does not start with a digit,
            // are skipped.
            if (t.size() < 4 || t[0].empty() || t[0][0] < '0' || t[0][0] > '9') {
                continue;
            }
            if (OneOf(t[1], {"FG"})) {
                const int slot = std::stoi(t[2]);
                // Slots below 10 take their picture from end_FG.mng and the rest from end_FG2.mng.
                cMultiImage& layout = slot < 10 ? first : second;
                EXPECT_NE(layout.GetImage(t[3].c_str()).GetPixels(), nullptr) << list << ": " << line;
                ++shown;
            } else if (OneOf(t[1], {"BG"})) {
                EXPECT_TRUE(IsImage("end_" + t[3] + ".png")) << list << ": " << line;
            }
        }
    }
    // At least seven FG entries must be seen, so lists that parse to nothing fail.
    EXPECT_GE(shown, 7);
    EXPECT_TRUE(IsSound("bgm/BGM112")) << "the credits' music";
}

}  // namespace
