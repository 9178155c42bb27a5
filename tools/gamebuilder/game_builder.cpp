/*
 * Collects named file entries (pictures, layouts, animations, sounds, texts and whole source
 * folders) in call order, and writes them into a game folder. Loose files go under data, packs go
 * through cPackWriter, and test movies, a help page and an optional link to the program are added.
 * Entry names are logical '/'-separated names: Write turns them into '\' engine names, checks
 * them, and keeps only the last entry added for each pack and name, compared ignoring ASCII case.
 * Texts get CRLF line ends; source folders are read as UTF-8 and converted to Shift-JIS. The
 * config starts from defaults, can be merged from a source config.ini, and gets a ProductID when
 * it has none.
 */
#include "tools/gamebuilder/game_builder.h"

#include "foundation/path.h"
#include "foundation/sjis.h"
#include "foundation/str_util.h"
#include "platform/files/file_system.h"
#include "platform/text/codepage.h"
#include "tools/oggfixtures/ogg_fixtures.h"
#include "tools/packlib/pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

namespace gamebuilder {

namespace {

const char kConfigName[] = "system/config.ini";
const char kProgramLink[] = "VeskVosk";
const char kHelpName[] = "Help/index.htm";

// The extension after the last '.' of the file name, ASCII letters in lower case.
std::string Extension(std::string_view name)
{
    // A '/' after the last dot means the dot belongs to a folder name, so "a.b/c" has no
    // extension. "X.PNG" gives "png".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return extension;
}

// A CR is added only before an LF that lacks one, so text already in CRLF is unchanged. "a\nb\r\n"
// becomes "a\r\nb\r\n".
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

// The name with '\' separators, as packs and engine paths hold it. Logical names use '/' only,
// so a trail byte 0x5C of a double-byte character is never turned.
std::string EngineName(std::string_view name)
{
    std::string out(name);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

// Not empty, relative, no ".." and '/' as the only separator. A backslash is looked for by
// character: 0x5C is also the trail byte of many double-byte characters ("表" is 95 5C).
bool UsableName(std::string_view name)
{
    // After a lead byte, its trail byte is skipped, so a trail byte of 0x5C is not taken for a
    // backslash.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\') {
            return false;
        }
        i += IsSjisLead(uint8_t(name[i])) ? 1 : 0;
    }
    return !name.empty() && name.front() != '/' && IsSafeDataName(EngineName(name));
}

// "VV" and eight hex digits of the folder's path (FNV-1a).
std::string ProductIdFor(const std::string& folder)
{
    // The 32-bit FNV-1a offset basis and prime. The same folder path always gives the same id,
    // with eight upper-case hex digits padded with zeros.
    uint32_t hash = 2166136261u;
    for (unsigned char c : folder) {
        hash = (hash ^ c) * 16777619u;
    }
    char id[16];
    std::snprintf(id, sizeof id, "VV%08X", hash);
    return id;
}

// Pack file names and entry names both match ignoring ASCII case.
struct PlaceOrder {
    // Orders by pack name and then by entry name, both ignoring ASCII case. In Write's set,
    // "Data.pak" with "a.png" and "data.pak" with "A.PNG" are therefore one place.
    bool operator()(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) const
    {
        const str_cmpi less;
        return less(a.first, b.first) || (!less(b.first, a.first) && less(a.second, b.second));
    }
};

// Used only when the sources gave no Help/index.htm. The game name goes into both the title and
// the heading.
std::string HelpPage(const std::string& name)
{
    return WithCrLf("<!DOCTYPE html>\n<html>\n<head><meta charset=\"Shift_JIS\"><title>" + name +
                    "</title></head>\n<body>\n<h1>" + name +
                    "</h1>\n<p>クリックまたは Enter キーで文章を進めます。右クリックでメニューを開きます。</p>\n"
                    "</body>\n</html>\n");
}

// Shift-JIS of a UTF-8 text; false when the text is not UTF-8 or a character has no Shift-JIS
// code (the conversion would carry it escaped in the user-defined area, lead bytes F0 to F9).
bool ShiftJisText(const std::string& utf8, std::string& out)
{
    if (!platform::Utf8ToCp932(utf8, out)) {
        return false;
    }
    // Trail bytes are skipped, so only lead bytes are checked against F0 to F9; a trail byte may
    // legitimately lie in that range.
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t byte = uint8_t(out[i]);
        if (byte >= 0xF0 && byte <= 0xF9) {
            return false;
        }
        i += IsSjisLead(byte) ? 1 : 0;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error)
{
    // The folder is made only when it is missing.
    if (!DirectoryExists(GetDirectoryPart(path)) && !MakeFileDirectory(path)) {
        error = "cannot make the folder of " + path;
        return false;
    }
    if (!platform::WriteWholeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool LinkProgram(const std::filesystem::path& folder, std::string_view program, std::string& error)
{
    const std::filesystem::path link = folder / kProgramLink;
    std::error_code failed;
    // A link left by an earlier run is removed first. The error_code is then set again by
    // create_symlink, so a missing old link does not fail the call.
    std::filesystem::remove(link, failed);
    // The target is made absolute so the link does not depend on the directory the builder ran
    // from.
    std::filesystem::create_symlink(std::filesystem::absolute(std::filesystem::path(program)), link, failed);
    if (failed) {
        error = "cannot link " + link.string() + ": " + failed.message();
        return false;
    }
    return true;
}

}  // namespace

std::string EncodePcm(const Pcm& pcm)
{
    ogg_fixtures::Tags tags;
    // A negative loop point writes no tag, so -1 leaves the sound without that loop point.
    if (pcm.loopStart >= 0) {
        tags.push_back({"start", std::to_string(pcm.loopStart)});
    }
    if (pcm.loopEnd >= 0) {
        tags.push_back({"end", std::to_string(pcm.loopEnd)});
    }
    const std::vector<uint8_t> ogg = ogg_fixtures::EncodeOgg(pcm.samples, pcm.channels, pcm.rate, tags);
    return std::string(ogg.begin(), ogg.end());
}

std::string EncodeTone(const Tone& tone)
{
    // Computed in 64 bits before dividing, to keep ms × rate from overflowing. For example, 250 ms
    // at 44100 Hz gives 11025 frames.
    const uint32_t frames = uint32_t(int64_t(tone.ms) * tone.rate / 1000);
    return EncodePcm({ogg_fixtures::Tone(tone.frequency, tone.rate, tone.channels, frames, tone.peak), tone.channels,
                      tone.rate, tone.loopStart, tone.loopEnd});
}

Game::Game()
{
    // Defaults that a source system/config.ini merged by Sources can override.
    config.Set("System", "StartupScript", "_start.txt")
        .Set("System", "ScreenSizeW", "800")
        .Set("System", "ScreenSizeH", "600")
        .Set("Info", "Name", "ヴェスク試験ゲーム")
        .Set("Info", "Vendor", "VeskVosk")
        .Set("Info", "Version", "1.00")
        .Set("Info", "Release", "2024/04/01");
}

Entry& Game::File(std::string_view name, std::string bytes)
{
    // Entries of the same name are all kept here; Write decides which one is used. A new entry
    // belongs to no pack until In is called.
    return entries.emplace_back(Entry{std::string(name), std::move(bytes), {}});
}

Entry& Game::Text(std::string_view name, std::string_view text)
{
    return File(name, WithCrLf(text));
}

Entry& Game::Script(std::string_view name, std::string_view text)
{
    // Script names are placed under the "script/" folder.
    return Text("script/" + std::string(name), text);
}

Entry& Game::Image(std::string_view name, const fixtures::Picture& picture)
{
    // An empty picture throws before any encoding, whatever the extension.
    if (picture.Empty()) {
        throw std::invalid_argument("a picture without pixels: " + std::string(name));
    }
    const std::string extension = Extension(name);
    if (extension == "png") {
        return File(name, fixtures::EncodePng(picture.Png()));
    }
    if (extension == "bmp") {
        return File(name, fixtures::EncodeBmp(picture.Width(), picture.Height(), 24, picture.BmpRows()));
    }
    if (extension == "mng") {
        // An MNG from a single untitled frame at (0, 0), with the same two trailing arguments as
        // EncodeFrames.
        return File(name, EncodeFrames({{{}, 0, 0, picture}}, 1, -1));
    }
    if (extension == "psd") {
        fixtures::PictureLayer layer;
        layer.name = GetFileNamePart(EngineName(name));
        layer.picture = picture;
        // Goes through the layered overload, which checks the extension again.
        return Image(name, picture.Width(), picture.Height(), {layer});
    }
    throw std::invalid_argument("no picture format for " + std::string(name));
}

Entry& Game::Image(std::string_view name, const Layout& layout)
{
    const std::string extension = Extension(name);
    if (extension == "mng") {
        return File(name, layout.Mng());
    }
    if (extension == "psd") {
        // The PSD canvas covers every frame's right and bottom edge, and is at least 1 x 1. Frames
        // at (0, 0) sized 800 x 600 and at (100, 500) sized 160 x 120 give 800 x 620.
        int32_t width = 1;
        int32_t height = 1;
        for (const TitledPicture& frame : layout.Frames()) {
            width = std::max(width, frame.x + frame.picture.Width());
            height = std::max(height, frame.y + frame.picture.Height());
        }
        return File(name, layout.Psd(width, height));
    }
    throw std::invalid_argument("a layout file is MNG or PSD: " + std::string(name));
}

Entry& Game::Image(std::string_view name, const Animation& animation)
{
    if (Extension(name) != "mng") {
        throw std::invalid_argument("an animation is an MNG file: " + std::string(name));
    }
    return File(name, animation.Mng());
}

Entry& Game::Image(std::string_view name, int32_t width, int32_t height,
                   const std::vector<fixtures::PictureLayer>& layers)
{
    if (Extension(name) != "psd") {
        throw std::invalid_argument("layers make a PSD file: " + std::string(name));
    }
    return File(name, fixtures::EncodeLayeredPsd(width, height, layers));
}

Entry& Game::Sound(std::string_view name, const Tone& tone)
{
    return File(name, EncodeTone(tone));
}

Entry& Game::Sound(std::string_view name, const Pcm& pcm)
{
    // Throws unless the samples make whole frames: three samples in stereo, no channels, or no
    // samples all fail.
    if (pcm.channels == 0 || pcm.samples.empty() || pcm.samples.size() % pcm.channels != 0) {
        throw std::invalid_argument("a sound without whole frames: " + std::string(name));
    }
    return File(name, EncodePcm(pcm));
}

bool Game::Sources(std::string_view folder, std::string& error, std::string_view pack)
{
    std::error_code failed;
    const std::filesystem::path root(folder);
    std::vector<std::filesystem::path> files;
    // The error_code forms make a listing failure stop the loop and return false instead of
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(root, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed)) {
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    if (failed) {
        error = "cannot list " + root.string() + ": " + failed.message();
        return false;
    }
    // Sorting the paths fixes the order of entries regardless of directory listing order, and with
    // it which of two same-place entries wins.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot read " + file.string();
            return false;
        }
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::string name;
        // The relative path with '/' separators becomes the entry name, converted to Shift-JIS.
        if (!ShiftJisText(std::filesystem::relative(file, root).generic_string(), name)) {
            error = "a name Shift-JIS cannot hold: " + file.string();
            return false;
        }
        // The help page is kept aside for Write, not added as an entry.
        if (StrEqualNoCase(name, std::string(kHelpName))) {
            help = std::move(bytes);
            continue;
        }
        const std::string extension = Extension(name);
        // Only .txt and .ini files are converted and given CRLF; everything else is copied byte
        // for byte.
        if (extension != "txt" && extension != "ini") {
            File(name, std::move(bytes)).In(pack);
            continue;
        }
        std::string text;
        if (!ShiftJisText(bytes, text)) {
            error = "not UTF-8, or a character Shift-JIS lacks: " + file.string();
            return false;
        }
        // A source config is merged into the generated one and never becomes an entry of its own.
        if (StrEqualNoCase(name, std::string(kConfigName))) {
            config.Merge(text);
        } else {
            Text(name, text).In(pack);
        }
    }
    return true;
}

