/*
 * Tests the config layer. ParseConfigText turns ini-style text into callbacks for each section,
 * key and value and for each include name. cConfigData holds a list of pairs, and the
 * cConfigLoader singleton merges sections across loaded files and notifies each cConfigObserver
 * when a file has finished. Parsed flattens the callbacks into section|key|value and include|name
 * strings, so a whole result can be compared at once. Recorder samples section Seen at each
 * notification, which shows both when and in what order notifications arrive.
 */
#include "foundation/config.h"

#include "foundation/str_util.h"
#include "test_game.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Counts notifications and, at each, how many pairs section "Seen" holds then.
class Recorder : public cConfigObserver {
public:
    void OnConfigLoaded() override
    {
        cConfigData section;
        // The result is ignored: on a miss the section comes back empty, so 0 is recorded.
        cConfigLoader::Instance().GetSection("Seen", section);
        seen.push_back(section.GetCount());
    }
    std::vector<int> seen;
};

std::vector<std::string> Parsed(const std::string& text)
{
    std::vector<std::string> out;
    ParseConfigText(
        text.data(), text.size(),
        [&](const std::string& section, const std::string& key, const std::string& value) {
            out.push_back(section + "|" + key + "|" + value);
        },
        [&](const std::string& name) { out.push_back("include|" + name); });
    return out;
}

TEST(ConfigData, LookupIgnoresCaseFindsTheFirstPairAndCopiesShareTheList)
{
    cConfigData data;
    data.Add("Key", "first");
    data.Add("KEY", "second");
    const char* fallback = "fallback";
    EXPECT_STREQ(data.GetString("key", fallback), "first");
    // A miss returns the very fallback pointer that was passed in.
    EXPECT_EQ(data.GetString("other", fallback), fallback);

    // The copy shares the original's list, so adding through copy shows in data and clearing copy
    // empties data.
    cConfigData copy = data;
    copy.Add("more", "x");
    EXPECT_EQ(data.GetCount(), 3);
    EXPECT_STREQ(data.GetKey(1), "KEY");
    EXPECT_STREQ(data.GetValue(2), "x");
    // An index out of range in either direction gives an empty string.
    EXPECT_STREQ(data.GetKey(3), "");
    EXPECT_STREQ(data.GetValue(-1), "");
    copy.Clear();
    EXPECT_EQ(data.GetCount(), 0);
}

TEST(ConfigData, IntegersTakeOnAndTrueAsOneElseTheLeadingNumber)
{
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"On", 1}, {"TRUE", 1}, {"off", 0}, {"false", 0}, {"12px", 12}, {"-3", -3}, {"+7", 7},
        {"x12", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        cConfigData data;
        data.Add("n", c.value);
        EXPECT_EQ(data.GetInt("n", 42), c.expected) << c.value;
    }
    // Only a missing key gives the default.
    EXPECT_EQ(cConfigData().GetInt("n", 42), 42);
}

TEST(ConfigText, LinesFollowTheFormatRules)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // The cases show these rules. A pair needs a non-empty key and value and is split at its first
    // equals sign, with spaces around the parts trimmed. Pairs before any header, or under an
    // empty [] header, are dropped. A ';' at the start of a line comments it out. '[ Info ]' and
    // '[Info ;old' both name Info, yet '[ Info' keeps its leading space. Include lines are
    // trimmed.
    const Case cases[] = {
        // A ";" after the start of a line belongs to the value.
        {"[System]\nProductID = ABC ; x", {"System|ProductID|ABC ; x"}},
        {"[S]\r\nkey=\r\n=value\r\na = b = c\r\nno equals sign", {"S|a|b = c"}},
        {"[ Info ]\nk=v\n[Info ;old\nk=w\n[ Info\nk=u", {"Info|k|v", "Info|k|w", " Info|k|u"}},
        {"above=1\n[S]\n; k=commented\nk=1\n[]\nhidden=1\n[T]\nk=2", {"S|k|1", "T|k|2"}},
        {"[Include]\n  other.ini  \n\n[S]\nk=1", {"include|other.ini", "S|k|1"}},
        // Text past a NUL byte is not read.
        {"[S]\nk=1\0\n[T]\nk=2"s, {"S|k|1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parsed(c.text), c.expected) << c.text;
    }
}

TEST(ConfigText, TrailByteLikeAClosingBracketDoesNotEndTheSectionName)
{
    // 0x83 0x5D is one double-byte character whose trail byte is "]".
    EXPECT_EQ(Parsed("[\x83\x5D]\nk=v"), std::vector<std::string>{"\x83\x5D|k|v"});
    // Without a closing bracket the name runs to the line end and keeps both double-byte
    // characters.
    EXPECT_EQ(Parsed("[\x83\x5D\x83\x5D\nk=v"), std::vector<std::string>{"\x83\x5D\x83\x5D|k|v"});
    // An empty buffer makes the parse return false.
    EXPECT_FALSE(ParseConfigText("", 0, [](auto&, auto&, auto&) {}, [](auto&) {}));
}

TEST(ConfigLoader, SectionsAreFoundIgnoringCaseAndMergeAcrossLoads)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\nProductID=A\n[Empty]\n");
    // The second file names the section in another case, so its pairs must merge into System.
    game.Write("merge_more.ini", "[SYSTEM]\nProductID=B\nStartupScript=s.txt\n");
    ASSERT_TRUE(cConfigLoader::Instance().Load(game.Literal("merge_more.ini").c_str()));

    cConfigData section;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("system", section));
    // Three pairs: the second ProductID is appended after the first, and lookup finds A first.
    EXPECT_EQ(section.GetCount(), 3);
    EXPECT_STREQ(section.GetString("productid", ""), "A");
    EXPECT_STREQ(section.GetString("StartupScript", ""), "s.txt");
    // A header without pairs makes no section.
    EXPECT_FALSE(cConfigLoader::Instance().GetSection("Empty", section));

    cConfigData kept;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("System", kept));
    cConfigLoader::Instance().Clear();
    EXPECT_FALSE(cConfigLoader::Instance().GetSection("System", section));
    // Clear empties the loader, but a copy taken earlier keeps its three pairs.
    EXPECT_EQ(kept.GetCount(), 3);
}

