// The save screen's export dialog and the update program's folder dialog as a player at a desktop
// meets them, on X (openbox), for folders named in Shift-JIS bytes, which the dialogs show through
// links in a private folder of the program's: real keys and clicks through the window manager go
// up from such a folder (Alt+Up, the up arrow), and what is
// chosen there is the real parent's. The dialogs never list a folder of the private folder.
#include "e2e/game_process.h"
#include "e2e/layout_point.h"
#include "e2e/opened_files.h"
#include "e2e/save_screen_files.h"
#include "e2e/seated_desktop.h"
#include "group_leader.h"
#include "platform/text/codepage.h"
#include "shift_jis_names.h"
#include "updater/updater_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A part of a dialog on the screen.
struct Part {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The parts the input script's dialog step wrote, by name; none until it has written them all.
std::map<std::string, Part> PartsIn(const std::string& text)
{
    std::map<std::string, Part> parts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        Part part;
        if (fields >> name >> part.x >> part.y >> part.w >> part.h) {
            parts[name] = part;
        }
    }
    const bool whole = parts.count("dialog") && parts.count("toParentButton") && parts.count("fileNameEdit") &&
                       !text.empty() && text.back() == '\n';
    return whole ? parts : std::map<std::string, Part>{};
}

// The folder the dialog shows, as the input script's dialog step wrote it.
std::string FolderIn(const std::string& text)
{
    const size_t line = text.find("\nfolder ");
    return line == std::string::npos ? std::string() : text.substr(line + 8, text.find('\n', line + 1) - line - 8);
}

enum class WayUp { kAltUp, kUpArrow };

std::string WayName(WayUp way)
{
    return way == WayUp::kAltUp ? "AltUp" : "UpArrow";
}

void ClickOn(XScreen& screen, const Part& part)
{
    screen.MovePointer(part.x + part.w / 2, part.y + part.h / 2);
    screen.Click();
}

// The way up taken as a player takes it: Alt+Up, or a click on the up arrow.
void GoUp(XScreen& screen, const std::map<std::string, Part>& parts, WayUp way)
{
    switch (way) {
    case WayUp::kAltUp:
        screen.PressKey(XScreen::kUp, {XScreen::kAlt});
        break;
    case WayUp::kUpArrow:
        ClickOn(screen, parts.at("toParentButton"));
        break;
    }
}

// The private folders of the dialog's links under the temporary folder: the folder itself and
// the folders that hold the links.
std::vector<std::string> PrivateFolders(const std::string& temporary)
{
    std::vector<std::string> folders;
    for (const std::string& name : SortedNames(temporary)) {
        if (name.rfind(".VeskVosk-folders-", 0) == 0) {
            const std::string folder = temporary + "/" + name;
            folders.push_back(folder);
            for (const std::string& holder : SortedNames(folder)) {
                folders.push_back(folder + "/" + holder);
            }
        }
    }
    return folders;
}

class SeatedDialog : public testing::TestWithParam<WayUp> {
protected:
    void SetUp() override
    {
        if (desktop.Missing()) {
            GTEST_SKIP() << desktop.Problem();
        }
        ASSERT_EQ(desktop.Problem(), "");
    }

    // Waits for the places of the dialog's parts in the file, which the input script writes again
    // and again while the dialog shows, to hold still for half a second (the dialog widens to fit
    // its list once a folder is read); false when they never do.
    bool Settle(const std::string& places)
    {
        std::string last;
        double since = 0;
        return WaitUntil([&] {
            const std::string now = ReadFile(places);
            if (now != last) {
                last = now;
                since = MonotonicSeconds();
                return false;
            }
            return !(parts = PartsIn(now)).empty() && MonotonicSeconds() - since > 0.5;
        });
    }

    // Once the dialog has settled, watches the folders of its links' private folder under the
    // temporary folder for being listed.
    void MeetTheDialog(const std::string& places, const std::string& temporary)
    {
        ASSERT_TRUE(Settle(places)) << "no dialog showed";
        const std::vector<std::string> folders = PrivateFolders(temporary);
        ASSERT_FALSE(folders.empty()) << "no private folder of links";
        watch.emplace(folders);
    }

    // Goes up the way the test takes, waits for the dialog to show the folder, and chooses there
    // the name typed into its name field (none: the name proposed).
    void GoUpAndChoose(const std::string& places, const std::string& folder, const std::string& name)
    {
        GoUp(Screen(), parts, GetParam());
        EXPECT_TRUE(WaitUntil([&] { return FolderIn(ReadFile(places)) == folder; }))
            << "the dialog shows " << FolderIn(ReadFile(places));
        ASSERT_TRUE(Settle(places));
        ClickOn(Screen(), parts.at("fileNameEdit"));
        if (!name.empty()) {
            Screen().PressKey('a', {XScreen::kControl});
            for (char letter : name) {
                Screen().PressKey(uint32_t(letter));
            }
        }
        Screen().PressKey(XScreen::kReturn);
    }

