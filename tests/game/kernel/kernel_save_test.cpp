#include "foundation/save.h"
#include "foundation/sound/sound_fixtures.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"
#include "game/fresh_game_after.h"
#include "game/kernel/kernel_impl.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/kernel/save_info.h"
#include "game/kernel/slot_file.h"
#include "game/message/msg_log.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/said_lines.h"
#include "game/script/script.h"
#include "game/test_save_folder.h"
#include "graphics/screen.h"
#include "platform/media/clock.h"
#include "temp_folder.h"
#include "tools/oggfixtures/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The header's fixed part: signature and thumbnail.
constexpr size_t kThumbnailBytes = 260 * 195 * 3;
constexpr size_t kTitleOffset = 8 + kThumbnailBytes;

// A command, a value, a message of two lines, then another command. Steps: 1 the chapter, 2 the
// value, 3 and 4 the text lines (the resume point at line 2, the message's first line), 5 the
// empty line that shows the message.
const char kScript[] =
    ".chapter 第一章\n"
    "?x = 5\n"
    "最初の文。\n"
    "二行目。\n"
    "\n"
    ".chapter 第二章\n";

class KernelSave : public ::testing::Test {
protected:
    KernelSave()
    {
        // The white flash of a save is presented paced; time passes by hand instead.
        platform::SetClockHook(&clock);
        std::string own = TestGame::Get().Name("");
        own.pop_back();
        TestGame::Get().LoadConfig("[PathMap]\n* = " + own + "/\\1\n[UserFlags]\nL001 = x\nL002 = y\n");
        TestGame::Get().Write("script\\save_main.txt", kScript);
        TestGame::Get().Write("script\\save_other.txt", ".chapter 別\n.chapter 別2\n");
        system->Reset("");
        cEvents::Instance()->SetEnabled(true);
    }
    ~KernelSave() override
    {
        script->Stop();
        cEvents::Instance()->SetEnabled(true);
        platform::SetClockHook(nullptr);
    }

    // The main script started and stepped n times (commands and text lines only).
    void StartAndStep(int n, const char* file = "save_main.txt")
    {
        ASSERT_TRUE(script->Start(file));
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(script->Step()) << "step " << i;
        }
    }

    // "file:line" of the line the script goes on with.
    std::string Position()
    {
        cSave root;
        root.SerializeChild("Script", *script);
        const cSave::cData& data = *root.GetData().children.at("Script")->children.at("Data").Get();
        return data.GetString("Name") + ":" + std::to_string(data.GetInt("Line"));
    }

    int Value(const char* name)
    {
        int value = -1;
        EXPECT_TRUE(system->GetValue(name, value)) << name;
        return value;
    }

    std::string File(const std::string& name) const { return folder.ReadUtf8("save/" + name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Utf8("save/" + name)); }
    void Put(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(folder.Utf8("save"));
        folder.WriteUtf8("save/" + name, bytes);
    }

    // What a failed load must leave alone: chapter, values, backlog, script position and input.
    std::string GameState()
    {
        return system->GetChapter() + "|" + std::to_string(Value("x")) + "|" + std::to_string(Value("y")) + "|" +
               std::to_string(cMsgLog::Instance()->Count()) + "|" + Position() + "|" +
               (cEvents::Instance()->IsActive() ? "active" : "inactive");
    }

    platform::ManualClock clock;
    TempFolder folder;
    TestSaveFolder saves{folder.Engine("save")};
    FreshGameAfter freshGame;
    cKernel* const kernel = cKernel::Instance();
    cKernelSystem* const system = cKernelSystem::Instance();
    cScript* const script = cScript::Instance();
};

// The slot file's tree after its header.
cSave::cData TreeOf(const std::string& file)
{
    cStream bytes(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
    cSaveInfo info;
    cSave root;
    EXPECT_TRUE(ReadSlotFile(bytes, info, root));
    return root.GetData();
}

const cSave::cData& Section(const cSave::cData& tree, const char* name)
{
    return *tree.children.at(kSlotGameNode)->children.at(name).Get();
}

}  // namespace

