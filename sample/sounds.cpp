/*
 * Synthesises the sample's sounds at 22050 Hz mono into buffers of doubles, which ToPcm turns into
 * 16-bit PCM. Music, Opening, Ambience and Effect lay down notes with AddNote or shape Noise
 * output sample by sample. Each Noise starts from a fixed or piece-derived seed, so the same call
 * gives the same samples. Voices take another path: FindSpeaker finds espeak-ng on PATH, Speak
 * runs it into a temporary WAVE file, and ReadWave reads the samples back. SilentVoice gives a
 * zero-filled buffer of about the same length.
 */
#include "sample/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace sample {

using gamebuilder::Pcm;

namespace {

// Every synthesised buffer uses this rate, and seconds become samples by multiplying by it: 0.35 s
// gives 7717 samples.
constexpr uint32_t kRate = 22050;

// A deterministic noise source.
struct Noise {
    uint32_t state;
    double Next()
    {
        // A linear congruential step, wrapping modulo 2^32 through unsigned arithmetic.
        state = state * 1664525u + 1013904223u;
        // Reading the state as signed maps it into [-1, 1).
        return double(int32_t(state)) / 2147483648.0;
    }
};

// Equal temperament around 440 Hz: -9 gives about 261.6 Hz and 12 gives 880 Hz.
double NoteFrequency(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A soft plucked tone: a few harmonics under a fast attack and an exponential decay.
void AddNote(std::vector<double>& mix, double start, double length, double frequency, double level, double brightness)
{
    // Samples that would fall past the buffer's end are dropped by the loop condition, so a note
    // running past the end is cut short.
    const size_t first = size_t(start * kRate);
    const size_t count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / kRate;
        // A 10 ms linear attack, then a decay that reaches e^-3 (about 5%) at the end of the note,
        // whatever its length.
        const double envelope = std::min(t / 0.01, 1.0) * std::exp(-t * 3.0 / length);
        const double phase = 2 * std::numbers::pi * frequency * t;
        // The second and third harmonics come in at half and a quarter of brightness.
        const double tone = std::sin(phase) + brightness * 0.5 * std::sin(2 * phase) + brightness * 0.25 * std::sin(3 * phase);
        // Notes add up where they overlap; ToPcm clamps the sum.
        mix[first + i] += level * envelope * tone;
    }
}

Pcm ToPcm(const std::vector<double>& mix, double gain, bool loop)
{
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    pcm.samples.reserve(mix.size());
    for (double v : mix) {
        // Values beyond ±1 clip; the scale of 32000 stays inside the int16 range.
        pcm.samples.push_back(int16_t(std::clamp(v * gain, -1.0, 1.0) * 32000));
    }
    if (loop) {
        pcm.loopStart = 0;
        // The loop spans the whole buffer.
        pcm.loopEnd = int64_t(mix.size());
    }
    return pcm;
}

// Rises and falls of a bell-like chime, for system sounds: a list of semitones played quickly.
Pcm Chime(const std::vector<int>& notes, double step, double level)
{
    // The buffer leaves room for the last note's 0.35 s tail. For example, sys3 has two notes at a
    // 0.06 s step, giving 0.47 s, which is 10363 samples.
    std::vector<double> mix(size_t((step * double(notes.size()) + 0.35) * kRate));
    for (size_t i = 0; i < notes.size(); ++i) {
        AddNote(mix, double(i) * step, 0.35, NoteFrequency(notes[i]), level, 0.6);
    }
    return ToPcm(mix, 1.0, false);
}

int16_t ReadLe16(const std::string& bytes, size_t at)
{
    // Going through uint8_t keeps a negative char from sign-extending into the high byte.
    return int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8);
}

