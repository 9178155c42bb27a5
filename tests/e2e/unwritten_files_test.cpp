// The player's files that cannot be written, in the real program: a quick save by each of its
// keys, a slot save on the save screen, settings confirmed with OK and the read-text record at the
// end each say one line on standard error, and what stood in their places stays as it was.
#include "e2e/game_process.h"
#include "e2e/layout_point.h"
#include "e2e/save_screen_files.h"
#include "game/said_lines.h"
#include "game/state_bytes.h"
#include "sample/screens.h"
#include "socket_stand_in.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What keeps the files from being written.
enum class Blocker {
    kEntriesInTheWay,  // a socket at the newest quick save, folders at the slot, the settings
                       // file and the read-text record
    kFullSaveFolder,   // the save folder a small file system without a byte free
    kRoomForTheSaves,  // the same with 200 KB free: room for a save, and the rotation's steps
                       // take none
    kReadOnlyFolders,  // the game folder and the user's data folder read-only
};

// The files a run cannot write, each told in this order, as the player goes.
enum Told : unsigned {
    kQuickSaves = 1,  // both of them
    kSlotSave = 2,
    kSettings = 4,
    kReadRecord = 8,
};

struct Unwritable {
    const char* name;
    Blocker blocker;
    unsigned told;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out)
{
    *out << unwritable.name;
}

class UnwrittenFiles : public testing::TestWithParam<Unwritable> {};

// A chapter and one message, with the save screen's files: written once, and read by every run
// from a game folder of its own.
const fs::path& SavingGame()
{
    static const TempFolder written;
    static const fs::path path = [] {
        gamebuilder::Game game = gamebuilder::MinimalGame();
        AddSaveScreen(game);
        game.Script("_start.txt",
                    ".img0 bg.png\n"
                    ".chapter 第一章\n"
                    "一つ目の文。\n"
                    "\n");
        std::string error;
        EXPECT_TRUE(game.Write(written.Utf8("game"), error, VESKVOSK_PATH)) << error;
        return fs::path(written.Utf8("game"));
    }();
    return path;
}

// At the message: a quick save by Shift+Insert and one by F4, a save in the first slot of the save
// screen, the settings confirmed with OK, and the window closed, the question answered yes.
std::string PlayerInput()
{
    const gamebuilder::Layout save = sample::SaveLayout(true);
    return "answer yes\n"
           "+0 key Insert shift\n"
           "+0 key F4\n"
           "+0 click " + MiddleOf(gamebuilder::MessageWindowLayout(), "SPOT:SAVE:mask") + "\n" +
           "+0 click " + MiddleOf(save, "RECT:F0") + "\n" +
           "+0 click " + MiddleOf(save, "SPOT:EXIT:mask") + "\n" +
           "+0 key Home\n"
           "await sheet\n"
           "0 sheet press ok\n"
           "+0 close\n";
}

// The lines for the files told, as the program says them.
std::string ToldLines(const GameFolder& folder, unsigned told)
{
    const auto line = [&](const char* what, const char* file) {
        return "VeskVosk: " + std::string(what) + " cannot be written to " + folder.Path(file) + "\n";
    };
    std::string lines;
    if (told & kQuickSaves) {
        lines += line("the quick save", "save/quick1.sav") + line("the quick save", "save/quick1.sav");
    }
    if (told & kSlotSave) {
        lines += line("the slot save", "save/save000.sav");
    }
    if (told & kSettings) {
        lines += line("the settings", "VeskVosk.ini");
    }
    if (told & kReadRecord) {
        lines += line("the read-text record", "save/readed.dat");
    }
    return lines;
}

// A slot file's signature and thumbnail, before its title.
constexpr size_t kSlotHeaderBytes = 8 + 260 * 195 * 3;

// An earlier quick save's bytes: its own, of a real one's size.
std::string OldQuickSave(int n)
{
    return "VeskVosk" + std::string(152200, static_cast<char>('0' + n));
}

// Whether the test may mount file systems of its own, in user and mount namespaces of its own;
// what stops it when it may not.
bool MayMount(const GameFolder& folder, std::string& refusal)
{
    const std::string point = folder.Path("probe");
    fs::create_directories(point);
    const std::string command = "unshare -rm sh -c 'mount -t tmpfs -o size=64k vvprobe \"$0\" && "
                                "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\"' '" +
                                point + "' 2>&1";
    FILE* probe = popen(command.c_str(), "r");
    if (!probe) {
        refusal = "no shell";
        return false;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, probe)) {
        refusal += buffer;
    }
    const bool mounted = pclose(probe) == 0;
    fs::remove(point);
    return mounted;
}

