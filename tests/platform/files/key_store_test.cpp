#include "platform/files/key_store.h"

#include "bounded_child.h"
#include "platform/files/file_system.h"
#include "platform/system/display_adapters.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
namespace fs = std::filesystem;

void WriteEntry(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(KeyStore, InstallerFoldersComeFromDesktopEntriesInOrder)
{
    TempFolder root;
    const fs::path user = root.Utf8("user/applications");
    const fs::path system = root.Utf8("system/applications");
    // Within one folder, files in byte order of their names: b before c.
    WriteEntry(user / "c.desktop", "[Desktop Entry]\nExec=\"/opt/Vesk Vosk/VeskVosk\" %f\n");
    WriteEntry(user / "b.desktop", "[Desktop Entry]\r\nName=Game\r\nPath=/opt/game\r\nExec=/usr/bin/other\r\n");
    // No absolute program and no folder: nothing; a program in another group does not count.
    WriteEntry(user / "d.desktop", "[Desktop Entry]\nExec=relative-program\n[Desktop Action x]\nExec=/srv/x/y\n");
    WriteEntry(user / "notes.txt", "[Desktop Entry]\nPath=/not/an/entry\n");
    // The second folder follows the first; a folder seen already is not repeated.
    WriteEntry(system / "a.desktop", "[Desktop Entry]\nExec = /usr/games/tool --flag\n");
    WriteEntry(system / "z.desktop", "[Desktop Entry]\nPath=/opt/game\n");
    // A pipe of an entry's name is no entry: nothing waits for it to be written.
    ASSERT_EQ(mkfifo((system / "p.desktop").c_str(), 0600), 0);

    const std::vector<std::string> applications = {user.string(), root.Utf8("missing"), system.string()};
    ASSERT_NE(RunBounded(20, [&] { return !ListInstallerFolders(applications).empty(); }), ChildEnd::Blocked);
    const std::vector<std::string> expected = {"/opt/game", "/opt/Vesk Vosk", "/usr/games"};
    EXPECT_EQ(ListInstallerFolders(applications), expected);
}

// Values are read as the desktop entry format writes them: "\\" a backslash, "\s" a space, with
// Exec= quoting and escaping on top; and as entries for games unpacked from Japanese archives are
// written today, with the second byte of ソ or 表 (the backslash's) standing alone. Where the two
// readings differ, the folder that holds the entry's program is the one meant.
TEST(KeyStore, DesktopEntryValuesAreReadWithTheirEscapesAndAsTheirShiftJisBytesStand)
{
    TempFolder root;
    const std::string so = "\x83\x5C\x83\x74\x83\x67";  // ソフト: a 0x5C second
    const std::string hyou = "g_\x95\x5C";              // 表 last: the name ends in 0x5C
    const std::string hyouS = "\x95\x5C" "s";           // 表s: read by the format, 0x95 and a space
    const std::string folders[] = {so, hyou, "a b", "a\\b", hyouS, "あ b"};
    for (const std::string& name : folders) {
        fs::create_directories(root.Utf8("games/" + name));
        root.WriteUtf8("games/" + name + "/VeskVosk", "");
    }
    // 0x95 and a space: a folder without the program, which 表s read by the format names.
    fs::create_directories(root.Utf8("games/\x95 "));
    const std::string games = root.Utf8("games");

    // The bytes of a name with every backslash written as the format escapes it, once per layer.
    const auto escaped = [](const std::string& name, int layers) {
        std::string text = name;
        for (int layer = 0; layer < layers; ++layer) {
            std::string next;
            for (char c : text) {
                next += c == '\\' ? std::string("\\\\") : std::string(1, c);
            }
            text = next;
        }
        return text;
    };
    struct Case {
        std::string what;
        std::string lines;
        std::string folder;  // "" for none
    };
    const Case cases[] = {
        {"ソ raw", "Path=" + games + "/" + so, games + "/" + so},
        {"ソ escaped", "Path=" + games + "/" + escaped(so, 1), games + "/" + so},
        {"表 last, raw", "Path=" + games + "/" + hyou, games + "/" + hyou},
        {"表 last, escaped", "Path=" + games + "/" + escaped(hyou, 1), games + "/" + hyou},
        {"a space escaped", "Path=" + games + "/a\\sb", games + "/a b"},
        {"a space raw", "Path=" + games + "/a b", games + "/a b"},
        {"a backslash of its own", "Path=" + games + "/a\\\\b", games + "/a\\b"},
        {"表s raw: the folder holding the program", "Path=" + games + "/" + hyouS + "\nExec=./VeskVosk",
         games + "/" + hyouS},
        {"表s escaped", "Path=" + games + "/" + escaped(hyouS, 1) + "\nExec=VeskVosk", games + "/" + hyouS},
        {"あ and an escaped space: no Shift-JIS reading", "Path=" + games + "/あ\\sb", games + "/あ b"},
        {"nothing there: the format's reading", "Path=/nowhere/a\\sb", "/nowhere/a b"},
        {"Exec= quoted, ソ escaped in both layers", "Exec=\"" + games + "/" + escaped(so, 2) + "/VeskVosk\" %f",
         games + "/" + so},
        {"Exec= quoted, ソ raw", "Exec=\"" + games + "/" + so + "/VeskVosk\"", games + "/" + so},
        {"Exec= quoted, 表 last raw", "Exec=\"" + games + "/" + hyou + "/VeskVosk\" %u", games + "/" + hyou},
        {"Exec= quoted, an escaped space", "Exec=\"" + games + "/a\\sb/VeskVosk\"", games + "/a b"},
        {"Exec= quoted, a backslash of its own", "Exec=\"" + games + "/a\\\\\\\\b/VeskVosk\"", games + "/a\\b"},
        {"Exec= quote never closed", "Exec=\"" + games + "/a b/VeskVosk", ""},
    };
    for (const Case& c : cases) {
        TempFolder entries;
        WriteEntry(entries.Utf8("applications/game.desktop"), "[Desktop Entry]\nName=Game\n" + c.lines + "\n");
        const std::vector<std::string> found = ListInstallerFolders({entries.Utf8("applications")});
        EXPECT_EQ(found, c.folder.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.folder}) << c.what;
    }
}

