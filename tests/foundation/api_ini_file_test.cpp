/*
 * Tests cAPI_IniFile, which reads and writes key=value pairs in the current section of an ini file
 * at a given path. The fixture gives each test a fresh temporary folder and the path to
 * VeskVosk.ini inside it, and Contents reads the raw file so checks see what reached the disk.
 * SetSection comes first because every read and write acts on the current section. Writes land at
 * once unless Hold was called; held writes are visible to reads but reach the file only at Commit.
 */
#include "foundation/api_ini_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IniFile : public ::testing::Test {
protected:
    std::string Contents() const { return folder.ReadUtf8("VeskVosk.ini"); }

    TempFolder folder;
    // Members are initialised in declaration order, so folder already exists when Engine builds
    // the path from it.
    std::string path = folder.Engine("VeskVosk.ini");
};

TEST_F(IniFile, ValuesGoToTheChosenSectionAndComeBack)
{
    cAPI_IniFile ini(path.c_str());
    ini.SetSection("Option");
    EXPECT_EQ(ini.ReadInt("Volume", 75), 75);
    EXPECT_EQ(ini.ReadString("Font", "default"), "default");
    // A null default comes back as an empty string.
    EXPECT_EQ(ini.ReadString("Font", nullptr), "");

    ASSERT_TRUE(ini.WriteInt("Volume", -40));
    ASSERT_TRUE(ini.WriteString("Font", "ＭＳ ゴシック"));
    ini.SetSection("Window");
    ASSERT_TRUE(ini.WriteInt("X", 2147483647));
    // Window has no Volume, so the default 1 comes back even though Option holds -40.
    EXPECT_EQ(ini.ReadInt("Volume", 1), 1);

    // The Japanese text is stored as Shift-JIS bytes: this source's literals are.
    EXPECT_EQ(Contents(), std::string("[Option]\r\nVolume=-40\r\nFont=") + "ＭＳ ゴシック" +
                              "\r\n\r\n[Window]\r\nX=2147483647\r\n");
    // This checks the premise of the comparison above: a full-width katakana taking two bytes
    // means the literals are Shift-JIS, not UTF-8.
    EXPECT_EQ(std::string("ゴ").size(), 2u);

    // A second object reads what the first wrote, and section and key names match regardless of
    // case.
    cAPI_IniFile again(path.c_str());
    again.SetSection("option");
    EXPECT_EQ(again.ReadInt("VOLUME", 0), -40);
    EXPECT_EQ(again.ReadString("font", ""), "ＭＳ ゴシック");
    again.SetSection("Window");
    EXPECT_EQ(again.ReadInt("X", 0), 2147483647);
}

TEST_F(IniFile, LongValuesAreCutWhenRead)
{
    cAPI_IniFile ini(path.c_str());
    ini.SetSection("S");
    const std::string text(400, 'x');
    ASSERT_TRUE(ini.WriteString("Long", text.c_str()));
    // All 400 characters were accepted by the write, but the read returns only the first 259.
    EXPECT_EQ(ini.ReadString("Long", ""), std::string(259, 'x'));
}

TEST_F(IniFile, FailedWriteIsReported)
{
    // The path lies inside a folder that does not exist, so the file cannot be created.
    cAPI_IniFile ini((path + "\\missing folder\\x.ini").c_str());
    ini.SetSection("S");
    EXPECT_FALSE(ini.WriteInt("N", 1));
    EXPECT_EQ(ini.ReadInt("N", 9), 9);
}

}  // namespace

namespace {

TEST_F(IniFile, HeldWritesLandTogetherAtCommit)
{
    // The comment line and the existing A show that Commit edits the file in place, replacing A
    // rather than appending a second one.
    folder.WriteUtf8("VeskVosk.ini", "; kept\r\n[S]\r\nA=1\r\n");
    cAPI_IniFile ini(path.c_str());
    ini.Hold();
    ini.SetSection("S");
    ASSERT_TRUE(ini.WriteInt("A", 2));
    ASSERT_TRUE(ini.WriteString("B", "x"));
    EXPECT_EQ(ini.ReadInt("A", 0), 2) << "reads see held writes";
    EXPECT_EQ(Contents(), "; kept\r\n[S]\r\nA=1\r\n") << "nothing lands before Commit";
    EXPECT_TRUE(ini.Commit());
    EXPECT_EQ(Contents(), "; kept\r\n[S]\r\nA=2\r\nB=x\r\n");
    // A Commit with nothing held returns false.
    EXPECT_FALSE(ini.Commit()) << "nothing is held any more";
    // Without holding, writes land at once again.
    ASSERT_TRUE(ini.WriteInt("A", 3));
    EXPECT_EQ(Contents(), "; kept\r\n[S]\r\nA=3\r\nB=x\r\n");
}

TEST_F(IniFile, HeldWriteThatFailsFailsTheCommit)
{
    folder.WriteUtf8("VeskVosk.ini", "[S]\r\nA=1\r\n");
    {
        cAPI_IniFile ini(path.c_str());
        ini.Hold();
        ini.SetSection("S");
        ASSERT_TRUE(ini.WriteInt("A", 2));
        // An equals sign in a key is refused even while holding, and that failure makes the later
        // Commit fail, so A=2 never lands.
        EXPECT_FALSE(ini.WriteString("bad=key", "x"));
        EXPECT_FALSE(ini.Commit());
    }
    {
        // Dropped without Commit.
        cAPI_IniFile ini(path.c_str());
        ini.Hold();
        ini.SetSection("S");
        ASSERT_TRUE(ini.WriteInt("A", 5));
    }
    EXPECT_EQ(Contents(), "[S]\r\nA=1\r\n");

    cAPI_IniFile elsewhere((path + "\\missing folder\\x.ini").c_str());
    elsewhere.Hold();
    elsewhere.SetSection("S");
    // While holding, a write to an unreachable path still succeeds because nothing touches the
    // disk; the failure only shows at Commit.
    ASSERT_TRUE(elsewhere.WriteInt("N", 1));
    EXPECT_FALSE(elsewhere.Commit());
}

}  // namespace
