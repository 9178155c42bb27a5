// The game builder writes folders the engine reads: configuration, scripts, pictures, sounds,
// packs, movies, the help page and the program link.
#include "tools/gamebuilder/game_builder.h"

#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"
#include "temp_folder.h"
#include "tools/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using fixtures::Colour;
using fixtures::Picture;
using gamebuilder::Game;

TEST(GameBuilder, ConfigurationIsShiftJisWithCrLfAndLoadsIntoItsSections)
{
    Folder folder("config");
    Game game;
    // PathMap gets two patterns in order. Include names more.ini by its literal path so the loader
    // reaches it from the data folder.
    game.config.Add("PathMap", "cfg_bg*", "img/\\1").Add("PathMap", "cfg_*", "other/\\1").Include(folder.Literal("more.ini"));
    // Text writes more.ini through the builder; the loader reads its Const section only by
    // following the include.
    game.Text("more.ini", "[Const]\nLIMIT=7\n");
    WriteGame(game, folder);

    // The file is read raw from disk, not through the loader, so the exact encoded bytes and line
    // ends are checked.
    const std::string bytes = ReadBytes(folder.utf8 + "/data/system/config.ini");
    EXPECT_NE(bytes.find("Name=ヴェスク試験ゲーム\r\n"), std::string::npos) << "Shift-JIS bytes, CR LF";
    // Called before Clear, because the shared loader is emptied and reloaded from this game's file
    // below.
    TestGame::Get().PutConfigBackAtTestEnd();
    cConfigLoader::Instance().Clear();
    ASSERT_TRUE(cConfigLoader::Instance().Load(folder.Literal("system/config.ini").c_str()));
    cConfigData info, paths, constants;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("Info", info));
    EXPECT_STREQ(info.GetString("Name", ""), "ヴェスク試験ゲーム");
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("PathMap", paths));
    // Both PathMap lines survive as two entries in file order; index 1 is the second Add.
    ASSERT_EQ(paths.GetCount(), 2);
    EXPECT_STREQ(paths.GetValue(1), "other/\\1");
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("Const", constants)) << "the included file was read";
    EXPECT_EQ(constants.GetInt("LIMIT", 0), 7);
    cConfigData system;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("System", system));
    // StartupScript and the 800 screen width are builder defaults; nothing in this test sets them.
    EXPECT_STREQ(system.GetString("StartupScript", ""), "_start.txt");
    EXPECT_EQ(system.GetInt("ScreenSizeW", 0), 800);
}

TEST(GameBuilder, ProductIdFollowsTheFolderUnlessOneIsSet)
{
    // The same Game is written to the first two folders, and they must still get different
    // generated IDs.
    Folder first("id1"), second("id2"), third("id3");
    Game game;
    WriteGame(game, first);
    WriteGame(game, second);
    game.config.Set("System", "ProductID", "MINE");
    WriteGame(game, third);
    auto id = [](const Folder& folder) {
        const std::string text = ReadBytes(folder.utf8 + "/data/system/config.ini");
        const size_t at = text.find("ProductID=");
        // 10 is the length of "ProductID=", and the value runs up to the next CR. For example,
        // "ProductID=MINE\r" gives MINE. A missing key yields an empty string, which fails every
        // check below.
        return at == std::string::npos ? std::string() : text.substr(at + 10, text.find('\r', at) - at - 10);
    };
    // A generated ID is ten characters long.
    EXPECT_EQ(id(first).size(), 10u);
    EXPECT_NE(id(first), id(second));
    EXPECT_EQ(id(third), "MINE");
}

