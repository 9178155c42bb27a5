#include "fuzz/seeds/script_lines.h"

#include "foundation/str_util.h"
#include "foundation/string_list.h"

namespace seeds {

namespace {

constexpr std::pair<const char*, SoundWord> kSoundWords[] = {
    {"bgm", SoundWord::Bgm}, {"env", SoundWord::Env}, {"se", SoundWord::Se}};

// Text lines gather into one message until a blank line, a comment, a command or an assignment.
class Reader {
public:
    explicit Reader(ScriptParts& parts) : parts(parts) {}

    void Line(const std::string& line)
    {
        switch (line.empty() ? '\0' : line[0]) {
        case '\0':
        case ';': EndMessage(); break;
        case '.':
            EndMessage();
            Command(line.substr(1));
            break;
        case '?': {
            EndMessage();
            const size_t equals = line.find('=');
            if (equals != std::string::npos) {
                parts.expressions.push_back(StrTrim(std::string_view(line).substr(equals + 1)));
            }
            break;
        }
        default: Text(line); break;
        }
    }

    void EndMessage()
    {
        if (!body.empty()) {
            parts.messages.push_back(body);
        }
        body.clear();
        open = false;
    }

private:
    // A first line "name:voice" names the speaker; the voice, when there is one, is a sound.
    void Text(const std::string& line)
    {
        const size_t colon = line.find(':');
        if (!open && colon != std::string::npos) {
            open = true;
            const std::string voice = StrTrim(std::string_view(line).substr(colon + 1));
            if (!voice.empty()) {
                parts.sounds.emplace_back(SoundWord::Voice, voice);
            }
            return;
        }
        open = true;
        // A choice's condition follows its text after a tab.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            parts.expressions.push_back(line.substr(tab + 1));
        }
        body += (body.empty() ? "" : "\n") + line;
    }

    void Command(std::string text)
    {
        const std::string word = StrSplit(text, " \t");
        if (StrEqualNoCase(word, "IF")) {
            parts.expressions.push_back(text);
        }
        for (const auto& [name, sound] : kSoundWords) {
            if (StrEqualNoCase(word.c_str(), name)) {
                parts.sounds.emplace_back(sound, text);
            }
        }
    }

    ScriptParts& parts;
    bool open = false;  // a message has begun
    std::string body;
};

}  // namespace

void ReadScriptParts(const std::string& text, ScriptParts& parts)
{
    // The lines as the interpreter reads them.
    cStringList lines;
    lines.Load(text.data(), text.size());
    Reader reader(parts);
    for (int i = 0; i < lines.GetCount(); ++i) {
        reader.Line(lines.GetLine(i));
    }
    reader.EndMessage();
}

}  // namespace seeds