TEST_F(KernelSave, SlotsAreNumberedFilesAndQuickSavesByTheirMagnitude)
{
    const std::string save = folder.Engine("save");
    EXPECT_EQ(cKernel::impl::SaveFileName(7), save + "\\save007.sav");
    EXPECT_EQ(cKernel::impl::SaveFileName(999), save + "\\save999.sav");
    EXPECT_EQ(cKernel::impl::SaveFileName(-1), save + "\\quick1.sav");
    EXPECT_EQ(cKernel::impl::SaveFileName(-5), save + "\\quick5.sav");
}

TEST_F(KernelSave, SlotHeaderHoldsSignatureThumbnailTitleAndDate)
{
    StartAndStep(2);
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(kernel->Save(7));
    const std::string file = File("save007.sav");
    const std::string title = "第一章";
    ASSERT_GT(file.size(), kTitleOffset + 1 + title.size() + 15);
    EXPECT_EQ(file.substr(0, 8), "VeskVosk");
    EXPECT_EQ(static_cast<uint8_t>(file[kTitleOffset]), title.size());
    EXPECT_EQ(file.substr(kTitleOffset + 1, title.size()), title);
    const size_t dateOffset = kTitleOffset + 1 + title.size();
    EXPECT_EQ(file[dateOffset], 14);
    const std::string date = file.substr(dateOffset + 1, 14);
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d\d/\d\d/\d\d\.\d\d:\d\d)"))) << date;
    // The date is the local time of the save, to the minute.
    bool matches = false;
    for (std::time_t t = before; t <= std::time(nullptr) && !matches; ++t) {
        char text[16];
        std::strftime(text, sizeof text, "%y/%m/%d.%H:%M", std::localtime(&t));
        matches = date == text;
    }
    EXPECT_TRUE(matches) << date;

    cSaveInfo info;
    ASSERT_TRUE(kernel->GetSaveInfo(info, 7));
    EXPECT_EQ(info.title, title);
    EXPECT_EQ(info.date, date);
    EXPECT_EQ(std::memcmp(info.thumbnail.GetPixels(), file.data() + 8, kThumbnailBytes), 0);
}

TEST_F(KernelSave, AGameWithoutChapterTitleIsNotSaved)
{
    StartAndStep(0);
    EXPECT_FALSE(kernel->Save(3));
    EXPECT_FALSE(kernel->Save(-1));
    EXPECT_FALSE(Exists("save003.sav"));
    EXPECT_FALSE(Exists("quick1.sav"));
}

TEST_F(KernelSave, ATitleTooLongForItsLengthByteWritesNothing)
{
    StartAndStep(2);
    ASSERT_TRUE(kernel->Save(4));
    const std::string before = File("save004.sav");
    ASSERT_TRUE(system->SetChapter(std::string(256, 'a').c_str()));
    cScreen::Instance().Clear();
    EXPECT_FALSE(kernel->Save(4));
    EXPECT_EQ(File("save004.sav"), before);
    EXPECT_FALSE(kernel->SaveToFile(folder.Engine("other.sav").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("other.sav")));
    // No white flash for a save that did not happen.
    EXPECT_EQ(cScreen::Instance().GetPixels()[0], 0);
    ASSERT_TRUE(system->SetChapter(std::string(255, 'a').c_str()));
    EXPECT_TRUE(kernel->Save(4));
}

TEST_F(KernelSave, ASavedGameFlashesTheDisplayWhite)
{
    StartAndStep(2);
    cScreen& display = cScreen::Instance();
    display.Clear();
    ASSERT_TRUE(kernel->Save(5));
    const uint8_t* pixels = display.GetPixels();
    EXPECT_TRUE(std::all_of(pixels, pixels + display.GetByteSize(), [](uint8_t byte) { return byte == 255; }));
}

TEST_F(KernelSave, SlotsBeyondTheLastOneAreRefused)
{
    StartAndStep(2);
    cSaveInfo info;
    EXPECT_FALSE(kernel->Save(1000));
    EXPECT_FALSE(kernel->GetSaveInfo(info, 1000));
    EXPECT_FALSE(kernel->Load(1000));
    EXPECT_FALSE(Exists("save1000.sav"));
    ASSERT_TRUE(kernel->Save(-1));
    EXPECT_FALSE(kernel->Load(-5));  // quick save 5 never exists
    EXPECT_EQ(system->GetChapter(), "第一章");
}

