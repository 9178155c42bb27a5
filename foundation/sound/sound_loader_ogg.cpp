/*
 * Decodes Ogg Vorbis into 16-bit signed little-endian PCM with vorbisfile, which reads the
 * decoder's own copy of the file through callbacks over the data stream. Open copies the bytes,
 * opens vorbisfile, checks the header and decoded size and reads the loop tags; Close frees it
 * all, and runs on each failed step of Open, on reopening and in the destructor. Read fills whole
 * frames, stopping at the loop end and going back to the loop start at most once per call.
 */
#include "foundation/sound/sound_loader_ogg.h"

#include "foundation/str_to_int.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

// The callbacks work on the decoder's data stream, passed as the data source.

size_t OggReadCallback(void* destination, size_t elementSize, size_t count, void* source)
{
    // An empty stream, which is how Close leaves data, reads nothing.
    auto& stream = *static_cast<cStream*>(source);
    if (stream.GetSize() == 0 || elementSize == 0) {
        return 0;
    }
    // 64-bit product, capped to what the stream still holds before it can wrap.
    const uint64_t wanted = count > UINT32_MAX / elementSize ? UINT32_MAX : uint64_t(elementSize) * count;
    const auto bytes = static_cast<uint32_t>(std::min<uint64_t>(wanted, stream.GetRemaining()));
    if (bytes == 0 || !stream.Read(destination, bytes)) {
        return 0;
    }
    // Counts whole elements: with element size 1, 300 bytes left and a request for 4096, this
    // returns 300.
    return bytes / elementSize;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto& stream = *static_cast<cStream*>(source);
    uint8_t origin = 0;
    switch (whence) {
    case SEEK_SET:
        origin = cStream::kSeekStart;
        break;
    case SEEK_CUR:
        origin = cStream::kSeekCurrent;
        break;
    case SEEK_END:
        origin = cStream::kSeekEnd;
        break;
    default:
        // Any other origin is refused, and vorbisfile sees a failed seek.
        return -1;
    }
    // The whole offset is checked against the stream: one beyond 32 bits is refused, never
    // wrapped onto a wrong position.
    return stream.Seek(origin, offset) ? 0 : -1;
}

int OggCloseCallback(void* source)
{
    *static_cast<cStream*>(source) = cStream();
    return 0;
}

long OggTellCallback(void* source)
{
    const auto& stream = *static_cast<cStream*>(source);
    return static_cast<long>(stream.GetSize() - stream.GetRemaining());
}

const ov_callbacks kCallbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};

// Takes the tag's first value through StrToInt; an absent or non-numeric tag gives 0.
int32_t TagValue(vorbis_comment* comment, const char* tag)
{
    const char* value = vorbis_comment_query(comment, const_cast<char*>(tag), 0);
    return value ? StrToInt(value) : 0;
}

}  // namespace

cSoundLoaderOGG::cSoundLoaderOGG() = default;

cSoundLoaderOGG::~cSoundLoaderOGG()
{
    Close();
}

bool cSoundLoaderOGG::Open(cStream& source)
{
    // Closing first drops any earlier file, so one decoder can be opened again.
    Close();
    const uint32_t n = source.GetSize();
    if (!file.Allocate(n) || !source.Read(file.GetData(), n)) {
        Close();
        return false;
    }
    data = cStream(file.GetData(), n);
    vorbis = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(&data, vorbis.get(), nullptr, 0, kCallbacks) < 0) {
        vorbis.reset();  // a failed open has cleared the state itself
        Close();
        return false;
    }
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    // The upper bound keeps the rate exact in the int32 field, since info->rate is a long.
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > INT32_MAX) {
        Close();
        return false;
    }
    // A negative total, which vorbisfile reports on error, counts as no frames.
    const ogg_int64_t frames = std::max<ogg_int64_t>(ov_pcm_total(vorbis.get(), -1), 0);
    const uint64_t frameBytes = uint64_t(info->channels) * 2;
    // Example: stereo has 4-byte frames, so at most 536870911 frames open.
    if (uint64_t(frames) > kMaxDecodedBytes / frameBytes) {
        Close();
        return false;
    }
    channels = info->channels;
    rate = static_cast<int32_t>(info->rate);
    size = static_cast<uint32_t>(uint64_t(frames) * frameBytes);
    // Absent tags leave both at 0, so no loop end clips the reads.
    if (vorbis_comment* comment = ov_comment(vorbis.get(), -1)) {
        loopStart = TagValue(comment, "start");
        loopEnd = TagValue(comment, "end");
    }
    return true;
}

void cSoundLoaderOGG::Close()
{
    if (vorbis) {
        ov_clear(vorbis.get());
        vorbis.reset();
    }
    data = cStream();
    file.Free();
    bitstream = 0;
    loopStart = 0;
    loopEnd = 0;
    // The loop flag is cleared here, so SetLoop has to follow Open.
    loop = false;
    size = 0;
    channels = 0;
    rate = 0;
}

bool cSoundLoaderOGG::Read(void* buffer, uint32_t bytes)
{
    if (!buffer || bytes == 0) {
        return false;
    }
    // Zeroing first leaves anything not decoded silent on every early return.
    std::memset(buffer, 0, bytes);
    if (!vorbis || data.GetSize() == 0) {
        return false;
    }
    auto* out = static_cast<char*>(buffer);
    const uint64_t frameBytes = uint64_t(channels) * 2;
    bool looped = false;
    int bad = 0;
    uint32_t filled = 0;
    while (bytes > 0) {
        // Whole frames only: vorbisfile refuses a request shorter than one frame, and a tail
        // too short for a frame stays silent.
        uint64_t limit = bytes / frameBytes * frameBytes;
        if (limit == 0) {
            break;
        }
        // Example: stereo at frame 1000 with a loop end of 1200 reads at most 800 bytes. At the
        // loop end itself the limit is 0, which reads as the end of data. Past the loop end
        // nothing clips.
        if (loopEnd != 0) {
            const ogg_int64_t position = ov_pcm_tell(vorbis.get());
            if (position < loopEnd) {
                limit = std::min<uint64_t>(limit, uint64_t(loopEnd - position) * frameBytes);
            } else if (position == loopEnd) {
                limit = 0;
            }
        }
        long r = 0;
        if (limit != 0) {
            // Arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
            r = ov_read(vorbis.get(), out + filled, static_cast<int>(std::min<uint64_t>(limit, INT32_MAX)),
                        0, 2, 1, &bitstream);
        }
        if (r < 0) {
            // A hole or a damaged page: vorbisfile has moved past it.
            if (++bad >= kMaxBadReads) {
                return false;
            }
            continue;
        }
        bad = 0;
        if (r == 0) {
            // A second end in one call gives up, so a loop shorter than the request cannot repeat
            // without limit.
            if (!loop || looped) {
                return false;
            }
            ov_pcm_seek(vorbis.get(), loopStart);
            looped = true;
            continue;
        }
        filled += static_cast<uint32_t>(r);
        bytes -= static_cast<uint32_t>(r);
    }
    return true;
}