uint32_t ReadLe32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The samples of a 16-bit PCM RIFF WAVE file; false when it is anything else.
bool ReadWave(const std::string& bytes, Pcm& pcm)
{
    // The 12-byte RIFF header must be present before any chunk is read.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return false;
    }
    bool haveFormat = false;
    // Chunks follow from byte 12, each an 8-byte id and size header and then its body; the walk
    // stops once a whole header no longer fits.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint64_t size = ReadLe32(bytes, at + 4);
        const size_t body = at + 8;
        // Only the data chunk may claim more bytes than the file holds.
        if (body + size > bytes.size() && id != "data") {
            return false;
        }
        if (id == "fmt " && size >= 16) {
            // In the fmt body, offset 0 holds the format tag (1 is integer PCM), 2 the channels, 4
            // the rate and 14 the bits per sample. Anything other than 16-bit PCM is refused.
            if (ReadLe16(bytes, body) != 1 || ReadLe16(bytes, body + 14) != 16) {
                return false;
            }
            pcm.channels = uint16_t(ReadLe16(bytes, body + 2));
            pcm.rate = ReadLe32(bytes, body + 4);
            // A channel count of zero leaves haveFormat false, so the frame division below never
            // divides by zero. A data chunk met before fmt is skipped like any other chunk.
            haveFormat = pcm.channels > 0;
        } else if (id == "data" && haveFormat) {
            // espeak-ng writing to a file leaves the data size as written; trust what is there.
            const size_t end = std::min<uint64_t>(bytes.size(), body + size);
            // A partial frame at the end is dropped: 1001 bytes of stereo give 250 frames, which
            // is 500 samples.
            const size_t frames = (end - body) / 2 / pcm.channels;
            pcm.samples.resize(frames * pcm.channels);
            for (size_t i = 0; i < pcm.samples.size(); ++i) {
                pcm.samples[i] = ReadLe16(bytes, body + i * 2);
            }
            return !pcm.samples.empty();
        }
        // A chunk of odd size is followed by a pad byte.
        at = body + size + (size & 1);
    }
    return false;
}

// espeak-ng's pitch (0 to 99) for each speaker, by the first two letters of the voice name.
const char* PitchOf(const std::string& voice)
{
    // Any key not listed, "ETC" included, gets pitch 30.
    const std::string key = voice.substr(0, 2);
    return key == "MI" ? "62" : key == "NO" ? "48" : key == "YO" ? "75" : "30";
}

}  // namespace

Pcm Music(int piece, double seconds)
{
    // Major and minor pentatonic steps; the piece chooses key, scale, tempo and contour.
    static const int major[5] = {0, 2, 4, 7, 9};
    static const int minor[5] = {0, 3, 5, 7, 10};
    // Pieces 2, 5, 8 and so on use the minor scale.
    const int* scale = piece % 3 == 2 ? minor : major;
    // Piece 1 gives key -7 at 89 beats a minute, a beat of about 0.674 s. Piece 2 is minor in key
    // -2 at 106 beats a minute. Tempos range from 72 to 131.
    const int key = -12 + (piece * 5) % 12;
    const double beat = 60.0 / (72 + (piece * 17) % 60);
    std::vector<double> mix(size_t(seconds * kRate));
    // The seed comes from the piece, so each piece has its own melody and rests.
    Noise noise{uint32_t(piece) * 2654435761u + 1};
    const int chordRoots[4] = {0, 5, 3, 4};
    // The degree counts scale steps across octaves: degree / 5 is the octave and degree % 5 the
    // step. Degree 7 is the third step, one octave up.
    int degree = 7;
    // A beat starts only while at least half a beat remains.
    for (int b = 0; b * beat < seconds - beat / 2; ++b) {
        const double t = b * beat;
        const int bar = b / 4;
        // Chord roots cycle 0, 5, 3, 4 bar by bar, shifted by the piece.
        const int root = chordRoots[(bar + piece) % 4];
        if (b % 4 == 0) {
            // Bass note and a soft chord at the start of each bar.
            AddNote(mix, t, beat * 4, NoteFrequency(key - 12 + scale[root % 5]), 0.28, 0.2);
            for (int c = 0; c < 3; ++c) {
                // The chord stacks every other scale step from the root, moving up an octave past
                // the fifth step. Root 3 gives scale[3], scale[0]+12 and scale[2]+12.
                AddNote(mix, t, beat * 4, NoteFrequency(key + scale[(root + c * 2) % 5] + (root + c * 2) / 5 * 12), 0.07,
                        0.1);
            }
        }
        // The melody walks the scale by small steps and rests now and then.
        if (noise.Next() > -0.6) {
            // Each step moves -2 to 2 degrees, and the clamp keeps the melody between degrees 3
            // and 12.
            degree = std::clamp(degree + int(std::lround(noise.Next() * 2)), 3, 12);
            // The +12 and -12 cancel, so degree 7 gives key + scale[2] + 12.
            const int semitone = key + 12 + scale[degree % 5] + (degree / 5) * 12 - 12;
            // About 35% of melody notes last two beats.
            const double length = noise.Next() > 0.3 ? beat * 2 : beat;
            AddNote(mix, t, length, NoteFrequency(semitone), 0.22, 0.5);
        }
    }
    // Fade the last beat into the first so the loop has no click.
    const size_t fade = std::min(mix.size() / 4, size_t(0.05 * kRate));
    for (size_t i = 0; i < fade; ++i) {
        const double w = double(i) / double(fade);
        mix[mix.size() - 1 - i] *= w;
        mix[i] *= w;
    }
    return ToPcm(mix, 0.9, true);
}

