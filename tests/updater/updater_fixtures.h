#pragma once
#include "platform/files/version_block.h"

#include "stand_in_program.h"
#include "temp_folder.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

// The bytes of a stand-in main program: the small program of this machine the build makes for
// tests, its version block's "FileVersion" set to version (no block at all for null: the
// block's bytes are zeroed), then the marker, which tells copies of one version apart.
inline std::string ProgramBytes(const char* version, const std::string& marker)
{
    std::string bytes = StandInProgramBytes();
    size_t offset = 0;
    EXPECT_TRUE(platform::FindVersionBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), offset));
    std::array<uint8_t, platform::kVersionBlockSize> block{};
    if (version) {
        platform::VersionField fields[] = {{"FileVersion", version}, {"ProductName", "Vesk! Vosk!"}};
        EXPECT_TRUE(platform::BuildVersionBlock(fields, 2, platform::kVersionLanguage, platform::kVersionCodePage, block));
    }
    bytes.replace(offset, block.size(), reinterpret_cast<const char*>(block.data()), block.size());
    return bytes + marker + "\n";
}

// The new program "1.01" cut short just after its version block: the block reads, the program
// does not start.
inline std::string CutShortProgram()
{
    std::string bytes = ProgramBytes("1.01", "new program");
    size_t offset = 0;
    EXPECT_TRUE(platform::FindVersionBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), offset));
    bytes.resize(offset + platform::kVersionBlockSize);
    return bytes;
}

// Whether bytes are the program ProgramBytes makes of version and marker. A difference is told by
// sizes and the first byte that differs, not by printing whole programs.
inline ::testing::AssertionResult IsProgram(const std::string& bytes, const char* version, const std::string& marker)
{
    const std::string expected = ProgramBytes(version, marker);
    if (bytes == expected) {
        return ::testing::AssertionSuccess();
    }
    size_t same = 0;
    while (same < bytes.size() && same < expected.size() && bytes[same] == expected[same]) {
        ++same;
    }
    return ::testing::AssertionFailure() << "not the program " << (version ? version : "without version") << " \""
                                         << marker << "\": " << bytes.size() << " bytes against " << expected.size()
                                         << ", the first difference at byte " << same;
}

inline void WriteWithMode(const TempFolder& folder, const std::string& relative, const std::string& bytes, mode_t mode)
{
    std::filesystem::create_directories(std::filesystem::path(folder.Utf8(relative)).parent_path());
    folder.WriteUtf8(relative, bytes);
    chmod(folder.Utf8(relative).c_str(), mode);
}

inline mode_t ModeOf(const std::string& utf8Path)
{
    struct stat info {};
    stat(utf8Path.c_str(), &info);
    return info.st_mode & 07777;
}

// A game installed at <root>/<install>: its program (version "1.00", mode 0755) and, when asked,
// the data file; and the new files in <root>/<update>/data: program "1.01" (mode 0644) and data.
struct UpdateFixture {
    UpdateFixture(const TempFolder& root, const std::string& install, const std::string& update, bool dataInstalled)
        : root(root), install(install), update(update)
    {
        WriteWithMode(root, install + "/VeskVosk", ProgramBytes("1.00", "old program"), 0755);
        std::filesystem::create_directories(root.Utf8(install + "/data"));
        if (dataInstalled) {
            WriteWithMode(root, install + "/data/fixpak.dat", "old data", 0444);
        }
        WriteWithMode(root, update + "/data/VeskVosk", ProgramBytes("1.01", "new program"), 0644);
        WriteWithMode(root, update + "/data/fixpak.dat", "new data", 0644);
    }

    std::string InstalledProgram() const { return root.Utf8(install + "/VeskVosk"); }
    std::string InstalledData() const { return root.Utf8(install + "/data/fixpak.dat"); }
    std::string NewProgram() const { return root.Utf8(update + "/data/VeskVosk"); }
    std::string NewData() const { return root.Utf8(update + "/data/fixpak.dat"); }
    static std::string Read(const std::string& utf8Path)
    {
        std::ifstream in(utf8Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const TempFolder& root;
    std::string install;
    std::string update;
};