void Game::Movie(std::string_view name, const platform::TestMovie& movie)
{
    movies.push_back({std::string(name), movie});
}

void Game::Pack(std::string_view name, uint32_t priority, bool plain)
{
    // Pack names match ignoring case, so declaring a pack again updates its priority and plain
    // flag.
    for (PackSpec& pack : packs) {
        if (StrEqualNoCase(pack.name, std::string(name))) {
            pack.priority = priority;
            pack.plain = plain;
            return;
        }
    }
    packs.push_back({std::string(name), priority, plain});
}

bool Game::Write(std::string_view folder, std::string& error, std::string_view program) const
{
    const std::filesystem::path root = std::filesystem::absolute(std::filesystem::path(folder));
    std::string engineRoot;
    // The absolute folder must map to an engine path, which is then used for every file written.
    if (!platform::ToEnginePath(root.string(), engineRoot)) {
        error = "the folder has no usable name: " + root.string();
        return false;
    }
    const std::string data = JoinPath(engineRoot, "data");
    if (!DirectoryExists(data) && !MakeDirectories(data)) {
        error = "cannot make " + root.string() + "/data";
        return false;
    }

    ConfigText finalConfig = config;
    if (!finalConfig.Has("System", "ProductID")) {
        // Derived from the absolute folder path only when no ProductID was set.
        finalConfig.Set("System", "ProductID", ProductIdFor(root.string()));
    }
    // The config goes first, so any later entry at the same place, in the same pack and named
    // system/config.ini, wins over it in the backward walk.
    std::vector<Entry> all{Entry{kConfigName, finalConfig.Text(), configPack}};
    all.insert(all.end(), entries.begin(), entries.end());

    // The last entry of a name and place wins: walk backwards, keep the first met.
    std::set<std::pair<std::string, std::string>, PlaceOrder> placed;
    std::map<std::string, cPackWriter, str_cmpi> writers;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Entry& entry = *it;
        // Every entry's name is checked, including those later skipped as duplicates.
        if (!UsableName(entry.name)) {
            error = "unusable name \"" + entry.name + "\"";
            return false;
        }
        const std::string name = EngineName(entry.name);
        if (!placed.insert({entry.pack, name}).second) {
            continue;
        }
        // An entry without a pack is written as a loose file under data.
        if (entry.pack.empty()) {
            if (!WriteFile(JoinPath(data, name), entry.bytes, error)) {
                return false;
            }
            continue;
        }
        const auto spec = std::find_if(packs.begin(), packs.end(),
                                       [&](const PackSpec& p) { return StrEqualNoCase(p.name, entry.pack); });
        // A pack that was never declared with Pack gets priority 0 and keyed entries.
        const bool plain = spec != packs.end() && spec->plain;
        auto pack = writers.try_emplace(entry.pack, cPackWriter(spec != packs.end() ? spec->priority : 0)).first;
        // Plain packs store entries with key 0; the others get the key cPackWriter derives from
        // the entry's engine name.
        pack->second.AddData(name, std::vector<uint8_t>(entry.bytes.begin(), entry.bytes.end()),
                             plain ? 0 : cPackWriter::KeyFor(name));
    }
    for (const PackSpec& pack : packs) {
        // The writers map compares names ignoring case. Each declared pack must have received at
        // least one file.
        if (!writers.contains(pack.name)) {
            error = "the pack " + pack.name + " holds no file";
            return false;
        }
    }
    for (const auto& [name, writer] : writers) {
        // A pack name must be usable and contain no folder, because packs are written directly
        // under data.
        if (!UsableName(name) || name.find('/') != std::string::npos) {
            error = "unusable pack name \"" + name + "\"";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!writer.Build(bytes, error)) {
            error = name + ": " + error;
            return false;
        }
        if (!WriteFile(JoinPath(data, name), std::string(bytes.begin(), bytes.end()), error)) {
            return false;
        }
    }
    for (const MovieSpec& spec : movies) {
        std::string path;
        if (!UsableName(spec.name) || !platform::TranslatePath(JoinPath(data, EngineName(spec.name)), path)) {
            error = "unusable movie name \"" + spec.name + "\"";
            return false;
        }
        std::error_code ignored;
        // Failure here is ignored; WriteTestMovie reports any failure to write the movie.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        if (!platform::WriteTestMovie(spec.movie, path, error)) {
            error = spec.name + ": " + error;
            return false;
        }
    }
    // The help page is written at the engine root, not under data.
    if (!WriteFile(JoinPath(engineRoot, EngineName(kHelpName)),
                   help.empty() ? HelpPage(finalConfig.Get("Info", "Name")) : help, error)) {
        return false;
    }
    // The program link is made only when a program is given.
    return program.empty() || LinkProgram(root, program, error);
}

}  // namespace gamebuilder
