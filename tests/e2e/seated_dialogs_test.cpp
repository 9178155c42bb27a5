// The save screen's export dialog and the update program's folder dialog as a player at a desktop
// meets them, on X (openbox), for folders named in Shift-JIS bytes, which the dialogs show through
// links in a private folder of the program's: real keys and clicks through the window manager go
// up from such a folder (Alt+Up, the up arrow, the address bar's list of parents), and what is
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

// A line of the input script's dialog step that says where something stands: a part of the
// dialog by its name, or an "entry" of the list a list box shows, with its text.
struct Placed {
    std::string name;
    Part part;
    std::string text;
};

std::vector<Placed> PlacedIn(const std::string& text)
{
    std::vector<Placed> placed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Placed one;
        if (fields >> one.name >> one.part.x >> one.part.y >> one.part.w >> one.part.h) {
            fields.get();
            std::getline(fields, one.text);
            placed.push_back(one);
        }
    }
    return placed;
}

// The parts the input script's dialog step wrote, by name; none until it has written them all.
std::map<std::string, Part> PartsIn(const std::string& text)
{
    std::map<std::string, Part> parts;
    for (const Placed& one : PlacedIn(text)) {
        if (one.name != "entry") {
            parts[one.name] = one.part;
        }
    }
    const bool whole = parts.count("dialog") && parts.count("toParentButton") && parts.count("fileNameEdit") &&
                       !text.empty() && text.back() == '\n';
    return whole ? parts : std::map<std::string, Part>{};
}

// The entries of the list shown, in its order; none while no list shows.
std::vector<Placed> EntriesIn(const std::string& text)
{
    std::vector<Placed> entries = PlacedIn(text);
    std::erase_if(entries, [](const Placed& one) { return one.name != "entry"; });
    return entries;
}

// What follows the word that begins a line the input script's dialog step wrote ("folder": the
// folder the dialog shows; "focus": the part that has the keyboard focus); "" when no line does.
std::string LineIn(const std::string& text, const std::string& word)
{
    const std::string start = "\n" + word + " ";
    const size_t line = text.find(start);
    return line == std::string::npos ? std::string()
                                     : text.substr(line + start.size(), text.find('\n', line + 1) - line - start.size());
}

// The ways up a player takes: Alt+Up, a click on the up arrow, and the address bar's list of
// parents, opened by a click, its entry for the folder above chosen by a click or by Down and
// Return.
enum class WayUp { kAltUp, kUpArrow, kAddressBarClick, kAddressBarKeys };

std::string WayName(WayUp way)
{
    switch (way) {
    case WayUp::kAltUp: return "AltUp";
    case WayUp::kUpArrow: return "UpArrow";
    case WayUp::kAddressBarClick: return "AddressBarClick";
    case WayUp::kAddressBarKeys: return "AddressBarKeys";
    }
    return {};
}

void ClickOn(XScreen& screen, const Part& part)
{
    screen.MovePointer(part.x + part.w / 2, part.y + part.h / 2);
    screen.Click();
}

// A folder of the system's and each folder above it, down to the root, as a person reads their
// paths: names in Shift-JIS bytes read as Shift-JIS.
std::vector<std::string> ReadPaths(std::string folder)
{
    std::vector<std::string> paths;
    for (;;) {
        std::string readable;
        EXPECT_TRUE(platform::Cp932ToUtf8(folder, readable)) << folder;
        paths.push_back(readable);
        if (folder == "/") {
            return paths;
        }
        folder = fs::path(folder).parent_path().string();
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

    // Goes up from the folder (a system's path) the way the test takes. The address bar's list,
    // opened, shows the folder and each folder above it down to the root first, as their real
    // paths read, and no place of the private folder.
    void GoUp(const std::string& places, const std::string& from)
    {
        if (GetParam() == WayUp::kAltUp) {
            Screen().PressKey(XScreen::kUp, {XScreen::kAlt});
            return;
        }
        if (GetParam() == WayUp::kUpArrow) {
            ClickOn(Screen(), parts.at("toParentButton"));
            return;
        }
        ClickOn(Screen(), parts.at("lookInCombo"));
        std::vector<Placed> entries;
        ASSERT_TRUE(WaitUntil([&] { return !(entries = EntriesIn(ReadFile(places))).empty(); }))
            << "the address bar's list did not show";
        const std::vector<std::string> parents = ReadPaths(from);
        std::vector<std::string> texts;
        for (const Placed& entry : entries) {
            texts.push_back(entry.text);
            EXPECT_EQ(entry.text.find("VeskVosk-folders-"), std::string::npos) << "a place of the private folder";
        }
        ASSERT_GE(texts.size(), parents.size()) << testing::PrintToString(texts);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + ptrdiff_t(parents.size())), parents);
        if (GetParam() == WayUp::kAddressBarClick) {
            ClickOn(Screen(), entries[1].part);
        } else {
            Screen().PressKey(XScreen::kDown);
            Screen().PressKey(XScreen::kReturn);
        }
    }

    // Goes up from the folder (a system's path) the way the test takes, waits for the dialog to
    // show the real parent, and chooses there the name typed into its name field (none: the name
    // proposed).
    void GoUpAndChoose(const std::string& places, const std::string& from, const std::string& name)
    {
        const std::string folder = fs::path(from).parent_path().string();
        ASSERT_NO_FATAL_FAILURE(GoUp(places, from));
        EXPECT_TRUE(WaitUntil([&] { return LineIn(ReadFile(places), "folder") == folder; }))
            << "the dialog shows " << LineIn(ReadFile(places), "folder");
        ASSERT_TRUE(Settle(places));
        // Keys sent with the click may reach the part that had the focus (the address bar, once
        // its list is gone) before the click does; a player types once the field has the focus.
        ClickOn(Screen(), parts.at("fileNameEdit"));
        EXPECT_TRUE(WaitUntil([&] { return LineIn(ReadFile(places), "focus") == "fileNameEdit"; }))
            << "the focus is in " << LineIn(ReadFile(places), "focus");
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

    ASSERT_NO_FATAL_FAILURE(GoUpAndChoose(places, folder.Path(), {}));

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
        GoUpAndChoose(places, programs, "game");
        EXPECT_TRUE(WaitUntil([&] { return ReadFile(report).find("\r\n\r\n") != std::string::npos; }))
            << "nothing was chosen: " << ReadFile(root.Utf8("fixpak-errors.txt"));
        EXPECT_NE(ReadFile(report).find("\tTarget : " + game.InstalledProgram() + "\r\n"), std::string::npos)
            << ReadFile(report);
        EXPECT_EQ(ListedPrivateFolders(), std::set<std::string>{}) << "the dialog went into its private folder";
    }
    EndGroup(fixpak, SIGTERM, 50);
}

INSTANTIATE_TEST_SUITE_P(Ways, SeatedDialog,
                         testing::Values(WayUp::kAltUp, WayUp::kUpArrow, WayUp::kAddressBarClick, WayUp::kAddressBarKeys),
                         [](const testing::TestParamInfo<WayUp>& info) { return WayName(info.param); });

}  // namespace