TEST_F(KernelSave, AFailedWriteIsReportedAndLeavesNoFlash)
{
    StartAndStep(2);
    // A file where the folder of the target should be.
    folder.WriteUtf8("blocker", "x");
    cScreen::Instance().Clear();
    EXPECT_FALSE(kernel->SaveToFile(folder.Engine("blocker\\slot.sav").c_str()));
    EXPECT_EQ(cScreen::Instance().GetPixels()[0], 0);
}

// The game's own save folder is made when it is missing; a file anywhere else (an export) is
// written only into a folder that stands: one that is missing fails as a save that cannot be
// written does, said in its one line, and no folder is made for it.
TEST_F(KernelSave, OnlyTheSaveFolderIsMadeWhenMissing)
{
    StartAndStep(2);
    ASSERT_FALSE(std::filesystem::exists(folder.Utf8("save")));
    cScreen::Instance().Clear();
    std::string said = SaidWhile([&] { EXPECT_FALSE(kernel->SaveToFile(folder.Engine("gone\\deeper\\x.sav").c_str())); });
    EXPECT_EQ(said, UnwrittenLine("the slot save", folder.Utf8("gone/deeper/x.sav")));
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("gone")));
    EXPECT_EQ(cScreen::Instance().GetPixels()[0], 0) << "a flash for a save that did not happen";

    said = SaidWhile([&] { EXPECT_TRUE(kernel->Save(3)); });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(Exists("save003.sav"));
    std::filesystem::remove_all(folder.Utf8("save"));
    EXPECT_TRUE(kernel->Save(-1)) << "a quick save makes it as well";
    EXPECT_TRUE(Exists("quick1.sav"));
}

TEST_F(KernelSave, FourQuickSavesLeaveTheThreeNewest)
{
    StartAndStep(2);
    EXPECT_FALSE(kernel->HasQuickSave());
    for (const char* title : {"one", "two", "three", "four"}) {
        ASSERT_TRUE(system->SetChapter(title));
        ASSERT_TRUE(kernel->Save(-1)) << title;
    }
    EXPECT_TRUE(kernel->HasQuickSave());
    EXPECT_TRUE(GetQuickSaveFlag());
    EXPECT_FALSE(Exists("quick4.sav"));
    EXPECT_EQ(CountEntries(folder.Utf8("save")), 3);
    const std::pair<int, const char*> expected[] = {{-1, "four"}, {-2, "three"}, {-3, "two"}};
    for (const auto& [slot, title] : expected) {
        cSaveInfo info;
        ASSERT_TRUE(kernel->GetSaveInfo(info, slot)) << slot;
        EXPECT_EQ(info.title, title) << slot;
    }
    // Any negative slot makes a new quick save 1.
    ASSERT_TRUE(system->SetChapter("five"));
    ASSERT_TRUE(kernel->Save(-3));
    cSaveInfo newest;
    ASSERT_TRUE(kernel->GetSaveInfo(newest, -1));
    EXPECT_EQ(newest.title, "five");

    ASSERT_TRUE(kernel->Load(-1));
    EXPECT_EQ(system->GetChapter(), "five");
    ASSERT_TRUE(kernel->Load(-3));
    EXPECT_EQ(system->GetChapter(), "three");
}

TEST_F(KernelSave, AQuickSaveThatCannotBeWrittenMovesNoOlderOne)
{
    StartAndStep(2);
    for (const char* title : {"one", "two"}) {
        ASSERT_TRUE(system->SetChapter(title));
        ASSERT_TRUE(kernel->Save(-1));
    }
    const std::string newest = File("quick1.sav");
    const std::string older = File("quick2.sav");
    // The disk has no room for the new quick save.
    ASSERT_TRUE(system->SetChapter("three"));
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(kernel->Save(-1));
    }
    EXPECT_EQ(File("quick1.sav"), newest);
    EXPECT_EQ(File("quick2.sav"), older);
    EXPECT_FALSE(Exists("quick3.sav"));
}

// What stops a save from being written: a disk without room for it, or a folder or a pipe
// standing in place of a file it needs.
enum class Blocker { kFullDisk, kFolder, kPipe };

