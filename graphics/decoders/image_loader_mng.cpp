/*
 * Decodes MNG animations in two ordered steps sharing the header fields: ReadHeader finds MHDR and
 * stores frame size and tick rate, then ReadFrames walks the rest of the chunks, decoding each
 * IHDR through DecodePNG into the list. ReadHeader must run first, since ReadFrames copies
 * ticksPerSecond into the list's frame rate. Load decodes into a temporary list and keeps only its
 * first frame.
 */
#include "graphics/decoders/image_loader_mng.h"

#include "foundation/stream.h"
#include "graphics/decoders/chunk_loader_xng.h"
#include "graphics/decoders/image_loader_png.h"

namespace {

int32_t ReadBig32(const uint8_t* p)
{
    // Big-endian, read as signed: bytes FF FF FF FF give -1.
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

}  // namespace

bool cImageLoaderMNG::ReadHeader(cStream& stream)
{
    // A fresh reader continues from the stream's current position, just after the signature.
    cChunkLoaderXNG chunks(stream);
    // Seven values: frame width, frame height, ticks per second, then four counts and a
    // profile that are not used.
    if (!chunks.SkipTo(ChunkType("MHDR")) || chunks.GetLength() != 28) {
        return false;
    }
    const uint8_t* d = chunks.GetData();
    frameWidth = ReadBig32(d);
    frameHeight = ReadBig32(d + 4);
    ticksPerSecond = ReadBig32(d + 8);
    return true;
}

bool cImageLoaderMNG::ReadFrames(cStream& stream, cImageList& list)
{
    return DecodeWithoutThrowing([&] { return ReadFrameChunks(stream, list); });
}

bool cImageLoaderMNG::ReadFrameChunks(cStream& stream, cImageList& list)
{
    list.fps = ticksPerSecond;
    cChunkLoaderXNG chunks(stream);
    int32_t x = 0;
    int32_t y = 0;
    // Ends at MEND or when NextChunk returns 0 because no further chunk can be read.
    for (uint32_t type = chunks.NextChunk(); type != 0 && type != ChunkType("MEND"); type = chunks.NextChunk()) {
        const uint8_t* d = chunks.GetData();
        if (type == ChunkType("IHDR")) {
            cImage frame;
            // A frame that fails is skipped and the walk continues with the next chunk.
            if (DecodePNG(chunks, frame)) {
                frame.SetPosition(x, y);
                list.frames.push_back(frame);
            }
        } else if (type == ChunkType("DEFI")) {
            // Object id (2), do-not-show (1), concrete (1), then the position.
            if (chunks.GetLength() >= 12) {
                // The position lasts for every later frame until another DEFI; a DEFI shorter than
                // 12 bytes keeps the old one.
                x = ReadBig32(d + 4);
                y = ReadBig32(d + 8);
            }
        } else if (type == ChunkType("TERM")) {
            if (chunks.GetLength() > 0) {
                // Bit 0 is ping-pong and bit 1 is loop: a first byte of 3 sets both.
                list.pingpong = d[0] & 1;
                list.loop = (d[0] >> 1) & 1;
            }
        }
    }
    return true;
}

bool cImageLoaderMNG::Load(cStream& stream, cImage& image)
{
    // Zeroed first, so a failed read leaves no values from an earlier file.
    frameWidth = frameHeight = ticksPerSecond = 0;
    cImageList frames;
    if (!stream.Seek(cStream::kSeekStart, 0) || !IsMNG(stream) || !ReadHeader(stream) ||
        !ReadFrames(stream, frames) || frames.frames.empty()) {
        return false;
    }
    image = frames.frames[0];
    return true;
}

bool cImageLoaderMNG::LoadList(cStream& stream, cImageList& list)
{
    return stream.Seek(cStream::kSeekStart, 0) && IsMNG(stream) && ReadHeader(stream) && ReadFrames(stream, list);
}