TEST(ConfigLoader, MissingSectionGivesAnEmptyListOfItsOwn)
{
    TestGame::Get().LoadConfig("[System]\na=1\nb=2\n");
    cConfigData d;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("System", d));
    // A miss gives d a fresh empty list, so adding to it later leaves System's two pairs alone.
    EXPECT_FALSE(cConfigLoader::Instance().GetSection("Info", d));
    EXPECT_EQ(d.GetCount(), 0);
    d.Add("c", "3");
    cConfigData e;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("System", e));
    EXPECT_EQ(e.GetCount(), 2);
}

TEST(ConfigLoader, EmptyOrMissingFileFailsWithoutNotifyingOrChangingSections)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[Seen]\na=1\n");
    game.Write("empty.ini", "");
    Recorder recorder;
    // An empty file fails just like a missing file or a null path, and none of them notify or
    // change what is loaded.
    EXPECT_FALSE(cConfigLoader::Instance().Load(game.Literal("empty.ini").c_str()));
    EXPECT_FALSE(cConfigLoader::Instance().Load(game.Literal("no_such_config.ini").c_str()));
    EXPECT_FALSE(cConfigLoader::Instance().Load(nullptr));
    EXPECT_TRUE(recorder.seen.empty());
    cConfigData section;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("Seen", section));
    EXPECT_EQ(section.GetCount(), 1);
}

TEST(ConfigLoader, IncludedFileNotifiesAtItsEndThenTheOuterFileAtItsEnd)
{
    TestGame& game = TestGame::Get();
    game.Write("inc_inner.ini", "[Seen]\ninner=1\n");
    game.Write("inc_outer.ini", "[Seen]\nbefore=1\n[include]\n" + game.Literal("inc_inner.ini") + "\n" +
                                    game.Literal("inc_missing.ini") + "\n[Seen]\nafter=1\n");
    cConfigLoader::Instance().Clear();
    Recorder recorder;
    ASSERT_TRUE(cConfigLoader::Instance().Load(game.Literal("inc_outer.ini").c_str()));
    // The inner file notifies at its end with before and inner (2 pairs), and the outer file
    // notifies at its end after adding after (3). The missing include is skipped without failing
    // the outer load.
    EXPECT_EQ(recorder.seen, (std::vector<int>{2, 3}));
    cConfigData section;
    cConfigLoader::Instance().GetSection("Seen", section);
    // The included pairs land where the include line stands, before after.
    EXPECT_STREQ(section.GetKey(1), "inner");
}

TEST(ConfigLoader, IncludeCyclesAreSkipped)
{
    TestGame& game = TestGame::Get();
    // a includes itself, also in another case with other separators, and b, which includes a again.
    std::string a = game.Literal("cycle_a.ini");
    std::string otherSpelling = a;
    for (char& c : otherSpelling) {
        // Uppercase letters and forward slashes spell the same file another way, and that must
        // still be caught as a cycle.
        c = c == '\\' ? '/' : AsciiToUpper(c);
    }
    game.Write("cycle_a.ini", "[Seen]\na=1\n[include]\n" + a + "\n" + otherSpelling + "\n" + game.Literal("cycle_b.ini"));
    game.Write("cycle_b.ini", "[Seen]\nb=1\n[include]\n" + a + "\n");
    cConfigLoader::Instance().Clear();
    Recorder recorder;
    ASSERT_TRUE(cConfigLoader::Instance().Load(a.c_str()));
    // b notifies with a and b, then a notifies with the same two pairs, so no file adds its pairs
    // twice.
    EXPECT_EQ(recorder.seen, (std::vector<int>{2, 2}));
}

TEST(ConfigLoader, IncludeChainStopsAtTheDepthCap)
{
    TestGame& game = TestGame::Get();
    const int files = cConfigLoader::kMaxIncludeDepth + 4;
    // Each file includes the next, and the chain is longer than the cap allows.
    for (int i = 0; i < files; ++i) {
        game.Write("chain" + std::to_string(i) + ".ini", "[Seen]\nk=" + std::to_string(i) + "\n[include]\n" +
                                                          game.Literal("chain" + std::to_string(i + 1) + ".ini"));
    }
    cConfigLoader::Instance().Clear();
    Recorder recorder;
    ASSERT_TRUE(cConfigLoader::Instance().Load(game.Literal("chain0.ini").c_str()));
    // The first file and kMaxIncludeDepth nested ones.
    EXPECT_EQ(recorder.seen.size(), static_cast<size_t>(cConfigLoader::kMaxIncludeDepth + 1));
    cConfigData section;
    cConfigLoader::Instance().GetSection("Seen", section);
    // Each loaded file adds one pair, so the count matches the notifications.
    EXPECT_EQ(section.GetCount(), cConfigLoader::kMaxIncludeDepth + 1);
}

}  // namespace
