/*
 * Generates test audio and wraps it in Ogg Vorbis. Tone and ThreeTones build interleaved 16-bit
 * PCM. EncodeOgg feeds it through libvorbis's VBR encoder and libogg's stream packer, emitting
 * header pages first, then audio pages, then a final flush. SetLastGranule patches the last page
 * of a finished file and recomputes its CRC, so the reported length can be set independently of
 * the audio.
 */
#include "tools/oggfixtures/ogg_fixtures.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace ogg_fixtures {

std::vector<int16_t> Tone(double freq, uint32_t rate, uint32_t channels, uint32_t frames,
                          int16_t peak, uint32_t phaseFrame)
{
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        // Time comes from phaseFrame + i, so a piece made with phaseFrame equal to the frames
        // already generated continues the same sine.
        const double t = double(phaseFrame + i) / rate;
        const auto v = static_cast<int16_t>(std::lround(peak * std::sin(2 * std::numbers::pi * freq * t)));
        for (uint32_t c = 0; c < channels; ++c) {
            pcm[size_t(i) * channels + c] = v;
        }
    }
    return pcm;
}

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate,
                               const Tags& tags)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.9 on libvorbis's -0.1..1 scale; a setup the encoder refuses ends the program.
    if (vorbis_encode_init_vbr(&info, long(channels), long(rate), 0.9f) != 0) {
        std::abort();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const auto& [key, value] : tags) {
        vorbis_comment_add_tag(&comment, key.c_str(), value.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three header packets out as complete pages, so the first audio packet
    // begins a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    const uint32_t frames = static_cast<uint32_t>(pcm.size() / channels);
    constexpr uint32_t kPiece = 4096;
    uint32_t done = 0;
    for (;;) {
        // Feeds at most 4096 frames per call; once all frames are in, n becomes 0.
        const uint32_t n = std::min(kPiece, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (uint32_t i = 0; i < n; ++i) {
                for (uint32_t c = 0; c < channels; ++c) {
                    // De-interleaves into one float buffer per channel, scaled so -32768 maps to
                    // -1.
                    buffer[c][i] = pcm[size_t(done + i) * channels + c] / 32768.0f;
                }
            }
        }
        // After the final zero-frame call the encoder releases its remaining blocks, which the
        // loop below still drains before breaking.
        vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                }
            }
        }
        if (n == 0) {
            break;
        }
    }
    // Emits the last partial page that pageout holds back.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule)
{
    size_t last = 0;
    // The last "OggS" capture pattern found is taken as the start of the final page.
    for (size_t i = 0; i + 4 <= ogg.size(); ++i) {
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) {
            last = i;
        }
    }
    // Page header: "OggS", version, flags, granule (8 bytes LE) at 6, serial, sequence,
    // checksum at 22, segment count at 26, the lacing values, then the body.
    uint8_t* header = &ogg[last];
    for (int b = 0; b < 8; ++b) {
        // The granule position is stored little-endian at offset 6.
        header[6 + b] = static_cast<uint8_t>(uint64_t(granule) >> (8 * b));
    }
    // The header is 27 fixed bytes plus one lacing byte per segment; the body is the sum of the
    // lacing values.
    const long headerBytes = 27 + header[26];
    long bodyBytes = 0;
    for (int s = 0; s < header[26]; ++s) {
        bodyBytes += header[27 + s];
    }
    ogg_page page{header, headerBytes, header + headerBytes, bodyBytes};
    // The checksum covers header and body, so it must be recomputed after the granule changes.
    ogg_page_checksum_set(&page);
}

std::vector<int16_t> ThreeTones()
{
    std::vector<int16_t> pcm;
    const double freqs[] = {440, 880, 1320};
    for (uint32_t s = 0; s < 3; ++s) {
        // Each second holds a whole number of cycles (440, 880 and 1320 in 44100 frames), so
        // restarting at phase 0 joins the pieces at a zero crossing.
        const std::vector<int16_t> part = Tone(freqs[s], 44100, 2, 44100, 12000);
        pcm.insert(pcm.end(), part.begin(), part.end());
    }
    return pcm;
}

}  // namespace ogg_fixtures