struct UnwrittenSave {
    const char* name;
    int slot;             // 5, or -1 for a new quick save
    Blocker blocker;
    const char* blocked;  // the file of the save folder the folder or pipe stands in for
};

void PrintTo(const UnwrittenSave& save, std::ostream* out)
{
    *out << save.name;
}

class KernelSaveUnwritten : public KernelSave, public testing::WithParamInterface<UnwrittenSave> {};

// The player's save that cannot be written says so in one line on standard error, naming the
// save and its file, and nothing else changes: the files there before keep their bytes, nothing
// is left beside them, and the display shows no white flash. The next save that can be written
// says nothing.
TEST_P(KernelSaveUnwritten, IsToldAndLeavesThePreviousSavesWhole)
{
    const UnwrittenSave& save = GetParam();
    StartAndStep(2);
    const bool quick = save.slot < 0;
    for (const char* title : {"one", "two", "three"}) {
        ASSERT_TRUE(system->SetChapter(title));
        ASSERT_TRUE(kernel->Save(save.slot)) << title;
    }
    ASSERT_TRUE(system->SetChapter("new"));
    if (save.blocker != Blocker::kFullDisk) {
        const std::string place = folder.Utf8(std::string("save/") + save.blocked);
        std::filesystem::remove(place);
        if (save.blocker == Blocker::kFolder) {
            ASSERT_TRUE(std::filesystem::create_directory(place));
        } else {
            ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
        }
    }
    const std::vector<std::string> names = SortedNames(folder.Utf8("save"));
    std::vector<std::string> before;
    for (const std::string& name : names) {
        before.push_back(std::filesystem::is_regular_file(folder.Utf8("save/" + name)) ? File(name) : "(no file)");
    }
    const bool quickSaveFlag = GetQuickSaveFlag();
    cScreen::Instance().Clear();

    std::string said = SaidWhile([&] {
        std::optional<FileSizeLimit> fullDisk;
        if (save.blocker == Blocker::kFullDisk) {
            fullDisk.emplace(1024);
        }
        EXPECT_FALSE(kernel->Save(save.slot));
    });
    const std::string target = quick ? "quick1.sav" : "save005.sav";
    EXPECT_EQ(said, UnwrittenLine(quick ? "the quick save" : "the slot save", folder.Utf8("save/" + target)));
    EXPECT_EQ(SortedNames(folder.Utf8("save")), names);
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string path = folder.Utf8("save/" + names[n]);
        EXPECT_EQ(std::filesystem::is_regular_file(path) ? File(names[n]) : "(no file)", before[n]) << names[n];
    }
    EXPECT_EQ(cScreen::Instance().GetPixels()[0], 0);
    EXPECT_EQ(GetQuickSaveFlag(), quickSaveFlag);

    std::filesystem::remove(folder.Utf8(std::string("save/") + save.blocked));
    said = SaidWhile([&] { EXPECT_TRUE(kernel->Save(save.slot)); });
    EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, KernelSaveUnwritten,
    testing::Values(UnwrittenSave{"SlotOnAFullDisk", 5, Blocker::kFullDisk, "save005.sav"},
                    UnwrittenSave{"SlotWithAFolderInPlace", 5, Blocker::kFolder, "save005.sav"},
                    UnwrittenSave{"SlotWithAPipeInPlace", 5, Blocker::kPipe, "save005.sav"},
                    UnwrittenSave{"QuickOnAFullDisk", -1, Blocker::kFullDisk, "quick1.sav"},
                    UnwrittenSave{"QuickWithAFolderAtTheNewest", -1, Blocker::kFolder, "quick1.sav"},
                    UnwrittenSave{"QuickWithAFolderAtTheSecond", -1, Blocker::kFolder, "quick2.sav"},
                    UnwrittenSave{"QuickWithAPipeAtTheSecond", -1, Blocker::kPipe, "quick2.sav"},
                    UnwrittenSave{"QuickWithAPipeAtTheOldest", -1, Blocker::kPipe, "quick3.sav"}),
    [](const testing::TestParamInfo<UnwrittenSave>& info) { return std::string(info.param.name); });

