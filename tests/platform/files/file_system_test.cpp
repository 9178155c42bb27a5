#include "platform/files/file_system.h"

#include "bounded_child.h"
#include "platform/files/profile.h"
#include "platform/text/codepage.h"
#include "shift_jis_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Engine paths below are CP932 bytes written as escapes: this folder is compiled without the
// Shift-JIS literal charset.

std::string Translated(const std::string& enginePath)
{
    std::string out;
    EXPECT_TRUE(platform::TranslatePath(enginePath, out)) << enginePath;
    return out;
}

TEST(FileSystem, TrailByte5CIsPartOfTheNameNotASeparator)
{
    TempFolder folder;
    // "ソ" is 0x83 0x5C: split by byte it would be the folder "\x83" and an empty name.
    ASSERT_TRUE(platform::MakeDirectory(folder.Engine("\x83\x5C")));
    EXPECT_TRUE(fs::is_directory(folder.Utf8("ソ")));
    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("\x83\x5C\\\x83\x5C.txt"), "x", 1));
    EXPECT_EQ(folder.ReadUtf8("ソ/ソ.txt"), "x");
    EXPECT_EQ(Translated(folder.Engine("\x83\x5C/\x83\x5C.txt")), folder.Utf8("ソ/ソ.txt"));
    EXPECT_EQ(platform::GetPathKind(folder.Engine("\x83\x5C")), platform::PathKind::Directory);
    EXPECT_EQ(platform::GetPathKind(folder.Engine("\x83")), platform::PathKind::Missing);
}

TEST(FileSystem, NamesResolveExactlyFirstThenIgnoringCaseLowestByteOrderWinning)
{
    TempFolder folder;
    fs::create_directories(folder.Utf8("Data/Image"));
    for (const char* name : {"readme.TXT", "README.txt", "Readme.txt"}) {
        folder.WriteUtf8(name, name);
    }
    folder.WriteUtf8("Data/Image/Bg01.PNG", "");
    struct Case {
        const char* engine;
        const char* disk;
    };
    const Case cases[] = {
        {"Readme.txt", "Readme.txt"},           // the exact name, though others match too
        {"readme.TXT", "readme.TXT"},
        {"README.TXT", "README.txt"},           // 'R' 'E' sort before 'R' 'e' and 'r'
        {"data\\IMAGE\\bg01.png", "Data/Image/Bg01.PNG"},
        {"DATA/image/BG01.png", "Data/Image/Bg01.PNG"},
        {"data\\new\\file.txt", "Data/new/file.txt"},  // missing parts keep their spelling
        {"data\\.\\image\\..\\IMAGE", "Data/./Image/../Image"},
        {"data\\", "Data/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translated(folder.Engine(c.engine)), folder.Utf8(c.disk)) << c.engine;
    }
}

TEST(FileSystem, RelativePathsResolveFromTheCurrentFolder)
{
    TempFolder folder;
    fs::create_directories(folder.Utf8("Save"));
    folder.WriteUtf8("Save/Slot.sav", "1");
    std::string previous = fs::current_path();
    ASSERT_EQ(chdir(folder.Utf8().c_str()), 0);
    std::string relative = Translated("save\\SLOT.SAV");
    platform::PathKind kind = platform::GetPathKind("SAVE\\slot.sav");
    std::string empty = Translated("");
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(relative, "Save/Slot.sav");
    EXPECT_EQ(kind, platform::PathKind::File);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(Translated("\\"), "/");
}

TEST(FileSystem, CreatingReusesAnEntryThatDiffersOnlyInCase)
{
    TempFolder folder;
    fs::create_directories(folder.Utf8("Save"));
    folder.WriteUtf8("Save/Global.dat", "old");
    EXPECT_FALSE(platform::MakeDirectory(folder.Engine("SAVE")));
    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("save\\GLOBAL.DAT"), "new", 3));
    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("SAVE\\other.dat"), "o", 1));
    EXPECT_EQ(folder.ReadUtf8("Save/Global.dat"), "new");
    EXPECT_EQ(folder.ReadUtf8("Save/other.dat"), "o");
    EXPECT_EQ(CountEntries(folder.Utf8()), 1);
    EXPECT_EQ(CountEntries(folder.Utf8("Save")), 2);
}

