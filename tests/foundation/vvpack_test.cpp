/*
 * Runs the built pack tool at VVPACK_PATH as a child process inside a TempFolder and checks its
 * create, list and cat commands. Source files are written under their engine names, as Shift-JIS
 * bytes with '\' separators, while the tool's arguments and the names it prints are UTF-8. A pack
 * is created, then entries are read back through a game folder, to show that data, names, lookup
 * in any case, pack priorities and the configuration stored in packs all come through as the
 * engine reads them.
 */
#include "foundation/path.h"
#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One run of the tool: its exit code, or -1 when it did not exit normally, and the whole of its
// standard output and error.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the pack tool with UTF-8 arguments; its standard output and error are captured whole.
Result RunTool(const TempFolder& folder, const std::vector<std::string>& args)
{
    // The shell gets each argument inside single quotes, so an argument holding a quote is
    // reported as a failure.
    std::string command = "'" VVPACK_PATH "'";
    for (const std::string& arg : args) {
        EXPECT_EQ(arg.find('\''), std::string::npos) << arg;
        command += " '" + arg + "'";
    }
    // Standard error goes to a file in the folder and is read once the tool has ended, while
    // standard output comes through the pipe in chunks until it closes.
    command += " 2>'" + folder.Utf8("stderr.txt") + "'";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.out.append(chunk, got);
    }
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = folder.ReadUtf8("stderr.txt");
    return result;
}

// Converts engine bytes to UTF-8 for the tool's arguments and its expected output, and a failed
// conversion fails the test.
std::string Utf8(const std::string& cp932)
{
    std::string out;
    EXPECT_TRUE(platform::Cp932ToUtf8(cp932, out)) << cp932;
    return out;
}

// Writes a file under the folder by its engine name (Shift-JIS, '\' separators).
void WriteEngine(const TempFolder& folder, const std::string& relative, const std::string& bytes)
{
    std::string path = folder.Engine(relative);
    std::string utf8;
    // The folder is made through its translated UTF-8 path before the engine writes the file into
    // it.
    ASSERT_TRUE(platform::TranslatePath(GetDirectoryPart(path), utf8));
    std::filesystem::create_directories(utf8);
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes.data(), bytes.size())) << relative;
}

// Gives bytes that depend only on size and seed, each byte taken from the high bits of the running
// seed, so a run can rebuild the same data.
std::string Pseudorandom(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return bytes;
}

TEST(VvPack, CreateThenCatGivesBackEveryFileByteForByte)
{
    TempFolder folder;
    // Names as engine bytes: 表 (0x95 0x5C) and ソ (0x83 0x5C) end in a backslash byte.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "plain text\r\n"},
        {"Mixed\\Case.BIN", Pseudorandom(70000, 1)},
        {"表示\\ソース.txt", "表示されるソース"},
        {"表示\\深い\\_under.bin", Pseudorandom(3, 2)},
        {"zero\\nul.bin", std::string("\0\0\x01", 3)},
    };
    for (const auto& [name, bytes] : files) {
        WriteEngine(folder, "src\\" + name, bytes);
    }
    std::filesystem::create_directories(folder.Utf8("game/data"));
    Result created = RunTool(folder, {"create", folder.Utf8("game/data/system.dat"), "--priority", "1",
                                      folder.Utf8("src")});
    ASSERT_EQ(created.status, 0) << created.err;

    for (const auto& [name, bytes] : files) {
        // The name becomes UTF-8 before '\' turns into '/', because in the engine bytes the trail
        // bytes noted above are '\' too and would be replaced.
        std::string logical = Utf8(name);
        std::replace(logical.begin(), logical.end(), '\\', '/');
        Result read = RunTool(folder, {"cat", folder.Utf8("game"), logical});
        ASSERT_EQ(read.status, 0) << logical << ": " << read.err;
        ASSERT_EQ(read.out.size(), bytes.size()) << logical;
        // The comparison goes byte by byte, so a failure names the first differing position
        // instead of printing 70000 bytes.
        for (size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(read.out[i], bytes[i]) << logical << " byte " << i;
        }
    }
    // A name in another case, and one led by '\', reach the same entries.
    EXPECT_EQ(RunTool(folder, {"cat", folder.Utf8("game"), "mixed/case.bin"}).out, files[1].second);
    EXPECT_EQ(RunTool(folder, {"cat", folder.Utf8("game"), "\\A.TXT"}).out, files[0].second);
}

