#include "game/kernel/save_file.h"

#include "foundation/stream.h"
#include "game/test_save_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kMissing = "(missing)";
constexpr int kQuickSaves = 3;

class RotatedSaveFile : public ::testing::Test {
protected:

    // The save folder holding exactly the quick saves given (kMissing for none).
    void Prepare(const std::vector<std::string>& quickSaves) const
    {
        std::filesystem::remove_all(folder.Utf8("save"));
        std::filesystem::create_directories(folder.Utf8("save"));
        for (int n = 0; n < kQuickSaves; ++n) {
            if (quickSaves[n] != kMissing) {
                folder.WriteUtf8(Name(n), quickSaves[n]);
            }
        }
    }

    std::vector<std::string> QuickSaves() const
    {
        std::vector<std::string> contents;
        for (int n = 0; n < kQuickSaves; ++n) {
            contents.push_back(std::filesystem::exists(folder.Utf8(Name(n))) ? folder.ReadUtf8(Name(n)) : kMissing);
        }
        return contents;
    }

    static std::string Name(int n) { return "save/quick" + std::to_string(n + 1) + ".sav"; }

    static std::vector<std::string> Paths()
    {
        std::vector<std::string> paths;
        for (int n = 1; n <= kQuickSaves; ++n) {
            paths.push_back(GetSaveFilePath("quick" + std::to_string(n) + ".sav"));
        }
        return paths;
    }

    // Rotates bytes in, in a child process killed at its step-th change of names. Whether the
    // child ran to its end.
    static bool RotateInChild(const std::string& bytes, int step)
    {
        return RunKilledAtStep(step, [&] {
            cStream stream;
            return stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) &&
                   WriteRotatedSaveFile(Paths(), stream);
        });
    }

    TempFolder folder;
    TestSaveFolder saves{folder.Engine("save")};
};

}  // namespace

// Killed at any step, every quick save is whole, the one it was or the one it becomes, and the
// next start clears what the killed run left. With one quick save before, the second place gets
// it and the third stays empty.
TEST_F(RotatedSaveFile, QuickSavesStayWholeWhereverARunIsKilled)
{
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"first", "second", "third"}, {"newest", "first", "second"}},
        {{"first", kMissing, "third"}, {"newest", "first", kMissing}},
        {{kMissing, kMissing, kMissing}, {"newest", kMissing, kMissing}},
    };
    for (const Case& c : cases) {
        bool finished = false;
        for (int step = 1; !finished; ++step) {
            ASSERT_LT(step, 50) << "the rotation never finished";
            Prepare(c.before);
            finished = RotateInChild("newest", step);
            const std::vector<std::string> now = QuickSaves();
            for (int n = 0; n < kQuickSaves; ++n) {
                EXPECT_TRUE(now[n] == c.before[n] || now[n] == c.after[n])
                    << "quick" << n + 1 << " after a kill at step " << step << ": " << now[n];
            }
            RemoveSaveLeftovers();
            std::vector<std::string> expected;
            for (int n = 0; n < kQuickSaves; ++n) {
                if (now[n] != kMissing) {
                    expected.push_back("quick" + std::to_string(n + 1) + ".sav");
                }
            }
            EXPECT_EQ(SortedNames(folder.Utf8("save")), expected) << "after a kill at step " << step;
        }
        EXPECT_EQ(QuickSaves(), c.after);
    }
}

// A new quick save that cannot be written moves no older one.
TEST_F(RotatedSaveFile, NewContentsThatCannotBeWrittenMoveNothing)
{
    Prepare({"first", "second", kMissing});
    const std::string big(64 * 1024, 'b');
    cStream bytes;
    ASSERT_TRUE(bytes.Write(big.data(), static_cast<uint32_t>(big.size())));
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(WriteRotatedSaveFile(Paths(), bytes));
    }
    EXPECT_EQ(QuickSaves(), (std::vector<std::string>{"first", "second", kMissing}));
    EXPECT_EQ(SortedNames(folder.Utf8("save")), (std::vector<std::string>{"quick1.sav", "quick2.sav"}));
}

// A folder or a pipe at any place of the rotation fails it before anything moves: no older quick
// save is overwritten or dropped for a new one that could never take its place.
TEST_F(RotatedSaveFile, AnythingButAFileAtAPlaceMovesNothing)
{
    for (int place = 0; place < kQuickSaves; ++place) {
        for (bool pipe : {false, true}) {
            SCOPED_TRACE(Name(place) + (pipe ? " a pipe" : " a folder"));
            std::vector<std::string> before = {"first", "second", "third"};
            before[place] = kMissing;
            Prepare(before);
            const std::string blocked = folder.Utf8(Name(place));
            if (pipe) {
                ASSERT_EQ(mkfifo(blocked.c_str(), 0600), 0);
            } else {
                ASSERT_TRUE(std::filesystem::create_directory(blocked));
            }
            cStream bytes;
            ASSERT_TRUE(bytes.Write("newest", 6));
            EXPECT_FALSE(WriteRotatedSaveFile(Paths(), bytes));
            std::filesystem::remove(blocked);
            EXPECT_EQ(QuickSaves(), before);
            std::vector<std::string> left;
            for (int n = 0; n < kQuickSaves; ++n) {
                if (n != place) {
                    left.push_back("quick" + std::to_string(n + 1) + ".sav");
                }
            }
            EXPECT_EQ(SortedNames(folder.Utf8("save")), left);
        }
    }
}