TEST(FileSystem, EntriesMadeAfterALookupAreFound)
{
    TempFolder folder;
    EXPECT_EQ(Translated(folder.Engine("NOTES.TXT")), folder.Utf8("NOTES.TXT"));
    // Made behind the translator's back, right after it read the folder.
    folder.WriteUtf8("notes.txt", "");
    EXPECT_EQ(Translated(folder.Engine("NOTES.TXT")), folder.Utf8("notes.txt"));
    // Made through it, and then renamed through it.
    ASSERT_TRUE(platform::MakeDirectory(folder.Engine("Sub")));
    EXPECT_EQ(Translated(folder.Engine("SUB")), folder.Utf8("Sub"));
    ASSERT_TRUE(platform::MovePath(folder.Engine("sub"), folder.Engine("Other")));
    EXPECT_EQ(Translated(folder.Engine("SUB")), folder.Utf8("SUB"));
    EXPECT_EQ(Translated(folder.Engine("other")), folder.Utf8("Other"));
}

TEST(FileSystem, FolderNamedOutsideCp932RoundTrips)
{
    TempFolder folder;
    fs::create_directories(folder.Utf8("josé"));
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder.Engine(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "jos\xF0\x40\xF1\x6D");
    EXPECT_TRUE(entries[0].isDirectory);
    // The engine's name for it reaches it again, in both directions of the translator.
    std::string engine = folder.Engine(entries[0].name);
    ASSERT_TRUE(platform::WriteWholeFile(engine + "\\f.txt", "f", 1));
    EXPECT_EQ(folder.ReadUtf8("josé/f.txt"), "f");
    std::string back;
    ASSERT_TRUE(platform::ToEnginePath(folder.Utf8("josé/f.txt"), back));
    EXPECT_EQ(back, engine + "\\f.txt");
}

// The engine's name of a name of the system's.
std::string EngineName(const std::string& name)
{
    std::string engine;
    EXPECT_TRUE(platform::ToEnginePath(name, engine)) << name;
    return engine;
}

class FolderNamedInShiftJis : public testing::TestWithParam<ShiftJisName> {};

TEST_P(FolderNamedInShiftJis, IsReachedByItsOwnBytes)
{
    TempFolder folder;
    const std::string game = GetParam().bytes;  // not UTF-8
    fs::create_directories(folder.Utf8(game + "/save"));
    std::string engine;
    ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(game), engine));
    EXPECT_EQ(Translated(engine), folder.Utf8(game));
    EXPECT_EQ(platform::GetPathKind(engine), platform::PathKind::Directory);

    ASSERT_TRUE(platform::WriteWholeFile(engine + "\\save\\a.tmp", "slot", 4));
    ASSERT_TRUE(platform::MovePath(engine + "\\SAVE\\a.tmp", engine + "\\save\\save000.sav"));
    EXPECT_EQ(folder.ReadUtf8(game + "/save/save000.sav"), "slot");
    platform::File file;
    ASSERT_TRUE(file.Open(engine + "\\save\\save000.sav", platform::File::Mode::Read));
    EXPECT_EQ(file.GetSize(), 4);
    file.Abandon();
    ASSERT_TRUE(platform::MakeDirectory(engine + "\\made"));
    EXPECT_TRUE(fs::is_directory(folder.Utf8(game + "/made")));

    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder.Engine(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(folder.Engine(entries[0].name), engine);
    // Nothing was made under another spelling of the folder.
    EXPECT_EQ(CountEntries(folder.Utf8()), 1);
}