Pcm Opening(double seconds)
{
    std::vector<double> mix(size_t(seconds * kRate));
    // Four low notes sound quietly for the whole length.
    for (int note : {-21, -14, -9, -5}) {
        AddNote(mix, 0, seconds, NoteFrequency(note), 0.07, 0.1);
    }
    // High pentatonic notes as the stars come out over the first two seconds.
    static const int twinkles[] = {15, 22, 19, 27, 24, 31, 20, 29};
    // Eight twinkles start 0.22 s apart from 0.1 s; the last begins at 1.64 s.
    for (size_t i = 0; i < std::size(twinkles); ++i) {
        AddNote(mix, 0.1 + double(i) * 0.22, 0.6, NoteFrequency(twinkles[i]), 0.05, 0.7);
    }
    static const int rising[] = {3, 7, 10, 15};
    for (size_t i = 0; i < std::size(rising); ++i) {
        // The rising notes start 0.12 s apart from 1.8 s and are cut at the buffer's end.
        AddNote(mix, 1.8 + double(i) * 0.12, seconds - 1.8, NoteFrequency(rising[i]), 0.1, 0.4);
    }
    // The last quarter second fades out.
    const size_t fade = std::min(mix.size(), size_t(0.25 * kRate));
    for (size_t i = 0; i < fade; ++i) {
        mix[mix.size() - 1 - i] *= double(i) / double(fade);
    }
    return ToPcm(mix, 0.9, false);
}

Pcm Ambience(bool rain, double seconds)
{
    std::vector<double> mix(size_t(seconds * kRate));
    // The seeds are fixed, so rain and wind differ from each other but repeat from call to call.
    Noise noise{rain ? 99u : 7u};
    double low = 0, band = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / kRate;
        const double white = noise.Next();
        if (rain) {
            // Hiss with scattered drops.
            low += (white - low) * 0.5;
            double drop = 0;
            // The chance is 0.00035 per sample, about 7.7 drops a second.
            if (noise.Next() > 0.9993) {
                drop = 0.8;
            }
            // Each drop rings out, losing 3% a sample, as the amplitude of an 1800 Hz sine.
            band = band * 0.97 + drop;
            mix[i] = 0.25 * low + 0.3 * band * std::sin(t * 2 * std::numbers::pi * 1800);
        } else {
            // A slow swell of low-passed noise.
            low += (white - low) * (0.02 + 0.015 * std::sin(t * 0.9));
            // The amplitude swells between 0.4 and 1.2.
            mix[i] = low * (0.8 + 0.4 * std::sin(t * 0.7));
        }
    }
    // 2205 samples ramp at each end; the size check guards buffers shorter than that.
    const size_t fade = size_t(0.1 * kRate);
    for (size_t i = 0; i < fade && i < mix.size(); ++i) {
        const double w = double(i) / double(fade);
        mix[i] *= w;
        mix[mix.size() - 1 - i] *= w;
    }
    // The wind gets more gain than the rain.
    return ToPcm(mix, rain ? 1.2 : 2.5, true);
}

