#pragma once
// The sample game's sounds, made at build time: music pieces from a small synthesizer, ambience
// and effects from shaped noise and tones, the system sounds, and the voices spoken by the
// espeak-ng speech synthesizer (silent voices of the same names when it is not installed).
#include "tools/gamebuilder/game_builder.h"

#include <string>
#include <vector>

namespace sample {

// A piece of music: a melody over a bass and chords, looping over its whole length. piece picks
// the key, tempo and tune; the same piece always sounds the same.
gamebuilder::Pcm Music(int piece, double seconds);
// The opening movie's sound: a soft chord, a twinkle for each few stars that come out, and a
// rising figure as the title appears; seconds long, no loop.
gamebuilder::Pcm Opening(double seconds);
// Wind or rain, looping.
gamebuilder::Pcm Ambience(bool rain, double seconds);
// The named effects: "knock", "step0" to "step2", "bell", "wind"; the system sound "sys" plus its number.
gamebuilder::Pcm Effect(const std::string& kind);

// The readings of the voices: each line "NAME<tab>kana text"; lines starting with "#" are comments.
struct VoiceLine {
    std::string name;
    std::string text;  // UTF-8
};
std::vector<VoiceLine> ParseVoiceLines(const std::string& utf8);

// Where the speech synthesizer is; "" when it is not installed.
std::string FindSpeaker();
// The line spoken by the synthesizer at speaker, with the pitch of its speaker (from the first
// two letters of the voice name); false with error set when the synthesizer fails.
bool Speak(const std::string& speaker, const VoiceLine& line, gamebuilder::Pcm& pcm, std::string& error);
// A quiet stand-in of about the length the line would take.
gamebuilder::Pcm SilentVoice(const VoiceLine& line);

}  // namespace sample