// A game's own files named on disk in the CP932 bytes its scripts name them by, as a game
// unpacked from a Japanese archive keeps them, in a folder so named too: found by those bytes
// when there is no UTF-8 spelling, ignoring ASCII case but never the case of a trail byte.
TEST_P(FolderNamedInShiftJis, FilesNamedInTheirCp932BytesAreFoundByThem)
{
    TempFolder folder;
    const std::string name = GetParam().bytes;  // CP932 bytes, as a script names the file
    fs::create_directories(folder.Utf8("data/" + name));
    folder.WriteUtf8("data/" + name + "/" + name + ".png", "image");
    const std::string engine = folder.Engine("data\\" + name + "\\" + name + ".png");
    EXPECT_EQ(Translated(engine), folder.Utf8("data/" + name + "/" + name + ".png"));
    EXPECT_EQ(Translated(folder.Engine("DATA\\" + name + "\\" + name + ".PNG")), Translated(engine));
    std::string read;
    ASSERT_TRUE(platform::ReadWholeFile(engine, 100, read));
    EXPECT_EQ(read, "image");

    // A name that differs in a trail byte's case is another character's: missing, and made
    // under its UTF-8 spelling.
    std::string other = name;
    std::string utf8;
    for (char& c : other) {
        c = c == 'A' ? 'a' : c == 'a' ? 'A' : c;
    }
    if (other != name) {
        ASSERT_TRUE(platform::Cp932ToUtf8(other, utf8));
        EXPECT_EQ(Translated(folder.Engine("data\\" + name + "\\" + other + ".png")),
                  folder.Utf8("data/" + name + "/" + utf8 + ".png"));
    }
    const std::string made = folder.Engine("data\\" + name + "\\" + name + ".txt");
    ASSERT_TRUE(platform::WriteWholeFile(made, "new", 3));
    ASSERT_TRUE(platform::Cp932ToUtf8(name, utf8));
    EXPECT_EQ(folder.ReadUtf8("data/" + name + "/" + utf8 + ".txt"), "new");

    // Where both spellings stand, the UTF-8 one answers.
    folder.WriteUtf8("data/" + name + "/" + utf8 + ".png", "utf-8 image");
    ASSERT_TRUE(platform::ReadWholeFile(engine, 100, read));
    EXPECT_EQ(read, "utf-8 image");
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNamedInShiftJis, testing::ValuesIn(kShiftJisNames), ShiftJisLabel());

// In a name that is not UTF-8, taken as Shift-JIS, a trail byte that is an ASCII letter is part of
// its character: the case of real letters is ignored, the trail bytes must match.
TEST(FileSystem, ShiftJisTrailBytesAreNoLettersToFold)
{
    TempFolder folder;
    const std::string onDisk = "x\x83\x61";  // "x" and the character 0x83 0x61
    folder.WriteUtf8(onDisk, "");
    struct Case {
        std::string name;
        std::string disk;
    };
    const Case cases[] = {
        {"X\x83\x61", onDisk},
        {"x\x83\x41", "x\x83\x41"},  // another character: missing, so its own spelling
        {"X\x83\x41", "X\x83\x41"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translated(folder.Engine(EngineName(c.name))), folder.Utf8(c.disk))
            << testing::PrintToString(c.name);
    }
}

