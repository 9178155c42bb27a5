// The sample game's scripts played through the real interpreter over a kernel that records what
// it is asked and answers the choices: from the first start through the title, both chapters,
// the replayable scenes and the credits, back to the title. Catches flow the file checks cannot:
// labels, blocks, cases and calls that lead where the story means to go.
#include "game/recording_kernel.h"
#include "game/script/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST(SamplePlay, ScriptsRunFromTheFirstStartThroughBothChaptersToTheTitle)
{
    RecordingKernel kernel;
    // Title: start; first choice: the observatory; items: the key; the star choice; the map: the garden.
    const std::vector<int> answers = {1, 1, 3, 1, 3};
    size_t asked = 0;
    int titles = 0;
    kernel.onSelect = [&] {
        const std::string& call = kernel.calls.back();
        if (call.rfind("select MENU menu/title.mng", 0) == 0) {
            ++titles;
        }
        kernel.choice = asked < answers.size() ? answers[asked] : 0;
        ++asked;
    };
    cScript* script = cScript::Instance();
    ASSERT_TRUE(script->Start("_start.txt"));
    int steps = 0;
    while (titles < 2 && steps < 5000 && script->Step()) {
        ++steps;
    }
    script->Stop();
    ASSERT_EQ(titles, 2) << "back at the title after the credits; last call: " << kernel.calls.back();

    const std::vector<std::string>& calls = kernel.calls;
    EXPECT_TRUE(Has(calls, "movie op.mpg")) << "the opening";
    EXPECT_TRUE(Has(calls, "chapter 第一章")) << "a chapter title makes saving possible";
    EXPECT_TRUE(Has(calls, "chapter 第二章"));
    EXPECT_TRUE(Has(calls, "message ミロハ|あら、お客さま？\nようこそ、|星見(ほしみ)の丘へ。わたしはミロハ。|MI_0001|"));
    EXPECT_TRUE(Has(calls, "select MENU menu/items.psd: LAMP| BOOK| KEY|"));
    EXPECT_TRUE(Has(calls, "se se_bell")) << "the key found";
    EXPECT_TRUE(Has(calls, "system SAVE"));
    EXPECT_TRUE(Has(calls, "meter update"));
    EXPECT_TRUE(Has(calls, "select MAP: 屋内:書斎:ミロハ| 屋内:台所| 屋外:庭:ノワ| 屋外:池|"));
    EXPECT_TRUE(Has(calls, "message ノワ|ここ、わたしのお気に入りの場所なの。")) << "the garden's scene was called";
    EXPECT_TRUE(Has(calls, "demo"));
    EXPECT_TRUE(Has(calls, "set $クリア=1")) << "the extras open after the ending";
    EXPECT_EQ(kernel.variables["ヨセラＭ赤"], 65);
    for (const char* scene : {"scene_mi01", "scene_no01", "chapter1.txt", "chapter2.txt", "title.txt"}) {
        EXPECT_NE(std::find(kernel.seen.begin(), kernel.seen.end(), scene), kernel.seen.end()) << scene;
    }
}

TEST(SamplePlay, ExtrasMenuOpensEveryRoomAndReturnsToTheTitle)
{
    RecordingKernel kernel;
    int menus = 0;
    kernel.onSelect = [&] {
        ++menus;
        // The extras menu: each room in turn, then back.
        kernel.choice = menus <= 5 ? menus : 1;
    };
    cScript* script = cScript::Instance();
    ASSERT_TRUE(script->Start("extra.txt"));
    for (int steps = 0; steps < 500 && menus < 6 && script->Step(); ++steps) {
    }
    script->Stop();
    for (const char* room : {"room CG", "room REPLAY", "room MUSIC", "room VIEW"}) {
        EXPECT_TRUE(Has(kernel.calls, room)) << room;
    }
    EXPECT_TRUE(Has(kernel.calls, "select MENU menu/title.mng")) << "BACK leads to the title";
}

}  // namespace