TEST_F(KernelSave, TheLatestSlotIsTheNumberedFileWrittenLast)
{
    StartAndStep(2);
    EXPECT_EQ(kernel->GetLatestSlot(), -1);
    ASSERT_TRUE(kernel->Save(3));
    ASSERT_TRUE(kernel->Save(12));
    ASSERT_TRUE(kernel->Save(-1));
    // Times set apart, so the order does not rest on the clock's resolution.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder.Utf8("save/save003.sav"), now - std::chrono::seconds(20));
    std::filesystem::last_write_time(folder.Utf8("save/save012.sav"), now - std::chrono::seconds(10));
    EXPECT_EQ(kernel->GetLatestSlot(), 12);
    // A name of another length is passed over even when it is newer.
    Put("save0001.sav", "x");
    std::filesystem::last_write_time(folder.Utf8("save/save0001.sav"), now);
    EXPECT_EQ(kernel->GetLatestSlot(), 12);
    std::filesystem::last_write_time(folder.Utf8("save/save003.sav"), now + std::chrono::seconds(5));
    EXPECT_EQ(kernel->GetLatestSlot(), 3);
}

TEST_F(KernelSave, LoadingRestoresTheGameAndDisablesInput)
{
    StartAndStep(4);
    ASSERT_TRUE(kernel->SetValue("y", 8));
    ASSERT_TRUE(kernel->Save(7));
    ASSERT_EQ(Position(), "save_main.txt:4");

    StartAndStep(1, "save_other.txt");
    ASSERT_TRUE(kernel->SetValue("x", 9));
    ASSERT_TRUE(kernel->SetValue("y", 1));
    ASSERT_TRUE(kernel->Load(7));
    EXPECT_EQ(system->GetChapter(), "第一章");
    EXPECT_EQ(Value("x"), 5);
    EXPECT_EQ(Value("y"), 8);
    // The game resumes at the first line of the message it was showing.
    EXPECT_EQ(Position(), "save_main.txt:2");
    EXPECT_FALSE(cEvents::Instance()->IsActive());
    EXPECT_FALSE(cEvents::Instance()->Poll(GAMEMODE_MESSAGE));
}

TEST_F(KernelSave, AnyFileLoadsWhatAnyFileSaved)
{
    StartAndStep(2);
    const std::string path = folder.Engine("exported.sav");
    ASSERT_TRUE(kernel->SaveToFile(path.c_str()));
    ASSERT_TRUE(system->SetChapter("changed"));
    ASSERT_TRUE(kernel->LoadFromFile(path.c_str()));
    EXPECT_EQ(system->GetChapter(), "第一章");
    EXPECT_EQ(Position(), "save_main.txt:0");
}

TEST_F(KernelSave, TheBacklogDropsItsNewestEntryOnlyWhenTheMessageIsShownAgain)
{
    StartAndStep(3);  // the resume point is the message's first line
    cMsgLog::Instance()->Clear();
    cMsgLog::cData entry;
    entry.text = "前";
    cMsgLog::Instance()->Add(entry);
    entry.text = "最初の文。";
    cMsgLog::Instance()->Add(entry);
    ASSERT_TRUE(kernel->Save(1));
    EXPECT_EQ(Section(TreeOf(File("save001.sav")), kSlotMsg).GetInt("Repeat"), 1);
    ASSERT_TRUE(kernel->Load(1));
    EXPECT_EQ(cMsgLog::Instance()->Count(), 1);

    StartAndStep(5);  // the next command is the resume point; the message is not shown again
    ASSERT_TRUE(script->Step());
    cMsgLog::Instance()->Clear();
    cMsgLog::Instance()->Add(entry);
    ASSERT_TRUE(kernel->Save(2));
    EXPECT_EQ(Section(TreeOf(File("save002.sav")), kSlotMsg).GetInt("Repeat"), 0);
    ASSERT_TRUE(kernel->Load(2));
    EXPECT_EQ(cMsgLog::Instance()->Count(), 1);
}