TEST(FileSystem, ListingReportsEveryNameWithKindAndTime)
{
    TempFolder folder;
    folder.WriteUtf8("a.txt", "");
    folder.WriteUtf8("bad\xFF", "");  // not UTF-8: the byte travels escaped
    fs::create_directories(folder.Utf8("dir"));
    const int64_t time = int64_t{1234567890} * 1000000000 + 5000;
    ASSERT_TRUE(platform::SetModifiedTime(folder.Engine("A.TXT"), time));
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder.Engine(), entries));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[0].modified, time);
    // U+DCFF = 56575 = 30 * 1880 + 175: F0 5E, F0 (0x80 + 175 - 63)
    EXPECT_EQ(entries[1].name, "bad\xF0\x5E\xF0\xF0");
    EXPECT_FALSE(entries[1].isDirectory);
    EXPECT_EQ(entries[2].name, "dir");
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_FALSE(platform::ListDirectory(folder.Engine("missing"), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FileSystem, MoveNeverReplacesAnExistingTarget)
{
    TempFolder folder;
    folder.WriteUtf8("quick1.sav", "1");
    folder.WriteUtf8("quick2.sav", "2");
    fs::create_directories(folder.Utf8("dir"));
    EXPECT_FALSE(platform::MovePath(folder.Engine("quick1.sav"), folder.Engine("quick2.sav")));
    EXPECT_FALSE(platform::MovePath(folder.Engine("quick1.sav"), folder.Engine("QUICK2.SAV")));
    EXPECT_FALSE(platform::MovePath(folder.Engine("quick1.sav"), folder.Engine("dir")));
    EXPECT_FALSE(platform::MovePath(folder.Engine("missing"), folder.Engine("quick3.sav")));
    EXPECT_EQ(folder.ReadUtf8("quick1.sav"), "1");
    EXPECT_EQ(folder.ReadUtf8("quick2.sav"), "2");

    ASSERT_TRUE(platform::MovePath(folder.Engine("quick2.sav"), folder.Engine("quick3.sav")));
    ASSERT_TRUE(platform::MovePath(folder.Engine("QUICK1.SAV"), folder.Engine("quick2.sav")));
    EXPECT_EQ(folder.ReadUtf8("quick2.sav"), "1");
    EXPECT_EQ(folder.ReadUtf8("quick3.sav"), "2");
    EXPECT_FALSE(fs::exists(folder.Utf8("quick1.sav")));
    ASSERT_TRUE(platform::MovePath(folder.Engine("dir"), folder.Engine("moved")));
    EXPECT_TRUE(fs::is_directory(folder.Utf8("moved")));
}

TEST(FileSystem, MoveAcrossFileSystemsCopiesAndStillNeverReplaces)
{
    TempFolder here;
    TempFolder there("/dev/shm");
    struct stat a;
    struct stat b;
    if (stat(here.Utf8().c_str(), &a) != 0 || stat(there.Utf8().c_str(), &b) != 0 ||
        a.st_dev == b.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    here.WriteUtf8("slot.sav", "contents");
    const int64_t time = int64_t{1000000000} * 1000000000;
    ASSERT_TRUE(platform::SetModifiedTime(here.Engine("slot.sav"), time));
    there.WriteUtf8("taken.sav", "other");
    EXPECT_FALSE(platform::MovePath(here.Engine("slot.sav"), there.Engine("taken.sav")));
    EXPECT_EQ(there.ReadUtf8("taken.sav"), "other");
    EXPECT_EQ(CountEntries(there.Utf8()), 1) << "a temporary file was left behind";

    ASSERT_TRUE(platform::MovePath(here.Engine("slot.sav"), there.Engine("slot.sav")));
    EXPECT_EQ(there.ReadUtf8("slot.sav"), "contents");
    EXPECT_FALSE(fs::exists(here.Utf8("slot.sav")));
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(there.Engine(), entries));
    for (const auto& entry : entries) {
        if (entry.name == "slot.sav") {
            EXPECT_EQ(entry.modified, time);
        }
    }
    // A folder does not move across.
    fs::create_directories(here.Utf8("dir"));
    EXPECT_FALSE(platform::MovePath(here.Engine("dir"), there.Engine("dir")));
    EXPECT_TRUE(fs::is_directory(here.Utf8("dir")));
}

TEST(FileSystem, PathsWithANulByteNameNothing)
{
    TempFolder folder;
    folder.WriteUtf8("a", "");
    std::string path = folder.Engine("a");
    path += std::string_view("\0b", 3);
    std::string out;
    EXPECT_FALSE(platform::TranslatePath(path, out));
    EXPECT_EQ(platform::GetPathKind(path), platform::PathKind::Missing);
    EXPECT_FALSE(platform::RemoveFile(path));
    EXPECT_TRUE(fs::exists(folder.Utf8("a")));
}

TEST(FileSystem, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any file";
    }
    TempFolder folder;
    folder.WriteUtf8("locked.ini", "kept");
    fs::permissions(folder.Utf8("locked.ini"), fs::perms::owner_read);
    EXPECT_FALSE(platform::WriteWholeFile(folder.Engine("locked.ini"), "new", 3));
    EXPECT_EQ(folder.ReadUtf8("locked.ini"), "kept");
}

TEST(FileSystem, WholeFileWriteThatFailsKeepsThePreviousFile)
{
    TempFolder folder;
    folder.WriteUtf8("VeskVosk.ini", "[Window]\r\n");
    {
        FileSizeLimit limit(2);
        EXPECT_FALSE(platform::WriteWholeFile(folder.Engine("VeskVosk.ini"), "0123456789", 10));
    }
    EXPECT_EQ(folder.ReadUtf8("VeskVosk.ini"), "[Window]\r\n");
    EXPECT_EQ(CountEntries(folder.Utf8()), 1) << "a temporary file was left behind";
    EXPECT_FALSE(platform::WriteWholeFile(folder.Engine("no such folder\\x"), "x", 1));

    ASSERT_TRUE(platform::WriteWholeFile(folder.Engine("VeskVosk.ini"), "", 0));
    EXPECT_EQ(folder.ReadUtf8("VeskVosk.ini"), "");
}