TEST(GameBuilder, ScriptsGoUnderScriptWithCrLf)
{
    Folder folder("script");
    Game game;
    // The input line ends are a bare LF, a CR LF, then a bare LF. Each becomes CR LF, and the
    // existing CR LF is not doubled.
    game.Script("_start.txt", "一行目\n\r\n.bgm a\n");
    WriteGame(game, folder);
    EXPECT_EQ(ReadBytes(folder.utf8 + "/data/script/_start.txt"), "一行目\r\n\r\n.bgm a\r\n");
    // The same bytes read through the engine loader confirm the script lands under data/script.
    EXPECT_EQ(Load(folder.Literal("script/_start.txt")), "一行目\r\n\r\n.bgm a\r\n");
}

TEST(GameBuilder, NamesAreShiftJisOnTheWayInAndUtf8OnDisk)
{
    Folder folder("names");
    Game game;
    game.File("img/背景.txt", "x");
    game.File("表/能.txt", "y").In("names.dat");  // both end in the trail byte 0x5C
    WriteGame(game, folder);
    // On disk the loose file's name is written in UTF-8.
    EXPECT_EQ(ReadBytes(folder.utf8 + "/data/img/\xE8\x83\x8C\xE6\x99\xAF.txt"), "x");
    // Packs are opened by their data-relative path with backslashes, unlike the forward-slash
    // literal names.
    ASSERT_TRUE(cFilePack::Instance().Open((folder.relative + "\\data\\names.dat").c_str()));
    std::string path;
    cFilePack::cFileInfo info;
    // Find matches the full entry name only if the last character's trail byte stays part of that
    // character instead of being read as a path separator.
    ASSERT_TRUE(cFilePack::Instance().Find("表\\能.txt", path, info));
    EXPECT_EQ(info.name, "表\\能.txt");
}

TEST(GameBuilder, PicturesAreEncodedByTheirExtension)
{
    Folder folder("pictures");
    Picture picture(6, 4, Colour{200, 100, 50});
    // The odd pixel at (0,0) is never read; the checks sample (5,3), which keeps the fill colour.
    picture.Set(0, 0, Colour{1, 2, 3, 4});
    Game game;
    // One picture is written under four extensions; p.PSD shows that the extension's case does not
    // matter.
    for (const char* name : {"p.png", "p.bmp", "p.mng", "p.PSD"}) {
        game.Image(name, picture);
    }
    WriteGame(game, folder);
    struct Case {
        const char* name;
        int channels;
    } cases[] = {{"p.png", 4}, {"p.bmp", 3}, {"p.mng", 4}, {"p.PSD", 4}};
    for (const Case& c : cases) {
        std::string bytes = Load(folder.Literal(c.name));
        cStream stream(bytes.data(), uint32_t(bytes.size()));
        cImageList list;
        ASSERT_TRUE(ReadImageList(stream, list)) << c.name;
        ASSERT_EQ(list.frames.size(), 1u) << c.name;
        const cImage& image = list.frames[0];
        EXPECT_EQ(image.GetChannels(), c.channels) << c.name;
        EXPECT_EQ(image.GetWidth(), 6) << c.name;
        EXPECT_EQ(image.GetHeight(), 4) << c.name;
        // Red sits in the last channel for both channel counts, so [channels - 1] reads 200 either
        // way.
        EXPECT_EQ(image.GetPixelAt(5, 3)[c.channels - 1], 200) << c.name << ": red";
    }
    // An unsupported extension and an empty picture are refused when the image is added, before
    // any Write.
    EXPECT_THROW(game.Image("p.gif", picture), std::invalid_argument);
    EXPECT_THROW(game.Image("p.png", Picture()), std::invalid_argument);
}

