#pragma once
// A game that counts once and then waits far longer than any test runs, for the tests that end it
// while it waits, and what a quit writes in it.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"

#include <gtest/gtest.h>

#include <string>

// _start.txt counts, then waits.
inline const char* const kWaitingScript = "?$count = 1\n"      // 0
                                          ".wait 100000\n"     // 1
                                          "?$count = 2\n";     // 2

// The mark the input script touches once the program waits in its frame loop: the sign that it
// runs there.
inline std::string WaitThenMark(const GameFolder& folder)
{
    return "await poll 1\nawait poll 1\n0 touch " + folder.Path("waiting") + "\n";
}

// The read-text record a quit writes in a game that ran kWaitingScript up to its wait.
inline std::string WaitingGameRecord()
{
    return kReadSignature + state_bytes::Be32(1) + ReadEntry("_start.txt", {{0, 1}});
}

// What a quit writes in a game that ran kWaitingScript up to its wait.
inline void ExpectWhatAQuitWrites(const GameFolder& folder)
{
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), WaitingGameRecord());
}

// What the program says when its end's bound cuts the end short.
inline const std::string kEndCutShortLine =
    "VeskVosk: the end did not finish within 6 seconds of writing the player's files (the sound server, "
    "the display or the media framework did not answer); it is cut short\n";
