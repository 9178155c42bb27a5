/*
 * Tests cAPI_Reg against the live registry, walking from the device class key to its first subkey
 * and then to that subkey's first adapter. EnumKey and QueryValue both take a size that is read in
 * and written back. On success EnumKey reports the name length without the terminator, while
 * QueryValue reports the byte count with it. A key that was never opened, failed to open or has
 * been closed answers every call with false.
 */
#include "foundation/api_reg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* kClasses = "SYSTEM\\CurrentControlSet\\Control\\Class";

TEST(APIReg, ReadsTheDisplayClassThroughSubKeys)
{
    cAPI_Reg classes;
    ASSERT_TRUE(classes.Open(platform::kLocalMachine, kClasses));
    char name[260];
    uint32_t nameSize = sizeof name;
    // Index 0 picks the first class subkey, and the following checks expect it to be the display
    // class.
    ASSERT_TRUE(classes.EnumKey(0, name, nameSize));
    EXPECT_EQ(nameSize, std::strlen(name)) << "the length comes back without the NUL";

    cAPI_Reg display;
    ASSERT_TRUE(display.OpenSubKey(classes, name));
    char kind[260];
    uint32_t kindSize = sizeof kind;
    ASSERT_TRUE(display.QueryValue("Class", kind, kindSize));
    EXPECT_EQ(kindSize, 8u) << "the size comes back with the NUL";
    EXPECT_STREQ(kind, "Display");

    cAPI_Reg adapter;
    ASSERT_TRUE(adapter.OpenSubKey(display, "0000"));
    uint32_t needed = 0;
    // With a null buffer, the call succeeds and only fills needed with the value's byte count.
    ASSERT_TRUE(adapter.QueryValue("DriverDesc", nullptr, needed)) << "a null buffer asks for the size";
    EXPECT_GT(needed, 1u);
}

TEST(APIReg, ShortBuffersFailAndReportWhatIsNeeded)
{
    cAPI_Reg display;
    cAPI_Reg classes;
    ASSERT_TRUE(classes.Open(platform::kLocalMachine, kClasses));
    char name[260];
    uint32_t nameSize = sizeof name;
    ASSERT_TRUE(classes.EnumKey(0, name, nameSize));
    ASSERT_TRUE(display.OpenSubKey(classes, name));

    // "Display" with its NUL is 8 bytes; 7 fail and leave the buffer alone.
    char kind[8];
    std::memset(kind, '#', sizeof kind);
    uint32_t kindSize = 7;
    EXPECT_FALSE(display.QueryValue("Class", kind, kindSize));
    EXPECT_EQ(kindSize, 8u);
    // The failed query wrote nothing, so the fill byte is still there.
    EXPECT_EQ(kind[0], '#');

    // A name needs one character more than its length, for the NUL.
    char shortName[260];
    uint32_t shortSize = nameSize;
    // nameSize came back without the terminator, so using it as the buffer size leaves no room for
    // the NUL.
    EXPECT_FALSE(classes.EnumKey(0, shortName, shortSize));
    shortSize = nameSize + 1;
    EXPECT_TRUE(classes.EnumKey(0, shortName, shortSize));
    EXPECT_STREQ(shortName, name);
}

TEST(APIReg, ClosedOrMissingKeysAnswerNothing)
{
    cAPI_Reg key;
    char buffer[16];
    uint32_t size = sizeof buffer;
    EXPECT_FALSE(key.QueryValue("Class", buffer, size)) << "never opened";
    EXPECT_FALSE(key.EnumKey(0, buffer, size));
    EXPECT_FALSE(key.Open(platform::kLocalMachine, "SOFTWARE\\No\\Such\\Key"));

    cAPI_Reg missingParent;
    // A parent that was never opened cannot serve as the base for a subkey.
    EXPECT_FALSE(key.OpenSubKey(missingParent, "0000"));

    ASSERT_TRUE(key.Open(platform::kLocalMachine, kClasses));
    EXPECT_FALSE(key.QueryValue("NoValue", buffer, size));
    // An index past the last subkey fails.
    EXPECT_FALSE(key.EnumKey(100000, buffer, size));
    key.Close();
    size = sizeof buffer;
    EXPECT_FALSE(key.EnumKey(0, buffer, size)) << "closed";
    key.Close();  // a second close is harmless
}

}  // namespace
