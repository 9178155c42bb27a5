#pragma once
// The bundled sample game "星見の丘": its scripts and configuration come from the UTF-8 sources
// in sample/data, every picture, layout file, sound, voice and movie is made here. The result is
// written as a game folder by gamebuilder::Game::Write.
#include "tools/gamebuilder/game_builder.h"

#include <string>

namespace sample {

struct SampleOptions {
    std::string sources;  // the sample folder of the source tree (UTF-8 path)
    bool speak = true;    // voices by the speech synthesizer when it is installed; else silent
};

// The packs of the game: nearly everything in the system pack; the update pack, of higher
// priority, holds a newer title picture; a newer logo lies loose beside them.
extern const char kSystemPack[];
extern const char kUpdatePack[];
extern const char kUpdatedFile[];
extern const char kLooseFile[];

// The whole game. False with error set when a source cannot be read; notes says how the voices
// were made.
bool SampleGame(const SampleOptions& options, gamebuilder::Game& game, std::string& notes, std::string& error);

}  // namespace sample