// The program run with the save folder on a file system of 1 MB of its own that holds the old
// quick saves and leaves free bytes; what the folder holds at the end is copied to "save-after".
// The program's process id is written to "program.pid".
std::vector<std::string> SmallSaveFolder(const GameFolder& folder, int freeBytes)
{
    const std::string script = R"(save="$1" old="$2" after="$3" free="$4" pids="$5" program="$6"
mount -t tmpfs -o size=1m vvsaves "$save" || exit 90
cp "$old"/* "$save"/ || exit 91
head -c "$free" /dev/zero > "$save/spare"
cat /dev/zero > "$save/filler" 2> /dev/null
rm "$save/spare"
"$program" &
echo $! > "$pids"
wait $!
status=$?
cp "$save"/* "$after"/
exit $status)";
    fs::create_directories(folder.Path("save"));
    fs::create_directories(folder.Path("save-after"));
    return {"unshare", "-rm", "sh", "-c", script, "sh", folder.Path("save"), folder.Path("old"),
            folder.Path("save-after"), std::to_string(freeBytes), folder.Path("program.pid")};
}

// The program run with its game folder, and the user's data folder in it, read-only.
std::vector<std::string> ReadOnlyGameFolder(const GameFolder& folder)
{
    return {"unshare", "-rm", "sh", "-c",
            "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\"", "sh",
            folder.Path()};
}

mode_t KindOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

}  // namespace

// The run ends as the player asked, having said one line for each file it could not write, and
// nothing for those it wrote; what stood there before keeps its bytes, and nothing is left beside
// it.
TEST_P(UnwrittenFiles, AreToldAndLeaveWhatStoodThere)
{
    const Unwritable& unwritable = GetParam();
    GameFolder folder(SavingGame());
    std::string refusal;
    if (unwritable.blocker != Blocker::kEntriesInTheWay && !MayMount(folder, refusal)) {
        GTEST_SKIP() << "no file system of the test's own can be mounted here: " << refusal;
    }
    std::vector<std::string> wrapper;
    std::vector<std::string> settings;
    std::unique_ptr<SocketStandIn> socket;
    switch (unwritable.blocker) {
    case Blocker::kEntriesInTheWay:
        folder.Write("save/quick2.sav", OldQuickSave(2));
        socket = std::make_unique<SocketStandIn>(SocketStandIn::Answers::kNothing, folder.Path("save/quick1.sav"));
        for (const char* place : {"save/save000.sav", "VeskVosk.ini", "save/readed.dat"}) {
            fs::create_directories(folder.Path(place));
        }
        break;
    case Blocker::kFullSaveFolder:
    case Blocker::kRoomForTheSaves:
        for (int n = 1; n <= 3; ++n) {
            folder.Write("old/quick" + std::to_string(n) + ".sav", OldQuickSave(n));
        }
        wrapper = SmallSaveFolder(folder, unwritable.blocker == Blocker::kFullSaveFolder ? 0 : 200 * 1024);
        break;
    case Blocker::kReadOnlyFolders:
        fs::create_directories(folder.Path("data-home"));
        wrapper = ReadOnlyGameFolder(folder);
        settings = {"XDG_DATA_HOME=" + folder.Path("data-home")};
        break;
    }

    GameProcess run(folder, PlayerInput(), wrapper, settings);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(ProgramLines(run.ErrorOutput(), "VeskVosk"), ToldLines(folder, unwritable.told));

    switch (unwritable.blocker) {
    case Blocker::kEntriesInTheWay:
        EXPECT_EQ(KindOf(folder.Path("save/quick1.sav")), S_IFSOCK);
        EXPECT_TRUE(folder.Read("save/quick2.sav") == OldQuickSave(2));
        for (const char* place : {"save/save000.sav", "VeskVosk.ini", "save/readed.dat"}) {
            EXPECT_EQ(KindOf(folder.Path(place)), S_IFDIR) << place;
        }
        EXPECT_EQ(SortedNames(folder.Path("save")),
                  (std::vector<std::string>{"quick1.sav", "quick2.sav", "readed.dat", "save000.sav"}));
        break;
    case Blocker::kFullSaveFolder: {
        ExpectNoSanitizerReport("VeskVosk", static_cast<pid_t>(std::atol(folder.Read("program.pid").c_str())));
        EXPECT_EQ(SortedNames(folder.Path("save-after")),
                  (std::vector<std::string>{"filler", "quick1.sav", "quick2.sav", "quick3.sav"}));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(folder.Read("save-after/quick" + std::to_string(n) + ".sav") == OldQuickSave(n)) << n;
        }
        break;
    }
    case Blocker::kRoomForTheSaves: {
        ExpectNoSanitizerReport("VeskVosk", static_cast<pid_t>(std::atol(folder.Read("program.pid").c_str())));
        EXPECT_EQ(SortedNames(folder.Path("save-after")),
                  (std::vector<std::string>{"filler", "quick1.sav", "quick2.sav", "quick3.sav", "readed.dat",
                                            "save000.sav"}));
        // Two new quick saves, then the newest of the old ones.
        for (const char* name : {"quick1.sav", "quick2.sav", "save000.sav"}) {
            const std::string saved = folder.Read(std::string("save-after/") + name);
            EXPECT_TRUE(saved.compare(0, 8, "VeskVosk") == 0 &&
                        saved.substr(kSlotHeaderBytes, 7) == state_bytes::Text8("第一章"))
                << name;
        }
        EXPECT_TRUE(folder.Read("save-after/quick3.sav") == OldQuickSave(1));
        break;
    }
    case Blocker::kReadOnlyFolders:
        EXPECT_FALSE(folder.Exists("save"));
        EXPECT_FALSE(folder.Exists("VeskVosk.ini"));
        EXPECT_TRUE(fs::is_empty(folder.Path("data-home")));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, UnwrittenFiles,
    testing::Values(Unwritable{"EntriesInTheWay", Blocker::kEntriesInTheWay, kQuickSaves | kSlotSave | kSettings | kReadRecord},
                    Unwritable{"FullSaveFolder", Blocker::kFullSaveFolder, kQuickSaves | kSlotSave | kReadRecord},
                    Unwritable{"RoomForTheSaves", Blocker::kRoomForTheSaves, 0},
                    Unwritable{"ReadOnlyFolders", Blocker::kReadOnlyFolders,
                               kQuickSaves | kSlotSave | kSettings | kReadRecord}),
    [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });
