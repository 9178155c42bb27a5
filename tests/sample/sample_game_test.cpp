// The sample game as the build writes it: every file the engine asks for by a fixed name is there
// and loads through the engine's own readers, with the frame titles its screens read; the scripts
// use only words the kernel routes and name only files that exist. This program's data folder is
// the sample game's (a link made by the build), mounted as the program mounts it.
#include "foundation/buf.h"
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "foundation/string_list.h"
#include "foundation/whole_file.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"
#include "platform/files/file_system.h"
#include "sample/sample_game.h"
#include "sample/sounds.h"
#include "sample_files.h"
#include "test_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Mounts the packs and loads the configuration as the program's start-up does.
class MountedSample : public ::testing::Environment {
public:
    // The configuration is loaded twice: first with only the system pack open, then again after
    // OpenAll and Finalize have mounted the remaining packs. The second read therefore goes
    // through the full set of packs, and only its result is kept in loaded.
    void SetUp() override
    {
        // The system pack is opened before anything else because the first configuration read
        // below takes /system/config.ini from it.
        cFilePack::Instance().Open("system.dat");
        cConfigLoader::Instance().Clear();
        cConfigLoader::Instance().Load("/system/config.ini");
        cFilePack::Instance().OpenAll();
        cFilePack::Instance().Finalize();
        cConfigLoader::Instance().Clear();
        // The tests assert on this flag before reading any section, so a failed second load stops
        // each configuration check at once.
        loaded = cConfigLoader::Instance().Load("/system/config.ini");
    }
    // This is static because TEST bodies have no handle to the environment object and read the
    // result through the class instead.
    static bool loaded;
};
bool MountedSample::loaded = false;
// Registration happens during static initialisation. Google Test takes ownership of the
// environment and runs its SetUp before the first test, so every test sees the packs mounted; the
// pointer is never read.
const auto* const kMounted = ::testing::AddGlobalTestEnvironment(new MountedSample);

// Both numbers are always passed to snprintf, and b defaults to 0 for formats with one field.
// Output longer than 63 characters is cut short. For example, Format("sys_se%02d.ogg", 3) gives
// "sys_se03.ogg".
std::string Format(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The frames a screen reads from one layout file.
struct LayoutSpec {
    std::string file;
    std::vector<std::string> images;
    std::vector<std::string> rects;
    std::vector<std::string> spots;
};

// Both ends are included, and first greater than last gives an empty list. For example,
// Numbered("BASE%d", 0, 3) gives BASE0, BASE1, BASE2 and BASE3.
std::vector<std::string> Numbered(const char* format, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(Format(format, i));
    }
    return names;
}