TEST(FileSystem, FolderAndFileRemovalAreSeparateCalls)
{
    TempFolder folder;
    fs::create_directories(folder.Utf8("full"));
    folder.WriteUtf8("full/f", "");
    EXPECT_FALSE(platform::RemoveDirectory(folder.Engine("full")));
    EXPECT_FALSE(platform::RemoveFile(folder.Engine("full")));
    EXPECT_TRUE(platform::RemoveFile(folder.Engine("FULL\\F")));
    EXPECT_TRUE(platform::RemoveDirectory(folder.Engine("Full")));
    EXPECT_FALSE(fs::exists(folder.Utf8("full")));
}

// Something at a file's path that is no regular file. make puts it at a path, or says why it
// cannot be made here.
struct SpecialEntry {
    const char* name;
    mode_t type;
    bool (*make)(const std::string& utf8Path, std::string& reason);
};

void PrintTo(const SpecialEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

bool MakePipe(const std::string& path, std::string& reason)
{
    if (mkfifo(path.c_str(), 0600) == 0) {
        return true;
    }
    reason = std::string("a pipe cannot be made here: ") + std::strerror(errno);
    return false;
}

// A socket's name stays after its descriptor closed; opening it fails at once.
bool MakeSocket(const std::string& path, std::string& reason)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        reason = "the folder's path is too long for a socket's name";
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!bound) {
        reason = std::string("a socket cannot be made here: ") + std::strerror(errno);
    }
    if (fd >= 0) {
        close(fd);
    }
    return bound;
}

// The null device's numbers: opened, it reads as an empty file and takes any write.
bool MakeDevice(const std::string& path, std::string& reason)
{
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        return true;
    }
    reason = std::string("a device node cannot be made here: ") + std::strerror(errno);
    return false;
}

class NotARegularFile : public testing::TestWithParam<SpecialEntry> {};

