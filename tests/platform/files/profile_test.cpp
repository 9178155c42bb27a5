/*
 * Checks the profile functions that read and edit INI-style text, first on strings and then
 * through a settings file named by an engine path. Section and key names match ignoring letter
 * case. Double-byte characters are compared whole, so a trail byte is never folded to another case
 * and never taken for a bracket. Lookups return the first match only and leave later repeats
 * unread. Writes rewrite just the line or section concerned and turn every line ending into CR LF.
 * Each case is checked both ways: a write must read back through the lookup, and a refused write
 * must leave the text unchanged.
 */
#include "platform/files/profile.h"

#include "platform/files/file_system.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Shift-JIS bytes, spelled out because this folder's sources keep UTF-8 literals.
#define SJIS_SO "\x83\x5C"   // a trail byte that is a backslash
#define SJIS_ZO "\x83\x5D"   // a trail byte that is a closing bracket
#define SJIS_A "\x83\x41"    // a trail byte that is 'A'...
#define SJIS_BI "\x83\x72"   // ...and one that is 'r' (never folded to 'R')
#define SJIS_BU "\x83\x75"

// One text holds each case the lookups cover. It has a key before any section, a comment line, and
// padded section and key names. It has quoted values and a line with no '='. It repeats a key and
// repeats a section under another case. It has double-byte section names whose trail bytes look
// like syntax, LF-only lines, and a last line with no break.
const char kText[] =
    "Orphan=before any section\r\n"
    "; Volume=commented out\r\n"
    "[ Sound ]\r\n"
    "  Volume = 80 \r\n"
    "Name=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Empty=\r\n"
    "JustText\r\n"
    "Volume=second key, never read\r\n"
    "[sound]\r\n"
    "Extra=in a repeated section\r\n"
    "[" SJIS_SO "]\r\n"
    "key=so\r\n"
    "[" SJIS_ZO "]\r\n"
    "key=zo\r\n"
    "[" SJIS_BI "]\r\n"
    SJIS_BI "=bi\r\n"
    "[Unix]\n"
    "Tab\t=\tLF ends\n"
    "Last=no final break";

TEST(Profile, LookupFollowsSectionsKeysAndQuotes)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // null: not found
    };
    // Traced: "  Volume = 80 " trims to 80. Matching quotes on both ends are dropped and keep the
    // inner spaces, while "x' is returned as it stands. The second Volume is never reached, and
    // Extra sits in a repeated [sound] section that is not searched, so it is not found.
    const Case cases[] = {
        {"Sound", "Volume", "80"},
        {"SOUND", "vOlUmE", "80"},
        {"sound", "Name", "  quoted  "},
        {"Sound", "Single", "x"},
        {"Sound", "Mixed", "\"x'"},
        {"Sound", "Empty", ""},
        {"Sound", "JustText", nullptr},
        {"Sound", "Extra", nullptr},
        {"Sound", "Orphan", nullptr},
        {"Sound", "; Volume", nullptr},
        {"Music", "Volume", nullptr},
        {SJIS_SO, "KEY", "so"},
        {SJIS_ZO, "key", "zo"},
        {SJIS_BI, SJIS_BI, "bi"},
        {SJIS_BU, SJIS_BI, nullptr},
        {SJIS_BI, "\x83\x52", nullptr},  // the trail 'r' folded to 'R' would wrongly match
        {"unix", "tab", "LF ends"},
        {"Unix", "Last", "no final break"},
    };
    for (const Case& c : cases) {
        // Starts as a marker so a failed lookup that still wrote into it shows in the failure
        // message.
        std::string value = "<unset>";
        bool found = platform::FindProfileValue(kText, c.section, c.key, value);
        if (c.value) {
            EXPECT_TRUE(found) << c.section << "/" << c.key;
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        } else {
            EXPECT_FALSE(found) << c.section << "/" << c.key << " gave " << value;
        }
    }
}

TEST(Profile, StringsFallBackAndAreCutTo259Bytes)
{
    const std::string longValue(300, 'v');
    const std::string text = "[S]\r\nLong=" + longValue + "\r\nShort=abc\r\n";
    // The 300 found bytes come back as 259, so the cut applies to a value read from the text.
    EXPECT_EQ(platform::ProfileString(text, "S", "Long", "d"), std::string(259, 'v'));
    EXPECT_EQ(platform::ProfileString(text, "S", "Short", "d"), "abc");
    EXPECT_EQ(platform::ProfileString(text, "S", "None", "default"), "default");
    // The default is cut the same way, 280 bytes giving 259.
    EXPECT_EQ(platform::ProfileString(text, "S", "None", std::string(280, 'd')), std::string(259, 'd'));
}