// What the swap below puts in place of an entry: rename's source and target.
std::string gIncoming;
std::string gEntry;

void SwapIn()
{
    rename(gIncoming.c_str(), gEntry.c_str());
}

// An entry that a pipe takes the place of between the look at it and its open (a swap from
// outside at the worst moment) is neither waited on nor read, and the entries after it still
// count. The listing runs in a child process with a bound.
TEST(KeyStore, EntryTurnedIntoAPipeJustBeforeItsOpenIsNotWaitedOn)
{
    TempFolder root;
    const fs::path first = root.Utf8("first/applications");
    const fs::path second = root.Utf8("second/applications");
    WriteEntry(first / "b.desktop", "[Desktop Entry]\nPath=/opt/swapped\n");
    WriteEntry(second / "c.desktop", "[Desktop Entry]\nPath=/opt/after\n");
    gEntry = (first / "b.desktop").string();
    gIncoming = root.Utf8("incoming");
    ASSERT_EQ(mkfifo(gIncoming.c_str(), 0600), 0);
    // The swap is made at the first open; at the next one there is nothing left to swap in.
    EXPECT_EQ(RunBounded(20,
                         [&] {
                             SetBeforeOpenHookForTest(SwapIn);
                             return ListInstallerFolders({first.string(), second.string()}) ==
                                    std::vector<std::string>{"/opt/after"};
                         }),
              ChildEnd::True);
    EXPECT_TRUE(fs::is_fifo(gEntry)) << "the swap was not made";
}

TEST(KeyStore, DisplayClassNamesTheAdapter)
{
    KeyHandle classes = OpenKey(kLocalMachine, "system\\CURRENTCONTROLSET\\Control\\Class");
    ASSERT_NE(classes, 0u) << "names match ignoring case";
    std::string name;
    ASSERT_TRUE(EnumSubKey(classes, 0, name));
    KeyHandle display = OpenKey(classes, name);
    ASSERT_NE(display, 0u);
    std::string kind;
    ASSERT_TRUE(QueryKeyValue(display, "class", kind));
    EXPECT_EQ(kind, std::string("Display", 8)) << "a text value keeps its NUL";
    KeyHandle adapter = OpenKey(display, "0000");
    ASSERT_NE(adapter, 0u);
    std::string description;
    ASSERT_TRUE(QueryKeyValue(adapter, "DriverDesc", description));
    EXPECT_GT(description.size(), 1u);
    EXPECT_EQ(description.back(), '\0');

    const std::vector<DisplayAdapter> cards = ListDisplayAdapters();
    if (!cards.empty()) {
        EXPECT_EQ(name, cards[0].card);
    }
    EXPECT_TRUE(CloseKey(adapter));
    EXPECT_TRUE(CloseKey(display));
    EXPECT_TRUE(CloseKey(classes));
}

TEST(KeyStore, MissingKeysValuesAndIndexesFail)
{
    EXPECT_EQ(OpenKey(kLocalMachine, "SOFTWARE\\Microsoft\\DirectX"), 0u);
    EXPECT_EQ(OpenKey(0x1234, "SYSTEM"), 0u) << "a parent that is not open";
    KeyHandle system = OpenKey(kLocalMachine, "SYSTEM");
    ASSERT_NE(system, 0u);
    std::string text;
    EXPECT_FALSE(QueryKeyValue(system, "Class", text));
    EXPECT_FALSE(EnumValueName(system, 0, text));
    EXPECT_FALSE(EnumSubKey(system, 1, text)) << "SYSTEM holds one subkey";
    EXPECT_TRUE(CloseKey(system));
    EXPECT_FALSE(CloseKey(system)) << "closed twice";
    EXPECT_FALSE(QueryKeyValue(system, "Class", text)) << "a closed handle";
    EXPECT_FALSE(CloseKey(kLocalMachine));
}

TEST(KeyStore, InstallerFolderKeyListsValueNamesOnly)
{
    KeyHandle folders = OpenKey(kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders");
    ASSERT_NE(folders, 0u);
    const std::vector<std::string> found = ListInstallerFolders(GetApplicationFolders());
    uint32_t index = 0;
    std::string name;
    while (EnumValueName(folders, index, name)) {
        EXPECT_EQ(name.front(), '\\') << "an absolute engine path: " << name;
        std::string value;
        EXPECT_TRUE(QueryKeyValue(folders, name, value));
        EXPECT_EQ(value, std::string(1, '\0'));
        ++index;
    }
    EXPECT_EQ(index, found.size());
    EXPECT_TRUE(CloseKey(folders));
}

}  // namespace
