// The vvimagefix command writes files the engine's decoders read back as asked.
#include "decoder_test_util.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the tool for one file in the temporary folder and returns what it wrote. The format
// argument is the last three characters of the name (png, bmp, mng or psd). The output path is
// single-quoted so the shell takes it as one word, and the exit status must be 0.
std::string RunTool(const TempFolder& folder, const std::string& name, const std::string& arguments)
{
    const std::string out = folder.Utf8(name);
    const std::string command = std::string(VVIMAGEFIX_PATH) + " " + name.substr(name.size() - 3) + " '" + out +
                                "' " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder.ReadUtf8(name);
}

}  // namespace

TEST(ImageFixtureTool, WritesFilesTheDecodersReadBack)
{
    TempFolder folder;
    cImage image;
    // A 2 x 1 PNG of colour 11223344 decodes as bytes 44 33 22 11 per pixel and keeps its title.
    // The BMP's 112233 likewise comes back reversed as 33 22 11.
    ASSERT_TRUE(DecodeImage(RunTool(folder, "solid.png", "2 1 11223344 Title"), image));
    EXPECT_TRUE(SamePixels({0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}, image));
    EXPECT_STREQ(image.GetTitle(), "Title");
    ASSERT_TRUE(DecodeImage(RunTool(folder, "solid.bmp", "1 2 112233"), image));
    EXPECT_TRUE(SamePixels({0x33, 0x22, 0x11, 0x33, 0x22, 0x11}, image));

    cImageList list;
    // Each frame spec is x,y,w,h,colour,title. Frame 0's colour ff000080 reads back with 0x80 as
    // its first byte and 0xFF as its fourth.
    ASSERT_TRUE(DecodeList(RunTool(folder, "layout.mng", "10 3 10,20,4,3,ff000080,SPOT:save:mask 0,0,2,2,00ff00ff,RECT:TEXT"),
                           list));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.fps, 10);
    EXPECT_EQ(list.loop, 1);
    EXPECT_EQ(list.pingpong, 1);
    EXPECT_STREQ(list.frames[0].GetTitle(), "SPOT:save:mask");
    EXPECT_EQ(list.frames[0].GetX(), 10);
    EXPECT_EQ(list.frames[0].GetY(), 20);
    EXPECT_EQ(list.frames[0].GetWidth(), 4);
    EXPECT_EQ(list.frames[0].GetPixels()[0], 0x80);
    EXPECT_EQ(list.frames[0].GetPixels()[3], 0xFF);
    EXPECT_STREQ(list.frames[1].GetTitle(), "RECT:TEXT");

    // The second layer spec is quoted because its mode field, div followed by a space, contains a
    // space. That layer is expected to decode with kBlendDodge.
    ASSERT_TRUE(DecodeList(RunTool(folder, "layers.psd", "4 3 0,0,2,2,ff000080,norm,back '1,1,3,2,00ff00ff,div ,front'"),
                           list));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_STREQ(list.frames[1].GetTitle(), "front");
    EXPECT_EQ(list.frames[1].GetBlendMode(), kBlendDodge);
    EXPECT_EQ(list.frames[1].GetX(), 1);
    EXPECT_EQ(list.frames[1].GetWidth(), 3);
    EXPECT_TRUE(SamePixels({0x80, 0, 0, 0xFF, 0x80, 0, 0, 0xFF, 0x80, 0, 0, 0xFF, 0x80, 0, 0, 0xFF}, list.frames[0]));
}