// a is taken by value, so the caller's list is untouched; the result keeps a's names first, then
// b's.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For each entry, the named images must have pixels, the rects must have a width and fit 800
// pixels across, and each spot must take focus under the pointer.
std::vector<LayoutSpec> Layouts()
{
    const std::vector<std::string> digits = Numbered("%d", 0, 9);
    std::vector<std::string> meterImages = Join({"BASE"}, Numbered("BASE%d", 0, 3));
    // Each of R00..R10 and G00..G10 has 11 names. With BASE and BASE0..BASE3, that brings the list
    // to 27 names, and the underscored pairs on the next line bring it to 49.
    meterImages = Join(meterImages, Join(Numbered("R%02d", 0, 10), Numbered("G%02d", 0, 10)));
    meterImages = Join(meterImages, Join(Numbered("R%02d_", 0, 10), Numbered("G%02d_", 0, 10)));
    // There are 6 named rects plus F0..F9, 16 in all, and the save and load screens share the same
    // list.
    const std::vector<std::string> saveRects =
        Join({"SAMPLE", "CHAPTER", "EX", "Q0", "Q1", "Q2"}, Numbered("F%d", 0, 9));
    const std::vector<std::string> saveSpots = Join({"EXIT", "SIDE"}, Numbered("PAGE%d", 1, 9));
    std::vector<std::string> cgPageImages = {"BASE", "PROG", "MR11", "MR12", "MR21", "MR22", "MR31",
                                             "MR32", "MR33", "MR41", "MR51", "MR52"};
    cgPageImages = Join(cgPageImages, Numbered("COMP%d", 1, 5));
    // story is "100" to "112" (13 names), and collection is "001" to "020" (20 names). The music
    // room reads them as images, and its two sub-layouts read them as spots.
    const std::vector<std::string> story = Numbered("%03d", 100, 112), collection = Numbered("%03d", 1, 20);
    return {
        {"sys_if_main.mng", {"BASE"}, {"NAME", "TEXT", "WAIT", "SPOT"},
         {"QSAVE", "QLOAD", "SAVE", "LOAD", "LOG", "AUTO", "SKIP", "HIDE", "QUIT"}},
        {"sys_if_select.mng", Numbered("BASE%d", 1, 6), Numbered("TEXT%d", 1, 6), {}},
        {"sys_if_log.mng", {"BASE"}, Join(Join(Numbered("FACE%d", 0, 3), Numbered("TEXT%d", 0, 3)), {"BAR"}),
         {"UP", "DOWN"}},
        {"sys_if_log_face.mng", {"MI", "NO", "YO", "ETC"}, {}, {}},
        {"sys_if_save.mng", {"BASE", "CURSOR", "FRAME"}, saveRects, saveSpots},
        {"sys_if_load.mng", {"BASE", "CURSOR", "FRAME"}, saveRects, saveSpots},
        {"sys_if_save_num.mng", Join(digits, {"-"}), {}, {}},
        {"map/屋内.mng", {"BASE"}, Join(Numbered("P%d", 0, 3), Numbered("C%d", 0, 3)), {"SIDE", "QLOAD"}},
        {"map/屋外.mng", {"BASE"}, Join(Numbered("P%d", 0, 3), Numbered("C%d", 0, 3)), {"SIDE", "QLOAD"}},
        {"menu/title.mng", {"BASE"}, {}, {"1START", "2LOAD", "3EXTRA", "4QUIT"}},
        {"menu/extra.mng", {"BASE"}, {}, {"1CG", "2REPLAY", "3MUSIC", "4VIEW", "5BACK"}},
        {"menu/items.psd", {"BASE"}, {}, {"LAMP", "BOOK", "KEY"}},
        {"sys_if_meter.mng", Join(meterImages, Numbered("TYPE%d", 0, 2)), {}, {"PANEL"}},
        {"sys_if_meter2.mng", meterImages, {}, {"PANEL"}},
        {"sys_room_cg.mng", {"BASE", "METER", "METER1", "METER2", "FRAME"},
         Join(Join(Numbered("P%d", 1, 4), Numbered("G%d", 1, 4)), {"TOTAL"}),
         Join({"BACK", "REPLAY"}, Numbered("%d", 1, 5))},
        {"sys_room_cg_num.mng", digits, {}, {}},
        {"sys_room_cg_num2.mng", digits, {}, {}},
        {"sys_room_cg_main.mng", cgPageImages, Join({"COMP"}, Numbered("%02d", 0, 8)),
         Join(Join({"BACK"}, Numbered("P%d", 1, 3)), Numbered("%d", 1, 5))},
        {"sys_room_cg_main_num.mng", digits, {}, {}},
        {"sys_room_cg_main_num2.mng", digits, {}, {}},
        {"sys_room_replay_1.mng", {"BASE"}, {}, {"BACK", "CG", "SIDE1", "SIDE2", "1-scene_mi01", "2-scene_no01", "3-OP"}},
        {"sys_room_replay_2.mng", {"BASE"}, {}, {"BACK", "CG", "SIDE1", "SIDE2", "1-scene_mi01", "2-scene_no01", "3-OP"}},
        {"sys_room_view.mng", {"BASE"}, {},
         {"BACK", "YOSE", "MRMR", "MRYO", "MRPA", "MRKU", "C", "CP", "F", "FP", "P", "PP"}},
        {"sys_room_music.mng", Join(Join({"BASE", "blank"}, story), collection), {},
         {"BACK", "NEXT", "PREV", "FF", "REW", "PLAY", "STOP"}},
        {"sys_room_music_1.mng", {}, {}, story},
        {"sys_room_music_2.mng", {}, {}, collection},
        {"end_FG.mng", {"title", "story", "art", "music"}, {}, {}},
        {"end_FG2.mng", {"cast", "thanks", "fin"}, {}, {}},
    };
}

TEST(SampleGame, ConfigurationHasEverySectionTheGameReads)
{
    ASSERT_TRUE(MountedSample::loaded);
    // Each section is checked on its own, so one missing section does not hide the others.
    for (const char* section : {"System", "Info", "UserFlags", "FileFlags", "Const", "Actors", "PathMap"}) {
        cConfigData data;
        EXPECT_TRUE(cConfigLoader::Instance().GetSection(section, data)) << section;
    }
    cConfigData system, flags;
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("System", system));
    EXPECT_STREQ(system.GetString("ProductID", ""), "VESKSAMPLE");
    EXPECT_STREQ(system.GetString("StartupScript", ""), "title.txt") << "the title differs from the first start";
    ASSERT_TRUE(cConfigLoader::Instance().GetSection("UserFlags", flags));
    // The value must match exactly, so a declaration lost from the included file fails here rather
    // than in play.
    EXPECT_STREQ(flags.GetString("G0", ""), "クリア") << "the declarations come from the included file";
}