// Nothing opens, reads, writes or replaces it, and nothing waits on it (a pipe's open waits for
// the other end, a device's read for ever): each call runs in a child process with a bound, and
// must fail. What stands there stays, and no temporary file is left beside it.
TEST_P(NotARegularFile, IsNeitherReadNorReplacedAndNothingWaitsOnIt)
{
    // Under the system's temporary folder, whose short path leaves room for a socket's name.
    TempFolder folder(fs::temp_directory_path().string());
    std::string reason;
    if (!GetParam().make(folder.Utf8("entry"), reason)) {
        GTEST_SKIP() << reason;
    }
    folder.WriteUtf8("regular", "regular bytes");
    struct Call {
        const char* name;
        bool (*run)(const std::string& entry, const std::string& regular);
    };
    const Call calls[] = {
        {"open to read",
         [](const std::string& entry, const std::string&) {
             platform::File file;
             return file.Open(entry, platform::File::Mode::Read);
         }},
        {"open to write in place",
         [](const std::string& entry, const std::string&) {
             platform::File file;
             return file.Open(entry, platform::File::Mode::Write);
         }},
        {"replace", [](const std::string& entry, const std::string&) { return platform::WriteWholeFile(entry, "new", 3); }},
        {"stage new contents",
         [](const std::string& entry, const std::string&) {
             platform::StagedCopy copy;
             return copy.Stage(entry, "new", 3) && copy.Commit();
         }},
        {"stage a copy",
         [](const std::string& entry, const std::string& regular) {
             platform::StagedCopy copy;
             return copy.Stage(regular, entry) && copy.Commit();
         }},
        {"copy over", [](const std::string& entry, const std::string& regular) { return platform::CopyOver(regular, entry); }},
        {"read as settings",
         [](const std::string& entry, const std::string&) {
             std::string text;
             return platform::ReadProfileText(entry, text);
         }},
        {"write a setting",
         [](const std::string& entry, const std::string&) {
             return platform::WritePrivateProfileString("S", "k", "v", entry);
         }},
    };
    for (const Call& call : calls) {
        EXPECT_EQ(RunBounded(20, [&] { return call.run(folder.Engine("entry"), folder.Engine("regular")); }),
                  ChildEnd::False)
            << call.name;
    }
    EXPECT_EQ(platform::GetPathKind(folder.Engine("entry")), platform::PathKind::Other);
    struct stat info;
    ASSERT_EQ(lstat(folder.Utf8("entry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, GetParam().type);
    EXPECT_EQ(SortedNames(folder.Utf8()), (std::vector<std::string>{"entry", "regular"}));
    EXPECT_EQ(folder.ReadUtf8("regular"), "regular bytes");
}

// The ways the one opener of regular files opens.
const struct OpenFlags {
    const char* name;
    int flags;
} kOpenFlags[] = {{"to read", O_RDONLY}, {"to write", O_WRONLY}, {"to read and write", O_RDWR}};

// Found there before the open, it is not even opened: a device's driver may wait or act on an
// open, and a pipe's open wakes a writer that waits for a reader. A watch on the folder sees
// every open of its entries, as it sees the regular file's open after them. The pipe has a
// reader, so that an open to write would succeed.
TEST_P(NotARegularFile, IsNotEvenOpened)
{
    TempFolder folder(fs::temp_directory_path().string());
    std::string reason;
    const std::string entry = folder.Utf8("entry");
    if (!GetParam().make(entry, reason)) {
        GTEST_SKIP() << reason;
    }
    folder.WriteUtf8("regular", "regular bytes");
    const int reader = GetParam().type == S_IFIFO ? open(entry.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    ASSERT_GE(inotify_add_watch(watch, folder.Utf8().c_str(), IN_OPEN), 0) << std::strerror(errno);
    for (const OpenFlags& way : kOpenFlags) {
        EXPECT_EQ(platform::OpenRegularFile(entry, way.flags), -1) << way.name;
    }
    const int regular = platform::OpenRegularFile(folder.Utf8("regular"), O_RDONLY);
    EXPECT_GE(regular, 0);
    close(regular);
    std::vector<std::string> opened;
    alignas(inotify_event) char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0) {
            opened.emplace_back(event->name);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"regular"});
    close(watch);
    if (reader >= 0) {
        close(reader);
    }
}

// What the swap below puts in place of the regular file: rename's source and target.
std::string gSwapIn;
std::string gSwapOver;

void SwapIn()
{
    rename(gSwapIn.c_str(), gSwapOver.c_str());
}

// Put in a regular file's place between the opener's look at the entry and its open (a swap from
// outside at the worst moment), it is not waited on and not taken for the file: each open runs
// in a child process with a bound, and must fail. The pipe has no other end.
TEST_P(NotARegularFile, PutInPlaceJustBeforeTheOpenIsNeitherWaitedOnNorOpened)
{
    TempFolder folder(fs::temp_directory_path().string());
    gSwapIn = folder.Utf8("incoming");
    gSwapOver = folder.Utf8("entry");
    for (const OpenFlags& way : kOpenFlags) {
        fs::remove(gSwapOver);
        folder.WriteUtf8("entry", "regular bytes");
        std::string reason;
        if (!GetParam().make(gSwapIn, reason)) {
            GTEST_SKIP() << reason;
        }
        EXPECT_EQ(RunBounded(20,
                             [&] {
                                 platform::SetBeforeOpenHookForTest(SwapIn);
                                 return platform::OpenRegularFile(gSwapOver, way.flags) >= 0;
                             }),
                  ChildEnd::False)
            << way.name;
        struct stat info;
        ASSERT_EQ(lstat(gSwapOver.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, GetParam().type) << "the swap was not made";
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystem, NotARegularFile,
                         testing::Values(SpecialEntry{"Pipe", S_IFIFO, MakePipe},
                                         SpecialEntry{"Socket", S_IFSOCK, MakeSocket},
                                         SpecialEntry{"Device", S_IFCHR, MakeDevice}),
                         [](const testing::TestParamInfo<SpecialEntry>& info) { return std::string(info.param.name); });

}  // namespace
