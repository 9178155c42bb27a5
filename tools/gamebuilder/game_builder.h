#pragma once
// A game folder described in a few lines of code and written in one call: the program link
// "VeskVosk", data/ with the configuration, scripts, pictures, layout files, sounds, movies and
// packs, and Help/index.htm. Names are logical names relative to the data folder with '/'
// separators; names and texts are Shift-JIS bytes (what string literals become in our sources).
//
//     gamebuilder::Game game;
//     game.Script("_start.txt", "こんにちは。\n");
//     game.Image("img/bg.png", fixtures::Picture(800, 600).Gradient(top, bottom)).In("data.dat");
//     game.Write(folder, error, programPath);
//
// A description that cannot be encoded (a picture without pixels, an extension of no known
// format) throws std::invalid_argument where it is added; writing reports its failures.
#include "platform/media/test_movie.h"
#include "tools/gamebuilder/config_text.h"
#include "tools/gamebuilder/layout.h"
#include "tools/imagefixtures/picture.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace gamebuilder {

// One file of the game: loose in data/ unless put into a pack. Of several entries with one name
// (ASCII case ignored) in one place, the last one added is written, so a description can take
// a whole game and replace some of its files; a loose "system/config.ini" replaces the text made
// from the configuration.
struct Entry {
    std::string name;
    std::string bytes;
    std::string pack;  // file name of the pack in data/, "" for a loose file

    Entry& In(std::string_view packName)
    {
        pack = packName;
        return *this;
    }
};

// A sine tone as an Ogg Vorbis file, with the loop tags "start" and "end" (sample frames) when
// they are not negative.
struct Tone {
    double frequency = 440;
    int32_t ms = 500;
    uint32_t channels = 2;
    uint32_t rate = 44100;
    int16_t peak = 8000;
    int64_t loopStart = -1;
    int64_t loopEnd = -1;
};
std::string EncodeTone(const Tone& tone);

// Any interleaved 16-bit sound as an Ogg Vorbis file, with the loop tags "start" and "end"
// (sample frames) when they are not negative: music, voices, effects made by the caller.
struct Pcm {
    std::vector<int16_t> samples;
    uint32_t channels = 1;
    uint32_t rate = 22050;
    int64_t loopStart = -1;
    int64_t loopEnd = -1;
};
std::string EncodePcm(const Pcm& pcm);

class Game {
public:
    // "/system/config.ini" with [System] (start script, 800 x 600) and [Info]. Writing adds a
    // ProductID made from the folder's path unless one is set, so games written side by side
    // never take each other for a running copy.
    Game();

    ConfigText config;
    std::string configPack;  // the pack that holds the configuration, "" for a loose file
    std::string help;        // Help/index.htm; a page naming the game when empty

    Entry& File(std::string_view name, std::string bytes);
    // Line feeds become CR LF.
    Entry& Text(std::string_view name, std::string_view text);
    // "script/" + name, as Text.
    Entry& Script(std::string_view name, std::string_view text);
    // By the name's extension: ".png", ".bmp" (24-bit, alpha dropped), ".mng" (one frame),
    // ".psd" (one layer named after the file).
    Entry& Image(std::string_view name, const fixtures::Picture& picture);
    // ".mng" or ".psd" (layers over the frames' extent).
    Entry& Image(std::string_view name, const Layout& layout);
    Entry& Image(std::string_view name, const Animation& animation);
    // ".psd": the layers over a width x height canvas, bottom layer first.
    Entry& Image(std::string_view name, int32_t width, int32_t height,
                 const std::vector<fixtures::PictureLayer>& layers);
    Entry& Sound(std::string_view name, const Tone& tone);
    Entry& Sound(std::string_view name, const Pcm& pcm);
    // Every file under folder (a UTF-8 path), named by its path relative to it. Texts (".txt",
    // ".ini") are read as UTF-8 and stored as Shift-JIS with CR LF; "system/config.ini" is laid
    // over the configuration (ConfigText::Merge). "Help/index.htm" becomes the help page and
    // other files are taken, as they are. False, with error set, when a file cannot be read
    // or a text is not UTF-8 or holds a character Shift-JIS lacks. With a pack named, every
    // file but the help page and the configuration goes into it.
    bool Sources(std::string_view folder, std::string& error, std::string_view pack = {});
    // Always loose: the engine opens movies straight from the data folder. Needs the media
    // framework's encoders at writing time.
    void Movie(std::string_view name, const platform::TestMovie& movie);
    // Declares a pack; a pack named by an entry but never declared has priority 0 and is
    // scrambled. plain stores every entry unscrambled.
    void Pack(std::string_view name, uint32_t priority, bool plain = false);

    // Writes the game into folder (a UTF-8 path; made when missing). Files already there are
    // replaced, others left alone. When program is given (a UTF-8 path), folder/VeskVosk becomes
    // a symbolic link to it. False, with error set, when a name is unusable, a pack cannot be
    // built, or a file, folder, movie or link cannot be written.
    bool Write(std::string_view folder, std::string& error, std::string_view program = {}) const;

private:
    struct PackSpec {
        std::string name;
        uint32_t priority = 0;
        bool plain = false;
    };
    struct MovieSpec {
        std::string name;
        platform::TestMovie movie;
    };

    std::deque<Entry> entries;  // a deque, so the references handed out stay valid
    std::vector<PackSpec> packs;
    std::vector<MovieSpec> movies;
};

}  // namespace gamebuilder
