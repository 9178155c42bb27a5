#pragma once
// The files the engine writes while its game is played: the global data, the read-text record, a
// save slot and the player's settings.
#include <string>
#include <vector>

namespace seeds {

struct PlayerFiles {
    std::string globalData;
    std::string readRecord;
    std::string slot;
    std::string settings;
};

// Runs the opening steps of every script of the game whose packs and configuration are loaded,
// with nobody at the keys, saves the game in the middle of the script named saveIn, and reads
// back what the engine wrote beside the program. False, with error set, when a file is missing.
bool PlayGame(const std::vector<std::string>& scripts, const std::string& saveIn, PlayerFiles& out,
              std::string& error);

}  // namespace seeds