TEST(GameBuilder, SoundsDecodeAndCarryTheirLoopTags)
{
    Folder folder("sounds");
    Game game;
    // 100 ms of mono sound at 22050 Hz is 2205 samples; at two bytes each, the decoded size is
    // 4410 bytes.
    game.Sound("se/plain.ogg", gamebuilder::Tone{.ms = 100, .channels = 1, .rate = 22050});
    // The loop points are stored as start= and end= tags inside the file, which the checks below
    // search for as plain text.
    game.Sound("bgm/loop.ogg", gamebuilder::Tone{.ms = 300, .loopStart = 4410, .loopEnd = 8820});
    WriteGame(game, folder);

    std::string plain = Load(folder.Literal("se/plain.ogg"));
    cStream stream(plain.data(), uint32_t(plain.size()));
    cSoundLoader loader;
    loader.Open(stream);
    EXPECT_EQ(loader.GetChannels(), 1);
    EXPECT_EQ(loader.GetRate(), 22050);
    EXPECT_EQ(loader.GetSize(), 2205u * 2);
    // A tone without loop points carries no start tag.
    EXPECT_EQ(plain.find("start="), std::string::npos);

    const std::string looped = Load(folder.Literal("bgm/loop.ogg"));
    EXPECT_NE(looped.find("start=4410"), std::string::npos);
    EXPECT_NE(looped.find("end=8820"), std::string::npos);
}

TEST(GameBuilder, PackedEntriesAreFoundAndTheHigherPriorityPackAnswers)
{
    Folder folder("packs");
    Game game;
    game.Pack("low.dat", 1);
    // high.dat has priority 9 against low.dat's 1. Its third argument makes it a plain pack, which
    // the key check below reads as 0.
    game.Pack("high.dat", 9, true);
    game.File("packs_test/a.txt", "low").In("low.dat");
    game.File("packs_test/a.txt", "high").In("high.dat");
    game.File("packs_test/b.txt", "only low").In("low.dat");
    // other.dat is never declared with Pack; the builder still writes it with default settings,
    // which scramble it.
    game.File("packs_test/c.txt", "default pack").In("other.dat");
    WriteGame(game, folder);
    // Files placed In a pack are not also written as loose files.
    EXPECT_FALSE(std::filesystem::exists(folder.utf8 + "/data/packs_test")) << "nothing loose";

    cFilePack& packs = cFilePack::Instance();
    for (const char* pack : {"low.dat", "high.dat", "other.dat"}) {
        ASSERT_TRUE(packs.Open((folder.relative + "\\data\\" + pack).c_str())) << pack;
    }
    packs.OpenAll();
    // a.txt exists in both packs, and the priority-9 pack answers.
    EXPECT_EQ(Load("packs_test/a.txt"), "high");
    EXPECT_EQ(Load("packs_test/b.txt"), "only low");
    EXPECT_EQ(Load("packs_test/c.txt"), "default pack");
    std::string path;
    cFilePack::cFileInfo info;
    ASSERT_TRUE(packs.Find("packs_test\\a.txt", path, info));
    EXPECT_EQ(info.key, 0) << "a plain pack";
    ASSERT_TRUE(packs.Find("packs_test\\b.txt", path, info));
    EXPECT_NE(info.key, 0) << "scrambled by default";
}

TEST(GameBuilder, ConfigurationCanLiveInAPack)
{
    Folder folder("config_pack");
    Game game;
    game.Pack("system.dat", 0);
    // configPack moves config.ini out of the loose data/system folder and into system.dat.
    game.configPack = "system.dat";
    WriteGame(game, folder);
    EXPECT_FALSE(std::filesystem::exists(folder.utf8 + "/data/system/config.ini"));
    std::vector<uint8_t> pack;
    std::ifstream in(folder.utf8 + "/data/system.dat", std::ios::binary);
    pack.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(pack.size(), 20u);
    // The pack starts with an eight-byte signature, and byte 16 holds the entry count. Only the
    // configuration went in, so the count is 1.
    EXPECT_EQ(std::string(pack.begin(), pack.begin() + 8), "ZEMBPACK");
    EXPECT_EQ(pack[16], 1) << "one entry";
}