TEST(Profile, IntegersTakeSignAndLeadingDigits)
{
    struct Case {
        const char* line;  // null: no such key
        int expected;
    };
    // Leading spaces, one sign and digits are read up to the first non-digit: "  -12abc " gives
    // -12 and "1 2" gives 1. A value with no digits gives 0. An empty value, an empty quoted value
    // or a missing key gives the default -99. Out-of-range values clamp to INT_MAX or INT_MIN.
    const Case cases[] = {
        {"K=80", 80},
        {"K=  -12abc ", -12},
        {"K=+7", 7},
        {"K='5'", 5},
        {"K=1 2", 1},
        {"K=abc", 0},
        {"K=-", 0},
        {"K=", -99},
        {"K=\"\"", -99},
        {nullptr, -99},
        {"K=2147483647", INT_MAX},
        {"K=-2147483648", INT_MIN},
        {"K=99999999999999999999", INT_MAX},
        {"K=-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        // A missing key is made by writing another key, so the section still exists and only the
        // key is absent; looking up "s" and "k" checks that case is ignored.
        std::string text = std::string("[S]\r\n") + (c.line ? c.line : "Other=1") + "\r\n";
        EXPECT_EQ(platform::ProfileInt(text, "s", "k", -99), c.expected) << (c.line ? c.line : "(missing)");
    }
}

TEST(Profile, WritingEditsOnlyTheEntryConcerned)
{
    struct Case {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // The edits keep the file's own spelling of the key, "Key" rather than "KEY", and trim its
    // padding. A new key goes after the last key of its section, ahead of any blank lines. A new
    // section goes at the end after one blank line. Only the first of repeated sections is edited.
    const Case cases[] = {
        {"new file", "", "S", "k", "[S]\r\nk=v\r\n"},
        {"replace keeps the file's spelling", "[S]\r\nA=1\r\n  Key = old \r\nB=2\r\n", "s", "KEY",
         "[S]\r\nA=1\r\nKey=v\r\nB=2\r\n"},
        {"new key ends its section, before the blank lines", "[S]\r\nA=1\r\n\r\n[T]\r\nX=1\r\n", "S", "C",
         "[S]\r\nA=1\r\nC=v\r\n\r\n[T]\r\nX=1\r\n"},
        {"new key in the last section", "[S]\r\n", "S", "k", "[S]\r\nk=v\r\n"},
        {"new section after a blank line", "[S]\nA=1", "N", "k", "[S]\r\nA=1\r\n\r\n[N]\r\nk=v\r\n"},
        {"comments and odd lines kept, LF becomes CR LF", "; c\n[S]\nodd line\nA=1\n", "S", "A",
         "; c\r\n[S]\r\nodd line\r\nA=v\r\n"},
        {"only the first of repeated sections", "[S]\r\nA=1\r\n[s]\r\nA=5\r\n", "S", "A",
         "[S]\r\nA=v\r\n[s]\r\nA=5\r\n"},
        {"a key of another section is not touched", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "T", "A",
         "[S]\r\nA=1\r\n[T]\r\nB=2\r\nA=v\r\n"},
        {"double-byte section name", "[" SJIS_ZO "]\r\nA=1\r\n", SJIS_ZO, "A", "[" SJIS_ZO "]\r\nA=v\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        // Each edit must also read back through FindProfileValue, so writer and reader agree on
        // every case.
        ASSERT_TRUE(platform::SetProfileValue(text, c.section, c.key, "v")) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
        std::string value;
        EXPECT_TRUE(platform::FindProfileValue(text, c.section, c.key, value)) << c.what;
        EXPECT_EQ(value, "v") << c.what;
    }
}

TEST(Profile, WritesThatWouldBreakOtherEntriesAreRefused)
{
    const std::string original = "[S]\r\nA=1\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case puts a line break or '=' where it would create or split another entry or section,
    // so the write is refused.
    const Case cases[] = {
        {"S", "A", "1\r\nB=2"},
        {"S", "A", "1\nB"},
        {"S", "A=B", "1"},
        {"S\r\n[T]", "A", "1"},
        {"S", "A\nB", "1"},
    };
    for (const Case& c : cases) {
        std::string text = original;
        EXPECT_FALSE(platform::SetProfileValue(text, c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(text, original);
    }
}

// Reads the file through its UTF-8 path while the profile calls get the engine path. path is built
// from folder, which works because folder is declared first and members are built in declaration
// order.
class ProfileFile : public ::testing::Test {
protected:
    std::string Contents() const { return folder.ReadUtf8("Settings.ini"); }

    TempFolder folder;
    std::string path = folder.Engine("Settings.ini");  // engine form
};

TEST_F(ProfileFile, MissingFileReadsDefaultsAndWritingCreatesIt)
{
    EXPECT_EQ(platform::GetPrivateProfileString("S", "k", "none", path), "none");
    EXPECT_EQ(platform::GetPrivateProfileInt("S", "n", 5, path), 5);
    ASSERT_TRUE(platform::WritePrivateProfileString("S", "k", "text", path));
    ASSERT_TRUE(platform::WritePrivateProfileString("S", "n", "-3", path));
    ASSERT_TRUE(platform::WritePrivateProfileString("T", "k", "other", path));
    ASSERT_TRUE(platform::WritePrivateProfileString("S", "K", "again", path));
    // Traced: [S] gets k, then n. [T] is a new section after a blank line. Writing K replaces k in
    // place and keeps its lower-case spelling.
    EXPECT_EQ(Contents(), "[S]\r\nk=again\r\nn=-3\r\n\r\n[T]\r\nk=other\r\n");
    EXPECT_EQ(platform::GetPrivateProfileString("s", "K", "none", path), "again");
    EXPECT_EQ(platform::GetPrivateProfileInt("s", "N", 5, path), -3);
}

TEST_F(ProfileFile, UnreadableTargetIsNotOverwritten)
{
    // A folder where the file should be: reading gives defaults, writing fails and keeps it.
    ASSERT_TRUE(platform::MakeDirectory(path));
    // A folder where the file should be reads as the default, and the write fails rather than
    // putting a file in its place.
    EXPECT_EQ(platform::GetPrivateProfileInt("S", "n", 8, path), 8);
    EXPECT_FALSE(platform::WritePrivateProfileString("S", "n", "1", path));
    EXPECT_EQ(platform::GetPathKind(path), platform::PathKind::Directory);
}

}  // namespace
