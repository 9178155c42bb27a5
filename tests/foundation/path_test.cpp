/*
 * Tests the engine path helpers, which work on Shift-JIS byte strings with backslash separators.
 * Pure string behaviour (splitting, extensions, normalizing, joining, data-name checks) runs from
 * case tables. File-system behaviour runs in a TempFolder: Engine names go to the code under test,
 * and Utf8 disk paths are checked through std::filesystem. Tests that change the working directory
 * change it back before checking results. EnvironmentVariable and ProgramArgument objects set PWD,
 * HOME, XDG_DATA_HOME and the program argument, which steer module-path and writable-folder
 * lookup.
 */
#include "foundation/path.h"

#include "environment_variable.h"
#include "platform/files/program_location.h"
#include "program_argument.h"
#include "shift_jis_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Literals here are Shift-JIS bytes ("ソ" is 0x83 0x5C); u8 literals are disk names.
std::string Disk(const char8_t* utf8)
{
    // Reinterprets the UTF-8 bytes as char, so u8 literals can be joined to and compared with
    // std::string disk paths.
    return reinterpret_cast<const char*>(utf8);
}

struct NameCase {
    const char* path;
    const char* fileName;
    const char* directory;
};

TEST(Path, NamePartsSplitAtTheLastSeparatorCharacter)
{
    // ':' counts as a separator, as "a:b" and "C:b.txt" show. A trailing separator leaves an empty
    // file name. The 0x5C trail byte of "ソ" is not a separator, so "ソ\表" splits at the real
    // backslash only.
    const NameCase cases[] = {
        {"bgm/01.ogg", "01.ogg", "bgm"},
        {"a:b", "b", "a"},
        {"file", "file", ""},
        {"dir\\", "", "dir"},
        {"C:\\a\\b.txt", "b.txt", "C:\\a"},
        {"C:b.txt", "b.txt", "C"},
        {"\\home\\game", "game", "\\home"},
        {"ソ\\表", "表", "ソ"},  // both end in the byte 0x5C
        {"dir\\ソ", "ソ", "dir"},
        {"", "", ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(GetFileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetDirectoryPart(c.path), c.directory) << c.path;
    }
}

struct TextCase {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(Path, ReplaceExtensionCutsOnlyAfterTheLastSeparator)
{
    // The extension is cut only at a dot after the last separator, so "dir.v1" and "dir.d" are
    // left whole. A leading dot in the new extension is not doubled. An empty extension drops the
    // old one. An empty path gives ".x".
    const TextCase cases[] = {
        {"C:\\dir.v1\\file", "ini", "C:\\dir.v1\\file.ini"},
        {"a.b.c", ".x", "a.b.x"},
        {"a.txt", "", "a"},
        {"a", "", "a"},
        {"dir.d/file", "png", "dir.d/file.png"},
        {"ソ.txt", "sav", "ソ.sav"},
        {"", "x", ".x"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ReplaceExtension(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(Path, NormalizeAndJoinMergeSeparatorRunsAfterTheFirstCharacter)
{
    // Slashes become backslashes, and each separator run becomes one backslash, except that the
    // first character is kept apart. So "\\\\server" keeps its double lead, and "\\\\\\x" becomes
    // the kept first backslash plus one merged backslash.
    const TextCase normalized[] = {
        {"a//b\\\\\\c/", "", "a\\b\\c\\"},
        {"\\\\server\\share", "", "\\\\server\\share"},
        {"\\\\\\x", "", "\\\\x"},
        {"/a", "", "\\a"},
        {"ソ\\\\ソ", "", "ソ\\ソ"},  // the trail 0x5C before the run is no backslash
        {"", "", ""},
    };
    for (const TextCase& c : normalized) {
        EXPECT_EQ(NormalizePath(c.a), c.expected) << c.a;
    }
    // The join puts one backslash between the parts, even when the base already ends in one, and
    // converts the tail's slashes. An empty base gives a rooted "\data".
    const TextCase joined[] = {
        {"C:\\game\\", "save\\a.sav", "C:\\game\\save\\a.sav"},
        {"\\home\\game", "data/bg/01.png", "\\home\\game\\data\\bg\\01.png"},
        {"", "data", "\\data"},
        {"ソ", "x", "ソ\\x"},
    };
    for (const TextCase& c : joined) {
        EXPECT_EQ(JoinPath(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(Path, DataNamesMayNotLeaveTheDataFolder)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // A name is refused when it is empty, when it is only separators, or when any component is
    // exactly "..". Components such as "...", "a..b" and "." pass.
    const Case cases[] = {
        {"bg\\01.png", true},
        {"script/start.txt", true},
        {"a..b\\..c", true},
        {"...", true},
        {".\\x", true},
        {"ソ\\..ソ", true},
        {"", false},
        {"..", false},
        {"..\\VeskVosk.ini", false},
        {"bg\\..\\..\\x", false},
        {"bg/../x", false},
        {"bg\\..", false},
        // Leading separators collapse into the join: data\etc\passwd.
        {"\\etc\\passwd", true},
        {"/etc/passwd", true},
        {"\\\\sound\\x.ogg", true},
        {"\\", false},
        {"//", false},
        {"\\..\\x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeDataName(c.name), c.safe) << c.name;
    }
}

TEST(Path, ExistenceTellsFilesFromFolders)
{
    TempFolder folder;
    folder.WriteUtf8("f.txt", "");
    fs::create_directories(folder.Utf8("Dir"));
    // Lookups ignore case ("F.TXT", "dir"). A trailing separator still finds the folder, an empty
    // path is neither a file nor a folder, and "\" is the root folder.
    EXPECT_TRUE(FileExists(folder.Engine("F.TXT")));
    EXPECT_FALSE(DirectoryExists(folder.Engine("f.txt")));
    EXPECT_TRUE(DirectoryExists(folder.Engine("dir")));
    EXPECT_TRUE(DirectoryExists(folder.Engine("dir\\")));
    EXPECT_FALSE(FileExists(folder.Engine("dir")));
    EXPECT_FALSE(FileExists(folder.Engine("missing")));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists("\\"));
}

TEST(Path, MakeDirectoriesCreatesEveryMissingFolderAndOnlyThose)
{
    TempFolder folder;
    // Asking for folders that already exist succeeds and creates nothing.
    EXPECT_TRUE(MakeDirectories(folder.Engine()));  // all there: nothing made
    EXPECT_EQ(CountEntries(folder.Utf8()), 0);

    ASSERT_TRUE(MakeDirectories(folder.Engine("new1\\new2")));
    EXPECT_TRUE(fs::is_directory(folder.Utf8("new1/new2")));
    // "NEW1" finds the existing new1 despite the case difference, so only ソ and x are made beneath
    // it, and the top folder still holds one entry.
    ASSERT_TRUE(MakeDirectories(folder.Engine("NEW1/ソ/x/")));
    EXPECT_TRUE(fs::is_directory(folder.Utf8(Disk(u8"new1/ソ/x"))));
    EXPECT_EQ(CountEntries(folder.Utf8()), 1);

    // Only the folder part of the path is made; the file itself is not created.
    ASSERT_TRUE(MakeFileDirectory(folder.Engine("save\\save000.sav")));
    EXPECT_TRUE(fs::is_directory(folder.Utf8("save")));
    EXPECT_FALSE(fs::exists(folder.Utf8("save/save000.sav")));

    // MakeDirectory makes a single level. It fails when the folder exists or its parent is
    // missing.
    EXPECT_FALSE(MakeDirectory(folder.Engine("save\\")));  // exists already
    EXPECT_TRUE(MakeDirectory(folder.Engine("save\\one\\")));
    EXPECT_FALSE(MakeDirectory(folder.Engine("a\\b")));  // one level only

    // A file in the way stops the chain.
    folder.WriteUtf8("file", "");
    // "file" is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(MakeDirectories(folder.Engine("file\\sub")));

    // A relative path whose first folder is missing cannot be made.
    std::string previous = fs::current_path();
    // The results are kept and the old directory restored before any check, so a failed
    // expectation cannot leave the process in the temporary folder. "rel\x" fails and leaves no
    // rel behind, while "save\two" builds under the existing save.
    ASSERT_EQ(chdir(folder.Utf8().c_str()), 0);
    bool relativeMissing = MakeDirectories("rel\\x");
    bool relativePresent = MakeDirectories("save\\two");
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_FALSE(relativeMissing);
    EXPECT_FALSE(fs::exists(folder.Utf8("rel")));
    EXPECT_TRUE(relativePresent);
    EXPECT_TRUE(fs::is_directory(folder.Utf8("save/two")));
}

TEST(Path, DeletePathRemovesFilesAndEmptyFolders)
{
    TempFolder folder;
    folder.WriteUtf8("f", "");
    fs::create_directories(folder.Utf8("empty"));
    fs::create_directories(folder.Utf8("full"));
    folder.WriteUtf8("full/x", "");
    // Deleting fails for a missing path and for a non-empty folder. Names match ignoring case
    // ("F"), and a folder may carry a trailing separator. Only "full" remains afterwards.
    EXPECT_FALSE(DeletePath(folder.Engine("missing")));
    EXPECT_FALSE(DeletePath(folder.Engine("full")));
    EXPECT_TRUE(DeletePath(folder.Engine("F")));
    EXPECT_TRUE(DeletePath(folder.Engine("empty\\")));
    EXPECT_FALSE(DeletePath(""));
    EXPECT_EQ(CountEntries(folder.Utf8()), 1);
    EXPECT_TRUE(fs::exists(folder.Utf8("full/x")));
}

TEST(Path, MovePathKeepsAnExistingTarget)
{
    TempFolder folder;
    folder.WriteUtf8("quick1.sav", "1");
    folder.WriteUtf8("quick2.sav", "2");
    // An existing target is never overwritten: quick2.sav keeps "2". Moving onto a free name
    // succeeds.
    EXPECT_FALSE(MovePath(folder.Engine("quick1.sav"), folder.Engine("quick2.sav")));
    EXPECT_EQ(folder.ReadUtf8("quick2.sav"), "2");
    EXPECT_TRUE(MovePath(folder.Engine("quick2.sav"), folder.Engine("quick3.sav")));
    EXPECT_EQ(folder.ReadUtf8("quick3.sav"), "2");
}

// Writes each file and sets its last-write time in whole seconds.
void MakeFiles(const TempFolder& folder, const std::vector<std::pair<const char*, int>>& files)
{
    // Seconds become nanoseconds for SetModifiedTime. ASSERT in this void helper returns only from
    // the helper, so the calling test goes on after a failure.
    for (const auto& [name, seconds] : files) {
        ASSERT_TRUE(platform::WriteWholeFile(folder.Engine(name), "", 0)) << name;
        ASSERT_TRUE(platform::SetModifiedTime(folder.Engine(name), seconds * int64_t{1000000000}))
            << name;
    }
}

TEST(Path, ListFilesMatchesIgnoringCaseAndSortsByName)
{
    TempFolder folder;
    MakeFiles(folder, {{"save002.sav", 1}, {"SAVE001.SAV", 1}, {"save_01.sav", 1},
                       {"save10.sav", 1}, {"save001.bak", 1}, {"ソ.sav", 1}, {"a.sav.x", 1}});
    fs::create_directories(folder.Utf8("save003.sav"));  // a folder is never listed

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"save???.sav", {"SAVE001.SAV", "save002.sav", "save_01.sav"}},
        {"*.SAV", {"SAVE001.SAV", "save002.sav", "save10.sav", "save_01.sav", "ソ.sav"}},
        {"s*1*", {"save001.bak", "SAVE001.SAV", "save10.sav", "save_01.sav"}},
        {"*.sav*", {"a.sav.x", "SAVE001.SAV", "save002.sav", "save10.sav", "save_01.sav",
                    "ソ.sav"}},
        {"?.sav", {"ソ.sav"}},  // one character, two bytes
        {"save001.bak", {"save001.bak"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        ASSERT_TRUE(ListFiles(names, folder.Engine(c.pattern), false)) << c.pattern;
        EXPECT_EQ(names, c.names) << c.pattern;
    }

    // No match returns false and empties the vector, dropping "stale". A missing folder also
    // returns false. A pattern that matches only a folder counts as found, with nothing listed.
    std::vector<std::string> names = {"stale"};
    EXPECT_FALSE(ListFiles(names, folder.Engine("*.png"), false));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ListFiles(names, folder.Engine("missing\\*"), false));
    // Only a folder matches: found, but nothing to list.
    EXPECT_TRUE(ListFiles(names, folder.Engine("save003.*"), false));
    EXPECT_TRUE(names.empty());
}

TEST(Path, ListFilesByTimeGivesTheNewestFirstAndKeepsNameOrderForEqualTimes)
{
    TempFolder folder;
    MakeFiles(folder, {{"one", 1}, {"three", 3}, {"two", 2}});
    std::vector<std::string> names;
    // With byTime set, the newest file comes first.
    ASSERT_TRUE(ListFiles(names, folder.Engine("*"), true));
    EXPECT_EQ(names, (std::vector<std::string>{"three", "two", "one"}));

    MakeFiles(folder, {{"b", 2}, {"A", 2}, {"c", 2}});
    // The second call replaces the vector's contents rather than appending. The three files with
    // equal times are ordered by name ignoring case ("A", "b", "c") and sit between the times 3
    // and 1.
    ASSERT_TRUE(ListFiles(names, folder.Engine("*"), true));
    EXPECT_EQ(names, (std::vector<std::string>{"three", "A", "b", "c", "two", "one"}));
}

TEST(Path, ListFilesOfARelativePatternReadsTheCurrentFolder)
{
    TempFolder folder;
    MakeFiles(folder, {{"x.txt", 1}});
    std::string previous = fs::current_path();
    ASSERT_EQ(chdir(folder.Utf8().c_str()), 0);
    std::vector<std::string> names;
    // A pattern without a folder lists the current working directory.
    bool listed = ListFiles(names, "*.TXT", false);
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_TRUE(listed);
    EXPECT_EQ(names, std::vector<std::string>{"x.txt"});
}

TEST(Path, ModulePathIsThePathTheProgramWasStartedByWithoutFollowingLinks)
{
    TempFolder folder;
    const EnvironmentVariable pwd("PWD");
    const ProgramArgument argument;
    fs::create_directories(folder.Utf8("game"));
    // The link points to the running executable, so the started path names a real program, and the
    // test shows the link is not resolved.
    fs::create_symlink("/proc/self/exe", folder.Utf8("game/VeskVosk"));

    // The "." segment is removed and the path converted to backslashes.
    argument.Set((folder.Utf8() + "/game/./VeskVosk").c_str());
    EXPECT_EQ(GetModulePath(), folder.Engine("game\\VeskVosk"));
    EXPECT_EQ(GetModuleDirectory(), folder.Engine("game"));

    // Relative to the folder it was started in, as named by the shell.
    std::string previous = fs::current_path();
    ASSERT_EQ(chdir(folder.Utf8("game").c_str()), 0);
    pwd.Set(folder.Utf8("game").c_str());
    argument.Set("./VeskVosk");
    // The directory is restored before the lookup, so only PWD can supply the folder that "./"
    // refers to.
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(GetModulePath(), folder.Engine("game\\VeskVosk"));

    // Found through PATH, or never told: the running file itself.
    std::string self;
    ASSERT_TRUE(platform::ToEnginePath(fs::read_symlink("/proc/self/exe").string(), self));
    // A bare name, as a PATH lookup gives, and a null argument both fall back to the target of
    // /proc/self/exe.
    argument.Set("VeskVosk");
    EXPECT_EQ(GetModulePath(), self);
    argument.Set(nullptr);
    EXPECT_EQ(GetModulePath(), self);
}

TEST(Path, DataFolderLiesInTheProgramFolder)
{
    // A null argument makes the module directory come from the running file.
    platform::SetProgramArgument(nullptr);
    const std::string& data = ProgramPaths::Instance().GetDataFolder();
    EXPECT_EQ(data, GetModuleDirectory() + "\\data\\");
    // Each call returns a reference to the same string object.
    EXPECT_EQ(&data, &ProgramPaths::Instance().GetDataFolder());
}

TEST(Path, WritableFolderFallsBackToTheUserDataFolder)
{
    TempFolder folder;
    const EnvironmentVariable dataHome("XDG_DATA_HOME");
    const EnvironmentVariable home("HOME");
    const ProgramArgument argument;
    dataHome.Set(folder.Utf8("share").c_str());

    fs::create_directories(folder.Utf8("game"));
    argument.Set((folder.Utf8() + "/game/VeskVosk").c_str());
    // When the program folder exists, it is the writable folder, with no trailing separator.
    EXPECT_EQ(GetWritableDirectory("Any"), folder.Engine("game"));

    // A program folder that cannot be written to (here: one that is not there).
    argument.Set((folder.Utf8() + "/gone/VeskVosk").c_str());
    struct Case {
        const char* productId;
        const char8_t* disk;
    };
    // With no usable program folder, the product ID becomes a folder under XDG_DATA_HOME and the
    // program name. Slashes and backslashes in the ID become underscores, and the folder is
    // created on disk.
    const Case cases[] = {
        {"My Game", u8"share/VeskVosk/My Game"},
        {"a/b\\c", u8"share/VeskVosk/a_b_c"},
        {"ソフト", u8"share/VeskVosk/ソフト"},
    };
    for (const Case& c : cases) {
        std::string expected;
        ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(Disk(c.disk)), expected));
        EXPECT_EQ(GetWritableDirectory(c.productId), expected) << c.productId;
        EXPECT_TRUE(fs::is_directory(folder.Utf8(Disk(c.disk)))) << c.productId;
    }
    // An empty ID, "." or ".." gives an empty result.
    for (const char* bad : {"", ".", ".."}) {
        EXPECT_EQ(GetWritableDirectory(bad), "") << bad;
    }
    // A relative XDG_DATA_HOME is passed over in favour of HOME/.local/share.
    dataHome.Set("relative");
    home.Set(folder.Utf8("home").c_str());
    EXPECT_EQ(GetWritableDirectory("Id"), folder.Engine("home\\.local\\share\\VeskVosk\\Id"));
}

// Folders named in Shift-JIS bytes, as archives unpacked on Linux leave them: the program folder,
// a home folder and a data folder are kept as those bytes, and what is made in them is made
// there, whatever their trail bytes.
class FoldersNamedInShiftJis : public testing::TestWithParam<ShiftJisName> {};

TEST_P(FoldersNamedInShiftJis, AreKeptAsTheyAre)
{
    TempFolder folder;
    const EnvironmentVariable dataHome("XDG_DATA_HOME", nullptr);
    const EnvironmentVariable home("HOME");
    const ProgramArgument argument;
    const std::string name = GetParam().bytes;
    const std::string game = folder.Utf8(name);
    fs::create_directories(game + "/data");
    argument.Set((game + "/VeskVosk").c_str());
    std::string native;
    // Translating the module directory back yields the exact Shift-JIS bytes the folder was made
    // with.
    ASSERT_TRUE(platform::TranslatePath(GetModuleDirectory(), native));
    EXPECT_EQ(native, game);
    EXPECT_EQ(GetWritableDirectory("Id"), GetModuleDirectory());
    EXPECT_TRUE(DirectoryExists(JoinPath(GetModuleDirectory(), "data")));

    // Not writable (not there): the user data folder under a home named so, then under a data
    // folder named so.
    argument.Set((folder.Utf8("gone") + "/VeskVosk").c_str());
    // With the program folder missing, the fallback goes under HOME first. After XDG_DATA_HOME is
    // set, that variable is used instead. Each folder made must exist on disk under the raw byte
    // name.
    home.Set(folder.Utf8("home_" + name).c_str());
    std::string made = GetWritableDirectory("Id");
    ASSERT_NE(made, "");
    ASSERT_TRUE(platform::TranslatePath(made, native));
    EXPECT_EQ(native, folder.Utf8("home_" + name + "/.local/share/VeskVosk/Id"));
    EXPECT_TRUE(fs::is_directory(native));

    dataHome.Set(folder.Utf8("xdg_" + name).c_str());
    made = GetWritableDirectory("Id");
    ASSERT_NE(made, "");
    ASSERT_TRUE(platform::TranslatePath(made, native));
    EXPECT_EQ(native, folder.Utf8("xdg_" + name + "/VeskVosk/Id"));
    EXPECT_TRUE(fs::is_directory(native));
    // The top folder holds exactly these three entries, so nothing was made under a mistranslated
    // name and no "gone" folder appeared.
    std::vector<std::string> names{name, "home_" + name, "xdg_" + name};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(SortedNames(folder.Utf8()), names);
}

INSTANTIATE_TEST_SUITE_P(Names, FoldersNamedInShiftJis, testing::ValuesIn(kShiftJisNames), ShiftJisLabel());

}  // namespace