Pcm Effect(const std::string& kind)
{
    if (kind == "knock") {
        std::vector<double> mix(size_t(0.7 * kRate));
        Noise noise{3};
        for (int k = 0; k < 3; ++k) {
            // Knocks start at 0.05, 0.25 and 0.45 s. Each lasts 0.08 s (1764 samples), so the last
            // ends at 0.53 s, inside the 0.7 s buffer.
            const size_t start = size_t((0.05 + k * 0.2) * kRate);
            for (size_t i = 0; i < size_t(0.08 * kRate); ++i) {
                const double t = double(i) / kRate;
                // A 160 Hz thud plus noise, dying away as e^-60t.
                mix[start + i] += std::exp(-t * 60) * (0.6 * std::sin(t * 2 * std::numbers::pi * 160) + 0.3 * noise.Next());
            }
        }
        return ToPcm(mix, 1.0, false);
    }
    if (kind.rfind("step", 0) == 0) {
        // The last character is read as a digit, so "step2" gives 2. It sets both the seed and the
        // filter coefficient, from 0.2 for step0 up to 0.4 for step2, which is brighter.
        const int n = kind.back() - '0';
        std::vector<double> mix(size_t(0.25 * kRate));
        Noise noise{uint32_t(11 + n)};
        double low = 0;
        for (size_t i = 0; i < mix.size(); ++i) {
            const double t = double(i) / kRate;
            low += (noise.Next() - low) * (0.2 + n * 0.1);
            mix[i] = std::exp(-t * 30) * low;
        }
        return ToPcm(mix, 2.0, false);
    }
    if (kind == "bell") {
        return Chime({3, 10, 15}, 0.12, 0.3);
    }
    if (kind == "wind") {
        return Ambience(false, 2.0);
    }
    if (kind.rfind("sys", 0) == 0) {
        // The number after "sys": "sys13" gives 13. Numbers not listed fall through to the throw
        // below.
        const int n = std::atoi(kind.c_str() + 3);
        switch (n) {
        case 3: return Chime({7, 14}, 0.06, 0.3);      // a choice taken
        case 5: return Chime({12, 12}, 0.05, 0.25);    // skip or auto switched
        case 6: return Chime({5, 9}, 0.05, 0.25);      // the window shown again
        case 7: return Chime({9, 5}, 0.05, 0.25);      // the window hidden
        case 11: return Chime({0, 4, 7, 12}, 0.07, 0.3);   // a game loaded
        case 13: return Chime({12, 7, 4, 0}, 0.07, 0.3);   // a game saved
        case 14: return Chime({10}, 0.05, 0.25);           // a screen opened or left
        case 15: return Chime({4, 7, 11, 16}, 0.06, 0.3);  // the meter shown
        default: break;
        }
    }
    throw std::invalid_argument("no effect " + kind);
}

std::vector<VoiceLine> ParseVoiceLines(const std::string& utf8)
{
    std::vector<VoiceLine> lines;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = utf8.find('\n', at);
        // A last line with no newline is taken whole.
        end = end == std::string::npos ? utf8.size() : end;
        std::string line = utf8.substr(at, end - at);
        at = end + 1;
        // A trailing carriage return is dropped, so files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
            continue;
        }
        // The name is everything before the first tab; the text keeps any later tabs.
        lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

std::string FindSpeaker()
{
    const char* path = std::getenv("PATH");
    // With PATH unset, only /usr/bin is searched.
    std::string folders = path ? path : "/usr/bin";
    size_t at = 0;
    // The <= lets a trailing empty entry be tried. An empty entry gives the bare "espeak-ng",
    // which access resolves against the current directory.
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        end = end == std::string::npos ? folders.size() : end;
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, end - at)) / "espeak-ng";
        // X_OK requires the file to exist and be executable.
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        at = end + 1;
    }
    return {};
}

bool Speak(const std::string& speaker, const VoiceLine& line, Pcm& pcm, std::string& error)
{
    char pattern[] = "/tmp/vvsample-voice-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file, reserving the name. Its descriptor is
    // closed because espeak-ng writes the file by name.
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        error = "cannot make a temporary file";
        return false;
    }
    close(fd);
    const std::string wave = pattern;
    // The text goes as one argument, never through a shell.
    const char* argv[] = {speaker.c_str(), "-v", "ja", "-s", "150", "-p", PitchOf(line.name), "-w",
                          wave.c_str(), line.text.c_str(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // execv does not search PATH, so speaker must be a path such as FindSpeaker returns.
        execv(speaker.c_str(), const_cast<char* const*>(argv));
        // _exit skips the atexit handlers and stdio flushes of state copied from the parent.
        _exit(127);
    }
    int status = 0;
    // Success needs the fork, the wait, a normal exit and status 0. A death by signal or a nonzero
    // status counts as failure.
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The file is read and then removed even when the run failed, so no temporary file is left
    // behind.
    std::ifstream in(wave, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(wave);
    if (!ran || !ReadWave(bytes, pcm)) {
        error = "espeak-ng could not speak " + line.name;
        return false;
    }
    return true;
}

Pcm SilentVoice(const VoiceLine& line)
{
    // About eight kana a second; a UTF-8 kana is three bytes.
    const double seconds = std::max(0.5, double(line.text.size()) / 3 / 8);
    Pcm pcm;
    pcm.rate = kRate;
    pcm.samples.assign(size_t(seconds * kRate), 0);
    return pcm;
}

}  // namespace sample