// Files that are no slot, or a slot the game cannot be restored from, leave the game running as
// it was.
TEST_F(KernelSave, ASlotThatCannotBeRestoredLeavesTheGameUntouched)
{
    StartAndStep(2);
    ASSERT_TRUE(kernel->Save(0));
    const std::string good = File("save000.sav");
    const cSave::cData tree = TreeOf(good);
    const size_t treeOffset = good.size() - [&] {
        cStream bytes;
        cSave root;
        root.GetData() = tree;
        EXPECT_TRUE(root.Save(bytes));
        return bytes.GetSize();
    }();

    // The same header before a tree of other content.
    auto withTree = [&](const cSave::cData& other) {
        cStream bytes;
        cSave root;
        root.GetData() = other;
        EXPECT_TRUE(root.Save(bytes));
        std::string out = good.substr(0, treeOffset);
        out.resize(treeOffset + bytes.GetSize());
        EXPECT_TRUE(bytes.Seek(cStream::kSeekStart, 0));
        EXPECT_TRUE(bytes.Read(out.data() + treeOffset, bytes.GetSize()));
        return out;
    };
    auto edited = [&](const std::function<void(cSave::cData& game)>& edit) {
        cSave::cData copy = tree;
        // Children are shared holders: the edit works on fresh copies of the game node's parts.
        cSave::cData game = *copy.children.at(kSlotGameNode).Get();
        for (auto& [name, child] : game.children) {
            child = smart_ptr<cSave::cData>(new cSave::cData(*child.Get()));
        }
        edit(game);
        copy.children[kSlotGameNode] = smart_ptr<cSave::cData>(new cSave::cData(game));
        return withTree(copy);
    };
    auto script = [](cSave::cData& game) -> cSave::cData& { return *game.children.at(kSlotScript).Get(); };

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another signature", "VeskVosX" + good.substr(8)},
        {"cut in the thumbnail", good.substr(0, 5000)},
        {"cut after the title", good.substr(0, kTitleOffset + 4)},
        {"cut in the tree", good.substr(0, good.size() - 3)},
        {"no game node", withTree(cSave::cData())},
        {"a section missing", edited([](cSave::cData& game) { game.children.erase(kSlotView); })},
        {"a script that does not exist",
         edited([&](cSave::cData& game) {
             cSave::cData data = *script(game).children.at("Data").Get();
             data.strings["Name"] = "missing.txt";
             script(game).children["Data"] = smart_ptr<cSave::cData>(new cSave::cData(data));
         })},
        {"files returned to that are not there",
         edited([&](cSave::cData& game) { script(game).ints["StackSize"] = 3; })},
        {"a negative count", edited([&](cSave::cData& game) { script(game).ints["StackSize"] = -1; })},
        {"label returns that are not there",
         edited([&](cSave::cData& game) {
             cSave::cData data = *script(game).children.at("Data").Get();
             data.ints["StackSize"] = 2;
             script(game).children["Data"] = smart_ptr<cSave::cData>(new cSave::cData(data));
         })},
        {"backlog entries that are not there",
         edited([](cSave::cData& game) {
             cSave::cData log;
             log.ints["Size"] = 4;
             game.children.at(kSlotMsg)->children["Log"] = smart_ptr<cSave::cData>(new cSave::cData(log));
         })},
        {"more backlog entries than the backlog holds",
         edited([](cSave::cData& game) {
             cSave::cData log;
             log.ints["Size"] = cMsgLog::kMaxEntries + 1;
             for (int i = 0; i <= cMsgLog::kMaxEntries; ++i) {
                 for (const char* key : {"Name%03d", "Text%03d", "Face%03d", "Voice%03d"}) {
                     log.strings[StrFormat(key, i)] = "";
                 }
             }
             game.children.at(kSlotMsg)->children["Log"] = smart_ptr<cSave::cData>(new cSave::cData(log));
         })},
    };
    // The good file itself loads, so each case fails by what it changed.
    Put("save001.sav", good);
    ASSERT_TRUE(kernel->Load(1));
    cEvents::Instance()->SetEnabled(true);

    StartAndStep(1, "save_other.txt");
    ASSERT_TRUE(kernel->SetValue("x", 9));
    cMsgLog::Instance()->Clear();
    cMsgLog::Instance()->Add(cMsgLog::cData());
    const std::string before = GameState();
    for (const auto& [what, bytes] : cases) {
        Put("save001.sav", bytes);
        EXPECT_FALSE(kernel->Load(1)) << what;
        EXPECT_EQ(GameState(), before) << what;
    }
    EXPECT_FALSE(kernel->Load(2)) << "a missing file";
    EXPECT_EQ(GameState(), before);
}

