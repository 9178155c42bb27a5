#pragma once
// The kinds of line a script file holds, taken apart for the targets that read one kind.
#include <string>
#include <vector>

namespace seeds {

// The sound words, in the order the sound target's first byte chooses them.
enum class SoundWord { Bgm, Env, Se, Voice };

struct ScriptParts {
    std::vector<std::string> messages;     // bodies, their lines joined by '\n'
    std::vector<std::string> expressions;  // conditions and the values of assignments
    std::vector<std::pair<SoundWord, std::string>> sounds;  // with their arguments; voices by name
};

// Adds what the script text (Shift-JIS) holds to parts.
void ReadScriptParts(const std::string& text, ScriptParts& parts);

}  // namespace seeds
