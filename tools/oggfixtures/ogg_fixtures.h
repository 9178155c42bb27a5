#pragma once
// Sound files for tests and benchmarks: tones of known frequencies, and Ogg Vorbis files of them
// made with the reference encoder, which shares no code with the engine's decoder.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ogg_fixtures {

// Interleaved 16-bit samples: a sine of freq Hz at amplitude peak, frames frames long, the same
// on every channel. phaseFrame numbers the first frame, so pieces join without a click.
std::vector<int16_t> Tone(double freq, uint32_t rate, uint32_t channels, uint32_t frames,
                          int16_t peak, uint32_t phaseFrame = 0);

// Three seconds of 44100 Hz stereo: 440 Hz, then 880 Hz, then 1320 Hz, one second each.
std::vector<int16_t> ThreeTones();

using Tags = std::vector<std::pair<std::string, std::string>>;

// A complete Ogg Vorbis file of the given PCM, at high quality, with the comment tags given.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate,
                               const Tags& tags = {});

// Rewrites the granule position of the file's last page (the total length a decoder reports)
// and the page's checksum.
void SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule);

}  // namespace ogg_fixtures