// The streams a slot restores decide what plays after a load: the slot's piece that is playing
// already goes on from where it is, at the slot's volume; a piece the slot lacks stops; another
// one gives way to the slot's, which starts from its beginning.
TEST_F(KernelSave, ALoadKeepsThePlayingPieceThatTheSlotPlays)
{
    sound_fixtures::OpenDevice device;
    // 440 Hz for a second, then 880 Hz and 1320 Hz: a restart brings the 440 Hz back.
    sound_fixtures::Put("bgm\\load_piece", ogg_fixtures::EncodeOgg(ogg_fixtures::ThreeTones(), 2, 44100));
    const auto tone = [](double freq) {
        return ogg_fixtures::EncodeOgg(ogg_fixtures::Tone(freq, 44100, 2, 44100 * 2, 16000), 2, 44100);
    };
    sound_fixtures::Put("bgm\\load_other", tone(1323));
    sound_fixtures::Put("env\\load_rain", tone(1764));
    cKernelSound* sound = cKernelSound::Instance();
    const auto frequency = [&] {
        const std::vector<int16_t> out = device.PlayFor(8820);
        return sound_fixtures::MeasureFrequency(&out[4410 * 2], 4410, 2, 44100);
    };
    StartAndStep(2);
    ASSERT_TRUE(sound->CmdBGM("load_piece"));
    ASSERT_TRUE(sound->CmdBGM("volume 40"));
    ASSERT_TRUE(kernel->Save(6));
    ASSERT_TRUE(sound->CmdBGM("volume 100"));
    ASSERT_TRUE(sound->CmdENV("load_rain"));
    device.PlayFor(44100 + 22050);

    ASSERT_TRUE(kernel->Load(6));
    EXPECT_NEAR(frequency(), 880, 3) << "the piece went on, and the rain stopped";
    ASSERT_TRUE(kernel->Save(7));
    const cSave::cData tree = TreeOf(File("save007.sav"));
    const cSave::cData& restored = Section(tree, kSlotSound);
    EXPECT_EQ(restored.children.at("BGM")->GetString("Name"), "bgm/load_piece");
    EXPECT_EQ(restored.children.at("BGM")->GetInt("Volume"), 40);
    EXPECT_EQ(restored.children.at("ENV")->GetString("Name"), "");

    ASSERT_TRUE(sound->CmdBGM("load_other"));
    EXPECT_NEAR(frequency(), 1323, 3);
    ASSERT_TRUE(kernel->Load(6));
    EXPECT_NEAR(frequency(), 440, 3) << "the slot's piece from its beginning";
    sound->StopAll();
}

TEST_F(KernelSave, TheHeaderOfAForeignOrShortFileIsNotRead)
{
    cSaveInfo info;
    EXPECT_FALSE(kernel->GetSaveInfo(info, 8)) << "missing";
    Put("save008.sav", "");
    EXPECT_FALSE(kernel->GetSaveInfo(info, 8)) << "empty";
    Put("save008.sav", "BaseData" + std::string(kThumbnailBytes + 2, '\0'));
    EXPECT_FALSE(kernel->GetSaveInfo(info, 8)) << "foreign";
    Put("save008.sav", "VeskVosk" + std::string(kThumbnailBytes, '\0'));
    EXPECT_FALSE(kernel->GetSaveInfo(info, 8)) << "no title";
    Put("save008.sav", "VeskVosk" + std::string(kThumbnailBytes, '\x11') + "\x02" "ab" "\x03" "xyz");
    ASSERT_TRUE(kernel->GetSaveInfo(info, 8)) << "header alone";
    EXPECT_EQ(info.title, "ab");
    EXPECT_EQ(info.date, "xyz");
    EXPECT_EQ(info.thumbnail.GetPixels()[kThumbnailBytes - 1], 0x11);
    EXPECT_FALSE(kernel->Load(8)) << "a header without a tree";
}
