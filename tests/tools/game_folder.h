#pragma once
// Game folders the builder writes inside the test program's data folder, so the engine's own
// loader, packs and readers reach them; and reading their files back.
#include "foundation/buf.h"
#include "foundation/test_game.h"
#include "foundation/whole_file.h"
#include "platform/files/file_system.h"
#include "tools/gamebuilder/game_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// One game folder of its own inside the test game's folder: its data-relative name and UTF-8 path.
struct Folder {
    explicit Folder(const std::string& name) : relative(TestGame::Get().Name(name))
    {
        EXPECT_TRUE(platform::TranslatePath(TestGame::Get().Data(name), utf8));
    }
    // A logical name reaching the game's data file literally.
    std::string Literal(const std::string& name) const { return "/" + relative + "/data/" + name; }
    std::string relative;
    std::string utf8;
};

inline std::string ReadBytes(const std::string& utf8Path)
{
    std::ifstream in(utf8Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes the engine's loader gives for a logical name.
inline std::string Load(const std::string& logicalName)
{
    cBuf buf;
    if (!LoadWholeFile(buf, logicalName.c_str())) {
        return "(unreadable)";
    }
    return std::string(static_cast<const char*>(buf.GetData()), buf.GetSize());
}

inline void WriteGame(const gamebuilder::Game& game, const Folder& folder, const std::string& program = {})
{
    std::string error;
    ASSERT_TRUE(game.Write(folder.utf8, error, program)) << error;
}
