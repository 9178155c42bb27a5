#include "foundation/api_font.h"

#include "platform/text/font_service.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(APIFont, CreateRecordsItsArgumentsAndHoldsAFont)
{
    struct Case {
        const char* face;
        int32_t height;
        bool bold;
        bool vertical;
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", 26, false, false},
        {"ＭＳ 明朝", -12, true, false},
        {"@ＭＳ ゴシック", 20, false, true},
    };
    for (const Case& c : cases) {
        cAPI_Font font;
        EXPECT_EQ(font.GetHandle(), nullptr);
        ASSERT_TRUE(font.Create(c.face, c.height, c.bold, 0)) << c.face;
        EXPECT_NE(font.GetHandle(), nullptr);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ(font.IsBold(), c.bold);
        EXPECT_EQ(font.IsVertical(), c.vertical);
        EXPECT_EQ(font.GetHandle()->IsSyntheticBold(), c.bold);
    }
}

TEST(APIFont, FailedCreateReleasesTheOldFont)
{
    cAPI_Font font;
    ASSERT_TRUE(font.Create("ＭＳ ゴシック", 26, false, 0));
    EXPECT_FALSE(font.Create("ＭＳ ゴシック", platform::kMaxFontHeight + 1, true, 0));
    EXPECT_EQ(font.GetHandle(), nullptr);
    EXPECT_EQ(font.GetHeight(), platform::kMaxFontHeight + 1);
    EXPECT_TRUE(font.IsBold());
}

TEST(APIFont, FaceNamesAreCutToThirtyOneBytes)
{
    // Blanks are ignored when family names are compared, so the padded name still finds its face
    // as long as the cut removes the stray letter at byte 32.
    const std::string padded = "IPAPMincho" + std::string(21, ' ');
    ASSERT_EQ(padded.size(), static_cast<size_t>(cAPI_Font::kMaxFaceBytes));
    cAPI_Font font;
    ASSERT_TRUE(font.Create((padded + "X").c_str(), 20, false, 0));
    EXPECT_EQ(font.GetHandle()->GetFamily(), "IPAPMincho");
    // One blank fewer: the letter is byte 31 and stays, and the name matches no face.
    ASSERT_TRUE(font.Create((padded.substr(0, 30) + "X").c_str(), 20, false, 0));
    EXPECT_NE(font.GetHandle()->GetFamily(), "IPAPMincho");
}

}  // namespace