TEST(SampleGame, EveryLayoutFileHasTheFramesItsScreenReads)
{
    TestPointer pointer;
    for (const LayoutSpec& spec : Layouts()) {
        cMultiImage layout;
        // ASSERT ends the whole test at the first layout that will not load, since its frames
        // cannot be checked.
        ASSERT_TRUE(layout.Load(spec.file.c_str())) << spec.file;
        for (const std::string& name : spec.images) {
            EXPECT_NE(layout.GetImage(name.c_str()).GetPixels(), nullptr) << spec.file << " IMAGE " << name;
        }
        for (const std::string& name : spec.rects) {
            const cRect& rect = layout.GetRect(name.c_str());
            EXPECT_GT(rect.w, 0) << spec.file << " RECT " << name;
            // The right edge, x plus w, must not pass 800. A rect at x 700 with w 120 fails.
            EXPECT_LE(rect.x + rect.w, 800) << spec.file << " RECT " << name;
        }
        cSpotMap spots = layout.GetSpotMap();
        // Every spot is enabled before any is focused, so each named spot is checked whatever its
        // state in the file.
        spots.EnableAll();
        for (const std::string& name : spec.spots) {
            ASSERT_TRUE(spots.SetFocus(name.c_str())) << spec.file << " SPOT " << name;
            // The hovered name may be null, so "(none)" stands in for it in the comparison
            // message.
            const char* hovered = spots.GetHovered();
            EXPECT_STREQ(hovered ? hovered : "(none)", name.c_str()) << spec.file << ": the pointer on the spot finds it";
        }
    }
}

TEST(SampleGame, PicturesAndAnimationsDecode)
{
    for (const char* name : {"img/bg_logo.png", "img/bg_title.png", "img/bg_extra.png", "img/bg_hill_day.png",
                             "img/bg_room.bmp", "img/ch_miroha.psd", "img/ch_nowa.png", "img/ch_yosera.png",
                             "img/BG999a", "rule/circle.png", "rule/blinds.png", "rule/diagonal.png",
                             "sys_if_log_cur.png", "sys_if_save_new.png", "sample/blank.png", "end_sky.png",
                             "end_hill.png"}) {
        EXPECT_TRUE(IsImage(name)) << name;
    }
    const cImageList psd = LoadList("img/ch_miroha.psd");
    // LoadList returns no frames when decoding fails, so a broken file shows here as a count of 0
    // rather than a crash.
    EXPECT_EQ(psd.frames.size(), 3u) << "body, face and hair layers";
    const cImageList spark = LoadList("img/logo_spark.mng");
    // ASSERT guards the index 9 used below.
    ASSERT_EQ(spark.frames.size(), 10u);
    EXPECT_EQ(spark.fps, 12);
    EXPECT_TRUE(spark.loop) << "TERM asks for a loop";
    EXPECT_NE(spark.frames[0].GetX(), spark.frames[9].GetX()) << "DEFI places the frames";
    const cImageList star = LoadList("img/shooting_star.mng");
    ASSERT_EQ(star.frames.size(), 8u);
    // An fps of 0 means each frame's title carries its delay, and the second frame's title must
    // read 90.
    EXPECT_EQ(star.fps, 0) << "frames shown for the delays in their titles";
    EXPECT_STREQ(star.frames[1].GetTitle(), "90");
    for (const char* kind : {"wait", "skip", "auto"}) {
        EXPECT_FALSE(LoadList(std::string("sys_anime_") + kind + ".mng").frames.empty()) << kind;
    }
    EXPECT_FALSE(LoadList("sys_room_music_anime.mng").frames.empty());
    for (const char* character : {"ミロハ", "ノワ"}) {
        EXPECT_GT(LoadList(std::string("map/char/") + character + ".mng").frames.size(), 1u) << character;
    }
}