TEST(VvPack, ListShowsNameOffsetSizeAndKeyOfEachEntryInIndexOrder)
{
    TempFolder folder;
    WriteEngine(folder, "src\\b.txt", "bbb");
    WriteEngine(folder, "src\\A.txt", "aaaaa");
    WriteEngine(folder, "src\\ソ\\c", "c");
    ASSERT_EQ(RunTool(folder, {"create", folder.Utf8("plain.dat"), "--plain", "--priority", "4", folder.Utf8("src")})
                  .status,
              0);
    // Header 20 bytes, then 10 + name length per entry: 15 + 15 + 14 (ソ is two bytes), so data
    // starts at 64.
    Result listed = RunTool(folder, {"list", folder.Utf8("plain.dat")});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Offsets follow from the sizes: A.txt at 64 for 5 bytes, b.txt at 69 for 3 bytes and the last
    // entry at 72, and with --plain every key column reads 0.
    EXPECT_EQ(listed.out, "A.txt\t64\t5\t0\nb.txt\t69\t3\t0\n" + Utf8("ソ\\c") + "\t72\t1\t0\n");

    ASSERT_EQ(RunTool(folder, {"create", folder.Utf8("keyed.dat"), "--priority", "4", folder.Utf8("src")}).status, 0);
    listed = RunTool(folder, {"list", folder.Utf8("keyed.dat")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    size_t lines = 0;
    // On each line the text after the last tab is the key, which in the keyed pack must not be 0.
    for (size_t at = 0; (at = listed.out.find('\n', at)) != std::string::npos; ++at, ++lines) {
        size_t tab = listed.out.rfind('\t', at);
        EXPECT_NE(listed.out.substr(tab + 1, at - tab - 1), "0") << "line " << lines;
    }
    EXPECT_EQ(lines, 3u);
}

TEST(VvPack, CatReadsAsStartUpDoesThroughTheConfigurationOfEveryPack)
{
    TempFolder folder;
    // The system pack's configuration includes a file that only a later pack holds.
    WriteEngine(folder, "sys\\system\\config.ini", "[include]\n/system/more.ini\n");
    WriteEngine(folder, "extra\\system\\more.ini", "[PathMap]\n*.snd = sound/\\1.ogg\n");
    WriteEngine(folder, "extra\\sound\\x.ogg", "from extra");
    WriteEngine(folder, "low\\sound\\x.ogg", "from low");
    std::filesystem::create_directories(folder.Utf8("game/data"));
    const char* packs[][3] = {{"system.dat", "0", "sys"}, {"extra.dat", "2", "extra"}, {"low.dat", "1", "low"}};
    for (const auto& pack : packs) {
        Result made = RunTool(folder, {"create", folder.Utf8("game/data/") + pack[0], "--priority", pack[1],
                                       folder.Utf8(pack[2])});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    // x.snd is reached only through the [PathMap] rule in more.ini, which the system pack's
    // configuration includes from extra.dat; two packs hold sound\x.ogg, and extra at priority 2
    // answers ahead of low at priority 1.
    Result read = RunTool(folder, {"cat", folder.Utf8("game"), "x.snd"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "from extra");

    // A missing name exits with 1, prints nothing on standard output and names itself in the error
    // text.
    Result missing = RunTool(folder, {"cat", folder.Utf8("game"), "none.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vvpack: cannot read none.txt\n");
}

TEST(VvPack, CreateRefusesNamesThatDifferOnlyInCaseAndLeavesNoPack)
{
    TempFolder folder;
    // Written by their UTF-8 names: the engine's own writes would reuse the first for the second.
    std::filesystem::create_directories(folder.Utf8("src"));
    folder.WriteUtf8("src/Same.txt", "1");
    folder.WriteUtf8("src/same.TXT", "2");
    Result made = RunTool(folder, {"create", folder.Utf8("out.dat"), "--priority", "0", folder.Utf8("src")});
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("differ only in case"), std::string::npos) << made.err;
    // The refused create leaves no out.dat behind.
    EXPECT_EQ(platform::GetPathKind(folder.Engine("out.dat")), platform::PathKind::Missing);
}

}  // namespace