TEST(GameBuilder, RefusesUnusableNames)
{
    Folder folder("refused");
    // The names are empty, absolute, escaping upward through .. (directly or after a subfolder),
    // and backslash-separated. A fresh Game for each name keeps one bad name from masking another.
    for (const char* name : {"", "/abs.txt", "../up.txt", "a/../../b.txt", "a\\b.txt"}) {
        Game game;
        game.File(name, "x");
        std::string error;
        // File accepts the name; only Write rejects it, with an error text describing it.
        EXPECT_FALSE(game.Write(folder.utf8, error)) << name;
        EXPECT_NE(error.find("unusable"), std::string::npos) << error;
    }
}

TEST(GameBuilder, LaterFileOfOneNameAndPlaceReplacesTheEarlier)
{
    Folder folder("replaced");
    Game game;
    game.File("replaced_test/A.txt", "first");
    // The same name in a different case replaces the first file rather than adding a second one.
    game.File("REPLACED_TEST/a.TXT", "second");
    game.File("replaced_test/p.txt", "one").In("replaced.dat");
    // Pack names also compare ignoring case, so both entries go to one pack and "two" wins.
    game.File("replaced_test/P.txt", "two").In("REPLACED.dat");
    game.File("replaced_test/l.txt", "loose");
    // A loose l.txt and a packed l.txt count as different places, so both are kept.
    game.File("replaced_test/l.txt", "packed").In("replaced.dat");
    // A supplied system/config.ini replaces the generated configuration byte for byte.
    game.File("system/config.ini", "[System]\r\nProductID=OWN\r\n");
    WriteGame(game, folder);
    EXPECT_EQ(Load(folder.Literal("replaced_test/a.txt")), "second");
    EXPECT_EQ(ReadBytes(folder.utf8 + "/data/system/config.ini"), "[System]\r\nProductID=OWN\r\n");
    ASSERT_TRUE(cFilePack::Instance().Open((folder.relative + "\\data\\replaced.dat").c_str()));
    EXPECT_EQ(Load("replaced_test/p.txt"), "two");
    EXPECT_EQ(Load(folder.Literal("replaced_test/l.txt")), "loose") << "a loose file and an entry live side by side";
    // Without the literal prefix, the name resolves to the pack entry once replaced.dat is open.
    EXPECT_EQ(Load("replaced_test/l.txt"), "packed");
}

TEST(GameBuilder, RefusesADeclaredPackThatHoldsNothing)
{
    Folder folder("empty_pack");
    Game game;
    // The pack is declared but no file is assigned to it, so Write fails and its error names the
    // pack.
    game.Pack("empty.dat", 3);
    std::string error;
    EXPECT_FALSE(game.Write(folder.utf8, error));
    EXPECT_NE(error.find("empty.dat"), std::string::npos) << error;
}