TEST(SampleGame, EverySoundTheGameNamesDecodes)
{
    std::vector<std::string> names;
    // The two-digit format turns 3 into sys_se03.ogg and 11 into sys_se11.ogg.
    for (int n : {3, 5, 6, 7, 11, 13, 14, 15}) {
        names.push_back(Format("sys_se%02d.ogg", n));
    }
    // The settings page's test sounds, by the names it plays them.
    for (const char* name : {"bgm/BGM101", "voice/YO_P01_0082", "se/SE_028", "env/ENV_044"}) {
        names.push_back(name);
    }
    // The 13 story tracks and 20 collection tracks match the names the music room lists.
    names = Join(names, Join(Numbered("bgm/BGM%03d", 100, 112), Numbered("bgm/BGM%03d", 1, 20)));
    for (const std::string& name : names) {
        // SoundFrames returns 0 for a missing file, a failed open, no channels or a failed read,
        // so any of these fails here.
        EXPECT_GT(SoundFrames(name), 0u) << name;
    }
    // Music loops by its tags: a looping loader never runs dry.
    std::string bytes = Load("bgm/BGM101");
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cSoundLoader loader;
    ASSERT_TRUE(loader.Open(stream));
    loader.SetLoop(true);
    // GetSize counts bytes, as SoundFrames halves it into 16-bit samples. A vector of GetSize
    // samples therefore holds twice the sound's bytes; for a 1000-byte sound, 1000 samples fill
    // 2000 bytes.
    std::vector<int16_t> twice(loader.GetSize());
    // A read of double the length can only succeed if the loader wraps back through its loop.
    EXPECT_TRUE(loader.Read(twice.data(), loader.GetSize() * 2)) << "twice its length, through the loop";
}

TEST(SampleGame, VoicesAreSpokenWhenTheSynthesizerIsInstalled)
{
    // Without the synthesizer, the voice files are silent and the loudness checks would fail, so
    // the test is skipped.
    if (sample::FindSpeaker().empty()) {
        GTEST_SKIP() << "espeak-ng is not installed; the voices are silent";
    }
    std::vector<int16_t> samples;
    // At 22050 frames a second, 11025 frames are half a second. The decoded samples are copied out
    // through the pointer.
    ASSERT_GT(SoundFrames("voice/MI_0001", &samples), 11025u) << "at least half a second";
    int loud = 0;
    for (int16_t s : samples) {
        // The comparison adds 1 for each sample beyond ±2000 across all channels, and 0 otherwise.
        loud += s > 2000 || s < -2000;
    }
    EXPECT_GT(loud, 1000) << "speech, not silence";
}

TEST(SampleGame, UpdatePackAndLooseFileWinOverTheSystemPack)
{
    // Packs name their entries with backslash separators.
    auto packName = [](std::string name) {
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    };
    std::string pack;
    cFilePack::cFileInfo info;
    // Find reports in pack the pack that answers for the entry, so the updated file must come from
    // update.dat, while an untouched picture still comes from system.dat.
    ASSERT_TRUE(cFilePack::Instance().Find(packName(sample::kUpdatedFile).c_str(), pack, info));
    EXPECT_NE(pack.find("update.dat"), std::string::npos) << pack;
    ASSERT_TRUE(cFilePack::Instance().Find("img\\bg_hill_day.png", pack, info));
    EXPECT_NE(pack.find("system.dat"), std::string::npos) << pack;

    // The loose file also has an entry in the system pack, and that entry's size is kept in info
    // for the last check.
    ASSERT_TRUE(cFilePack::Instance().Find(packName(sample::kLooseFile).c_str(), pack, info))
        << "the system pack holds it too";
    std::string loosePath;
    ASSERT_TRUE(platform::TranslatePath(JoinPath(ProgramPaths::Instance().GetDataFolder(), "img\\bg_logo.png"), loosePath));
    std::ifstream in(loosePath, std::ios::binary);
    const std::string loose(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(loose.empty());
    // Load must return the bytes of the file on disk, not the pack entry.
    EXPECT_EQ(Load(sample::kLooseFile), loose);
    // The sizes must differ, which shows that the pack entry and the loose file are different
    // pictures.
    EXPECT_NE(info.size, loose.size()) << "the pack's entry is another picture";
}

TEST(SampleGame, FixedNamedFilesBesideTheData)
{
    const std::string data = ProgramPaths::Instance().GetDataFolder();
    std::string path;
    ASSERT_TRUE(platform::TranslatePath(JoinPath(data, "op.mpg"), path));
    EXPECT_TRUE(std::ifstream(path).good()) << "the movie is loose in the data folder";
    // The help page sits one folder above the data folder, not inside it.
    ASSERT_TRUE(platform::TranslatePath(JoinPath(data, "..\\Help\\index.htm"), path));
    std::ifstream help(path);
    const std::string page(std::istreambuf_iterator<char>(help), {});
    EXPECT_NE(page.find("<html"), std::string::npos);
}

}  // namespace