    // The folders of the private folder the dialog listed.
    std::set<std::string> ListedPrivateFolders() { return watch ? watch->Read() : std::set<std::string>{}; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    XScreen& Screen() { return desktop.Screen(); }

    SeatedDesktop desktop{WindowSystem::kX};
    std::map<std::string, Part> parts;
    std::optional<OpenedFiles> watch;
};

// The game in a folder named ソ表x_g in Shift-JIS bytes, started there: its save screen's file slot
// opens the export dialog in the game folder, through its link. Gone up, the dialog is in the
// folder that holds the game, where the proposed name is saved: the export lies there, whole, and
// nothing is said.
TEST_P(SeatedDialog, ExportUpFromTheGameFolderLandsInItsRealParent)
{
    const std::string name = kShiftJisNames[1].bytes;
    GameFolder folder(SaveScreenGame(), name);
    const gamebuilder::Layout save = sample::SaveLayout(true);
    const std::string places = folder.Parent() + "/places.txt";
    const std::string input = "await poll 2\nawait focus\n+1500 click " +
                              MiddleOf(gamebuilder::MessageWindowLayout(), "SPOT:SAVE:mask") + "\n+1500 click " +
                              MiddleOf(save, "RECT:EX") + "\nawait dialog\nawait focus every 100 dialog " + places + "\n";
    // Started in its folder, as from a file manager: the dialog opens in the current folder.
    GameProcess run(folder, input, {"env", "-C", folder.Path()}, desktop.ProgramSettings(folder));
    ASSERT_NO_FATAL_FAILURE(MeetTheDialog(places, RuntimeFolder().Utf8())) << run.ErrorOutput();

    ASSERT_NO_FATAL_FAILURE(GoUpAndChoose(places, folder.Parent(), {}));

    std::string exported;
    ASSERT_TRUE(platform::Cp932ToUtf8("第一章.sav", exported));
    const std::string path = folder.Parent() + "/" + exported;
    constexpr size_t kHeader = 8 + 260 * 195 * 3;
    EXPECT_TRUE(WaitUntil([&] {
        const std::string bytes = ReadFile(path);
        return bytes.size() > kHeader && bytes.compare(0, 8, "VeskVosk") == 0;
    })) << "no export in the folder above the game's: " << run.ErrorOutput();
    const std::vector<std::string> beside = SortedNames(folder.Parent());
    EXPECT_EQ(std::set<std::string>(beside.begin(), beside.end()), (std::set<std::string>{exported, "places.txt", name}))
        << "written elsewhere";
    EXPECT_EQ(ListedPrivateFolders(), std::set<std::string>{}) << "the dialog went into its private folder";
    EXPECT_EQ(PrivateFolders(RuntimeFolder().Utf8()), std::vector<std::string>{}) << "links stay";
    EXPECT_EQ(run.ErrorOutput(), "");
}

// fixpak, without a desktop entry for the game, shows its folder dialog at the programs folder,
// which is named ソ表x_g in Shift-JIS bytes. Gone up to the folder that holds it, the player types
// the game's folder and chooses it, and the report names the program there.
TEST_P(SeatedDialog, FixpakUpFromTheProgramsFolderChoosesInItsRealParent)
{
    TempFolder root;
    const std::string programs = root.Utf8(kShiftJisNames[1].bytes);
    fs::create_directories(programs);
    fs::create_directories(root.Utf8("temporary"));
    fs::create_directories(root.Utf8("update"));
    fs::create_symlink(FIXPAK_PATH, root.Utf8("update/fixpak"));
    UpdateFixture game(root, "game", "update", false);
    const std::string places = root.Utf8("places.txt");
    const std::string report = root.Utf8("report.txt");
    // The report, once the window has the keyboard again, then the window closed.
    root.WriteUtf8("script.txt", "await dialog\nawait focus every 100 dialog " + places + "\n300 text 65535 " + report +
                                     "\n800 click 445 337\n");
    // The desktop's settings ("NAME=value", or "NAME" for one left unset), and the run's own.
    std::vector<std::string> dropped = {"XDG_", "TMPDIR="};
    std::vector<std::string> added = {"VV_INPUT_SCRIPT=" + root.Utf8("script.txt"), "VV_TEST_PROGRAM_FILES=" + programs,
                                      "XDG_DATA_HOME=" + root.Utf8("xdg"), "XDG_DATA_DIRS=" + root.Utf8("none"),
                                      "XDG_RUNTIME_DIR=" + root.Utf8("temporary"), "TMPDIR=" + root.Utf8("temporary")};
    for (const std::string& setting : desktop.ProgramSettings(root.Utf8())) {
        dropped.push_back(setting.substr(0, setting.find('=')) + "=");
        if (setting.find('=') != std::string::npos) {
            added.push_back(setting);
        }
    }
    const pid_t fixpak = StartGroupLeader({root.Utf8("update/fixpak")}, EnvironmentWithout(dropped, added),
                                          root.Utf8("fixpak-errors.txt"));
    ASSERT_GT(fixpak, 0);
    MeetTheDialog(places, root.Utf8("temporary"));
    if (!HasFatalFailure()) {
        GoUpAndChoose(places, root.Utf8(), "game");
        EXPECT_TRUE(WaitUntil([&] { return ReadFile(report).find("\r\n\r\n") != std::string::npos; }))
            << "nothing was chosen: " << ReadFile(root.Utf8("fixpak-errors.txt"));
        EXPECT_NE(ReadFile(report).find("\tTarget : " + game.InstalledProgram() + "\r\n"), std::string::npos)
            << ReadFile(report);
        EXPECT_EQ(ListedPrivateFolders(), std::set<std::string>{}) << "the dialog went into its private folder";
    }
    EndGroup(fixpak, SIGTERM, 50);
}

INSTANTIATE_TEST_SUITE_P(Ways, SeatedDialog, testing::Values(WayUp::kAltUp, WayUp::kUpArrow),
                         [](const testing::TestParamInfo<WayUp>& info) { return WayName(info.param); });

}  // namespace