TEST(GameBuilder, SourcesBecomeShiftJisTextsAndMergeTheConfiguration)
{
    TempFolder sources;
    std::filesystem::create_directories(sources.Utf8("script"));
    std::filesystem::create_directories(sources.Utf8("system"));
    std::filesystem::create_directories(sources.Utf8("Help"));
    std::filesystem::create_directories(sources.Utf8("img"));
    // UTF-8 sources are converted to Shift-JIS texts, and script lines gain CR LF on the way.
    sources.WriteUtf8("script/\xE5\xA7\x8B.txt", "\xE3\x81\x82\n");  // 始.txt holding "あ"
    // The config source has a key before any section, a spaced ProductID and an include. Merging
    // drops the sectionless key and keeps the builder's defaults.
    sources.WriteUtf8("system/config.ini", "top=ignored\n[System]\nProductID = SAMPLE\n[include]\nmore.ini\n");
    sources.WriteUtf8("Help/index.htm", "<p>\xE3\x81\x82</p>");
    sources.WriteUtf8("img/raw.bin", "\xE3\x81\x82");
    Folder folder("sources");
    Game game;
    std::string error;
    ASSERT_TRUE(game.Sources(sources.Utf8(), error)) << error;
    WriteGame(game, folder);
    EXPECT_EQ(Load(folder.Literal("script/始.txt")), "あ\r\n");
    const std::string config = ReadBytes(folder.utf8 + "/data/system/config.ini");
    EXPECT_NE(config.find("ProductID=SAMPLE\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("StartupScript=_start.txt\r\n"), std::string::npos) << "defaults kept";
    EXPECT_NE(config.find("[include]\r\nmore.ini\r\n"), std::string::npos) << config;
    EXPECT_EQ(config.find("top"), std::string::npos);
    // The help page is written at the folder's top level beside data, not inside it.
    EXPECT_EQ(ReadBytes(folder.utf8 + "/Help/index.htm"), "<p>\xE3\x81\x82</p>") << "the page as it stands";
    EXPECT_EQ(Load(folder.Literal("img/raw.bin")), "\xE3\x81\x82") << "other files as they stand";
}

TEST(GameBuilder, SourcesRefuseTextsShiftJisCannotHold)
{
    TempFolder sources;
    // Neither the accented letter nor the emoji exists in Shift-JIS, so Sources fails and its
    // error names the file.
    sources.WriteUtf8("a.txt", "caf\xC3\xA9 \xF0\x9F\x98\x80");  // an accent and an emoji
    Game game;
    std::string error;
    EXPECT_FALSE(game.Sources(sources.Utf8(), error));
    EXPECT_NE(error.find("a.txt"), std::string::npos) << error;
    TempFolder broken;
    // Bytes that are not valid UTF-8 also fail, and so does a source folder that does not exist.
    broken.WriteUtf8("b.ini", "\xFF\xFE");
    EXPECT_FALSE(game.Sources(broken.Utf8(), error));
    EXPECT_FALSE(game.Sources(broken.Utf8("missing"), error));
}

TEST(GameBuilder, LinksTheProgramWhenOneIsGiven)
{
    Folder folder("link");
    Game game;
    WriteGame(game, folder);
    // With no program given, no link is made.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.utf8 + "/VeskVosk"));
    WriteGame(game, folder, "/no/such/VeskVosk");
    EXPECT_EQ(std::filesystem::read_symlink(folder.utf8 + "/VeskVosk"), "/no/such/VeskVosk");
    // A second write with another target replaces the existing link rather than failing; the
    // target need not exist.
    WriteGame(game, folder, "/another/VeskVosk");
    EXPECT_EQ(std::filesystem::read_symlink(folder.utf8 + "/VeskVosk"), "/another/VeskVosk") << "replaced";
}

TEST(GameBuilder, HelpPageNamesTheGameUnlessGiven)
{
    Folder folder("help");
    Game game;
    // The default help page takes its heading from Info Name; setting help replaces the whole
    // page.
    game.config.Set("Info", "Name", "名前");
    WriteGame(game, folder);
    EXPECT_NE(ReadBytes(folder.utf8 + "/Help/index.htm").find("<h1>名前</h1>"), std::string::npos);
    game.help = "<p>own</p>";
    WriteGame(game, folder);
    EXPECT_EQ(ReadBytes(folder.utf8 + "/Help/index.htm"), "<p>own</p>");
}

TEST(GameBuilder, MoviesAreWrittenLoose)
{
    Folder folder("movie");
    Game game;
    // A 3-frame, 32 by 24 test movie without sound is written as a loose file under data/mov.
    game.Movie("mov/op.ogv", platform::TestMovie{.frames = 3, .width = 32, .height = 24, .withSound = false});
    WriteGame(game, folder);
    const std::string movie = ReadBytes(folder.utf8 + "/data/mov/op.ogv");
    ASSERT_GT(movie.size(), 100u);
    // The file must start with an Ogg page signature and carry a theora stream header inside.
    EXPECT_EQ(movie.substr(0, 4), "OggS");
    EXPECT_NE(movie.find("theora"), std::string::npos);
}

}  // namespace
