/*
 * Picks an image decoder by the data's leading signature and runs it without letting allocation
 * errors escape. Each Is check seeks the stream to its start and compares the first bytes.
 * CreateImageLoader tries BMP, PNG, MNG and PSD in that order, and the chosen loader receives the
 * stream at whatever position the last probe left. ReadImage and ReadImageList wrap both creation
 * and loading in DecodeWithoutThrowing, so a bad_alloc or length_error becomes false.
 */
#include "graphics/decoders/image_loader.h"

#include "foundation/buf.h"
#include "foundation/smart_ptr.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"
#include "graphics/decoders/decode_budget.h"
#include "graphics/decoders/image_loader_bmp.h"
#include "graphics/decoders/image_loader_mng.h"
#include "graphics/decoders/image_loader_png.h"
#include "graphics/decoders/image_loader_psd.h"

#include <cstring>

namespace {

bool StartsWith(cStream& stream, const void* signature, uint32_t n)
{
    // Eight bytes hold the longest signature, so n must not exceed eight.
    uint8_t head[8];
    // A failed seek or a failed read counts as no match.
    return stream.Seek(cStream::kSeekStart, 0) && stream.Read(head, n) && std::memcmp(head, signature, n) == 0;
}

}  // namespace

bool IsBMP(cStream& stream) { return StartsWith(stream, "BM", 2); }
bool IsPNG(cStream& stream) { return StartsWith(stream, "\x89PNG\r\n\x1A\n", 8); }
bool IsMNG(cStream& stream) { return StartsWith(stream, "\x8AMNG\r\n\x1A\n", 8); }
bool IsPSD(cStream& stream) { return StartsWith(stream, "8BPS", 4); }

cImageLoader* CreateImageLoader(cStream& stream)
{
    if (IsBMP(stream)) {
        return new cImageLoaderBMP;
    }
    if (IsPNG(stream)) {
        return new cImageLoaderPNG;
    }
    if (IsMNG(stream)) {
        return new cImageLoaderMNG;
    }
    if (IsPSD(stream)) {
        return new cImageLoaderPSD;
    }
    return nullptr;
}

bool ReadImage(cStream& stream, cImage& image)
{
    return DecodeWithoutThrowing([&] {
        // The loader is freed when the lambda returns or unwinds. A null loader means no signature
        // matched, and the call fails.
        simple_ptr<cImageLoader> loader(CreateImageLoader(stream));
        return loader.Get() && loader->Load(stream, image);
    });
}

bool ReadImageList(cStream& stream, cImageList& list)
{
    // Clearing first means that when no signature matches, the caller is left with an empty list.
    list.frames.clear();
    return DecodeWithoutThrowing([&] {
        simple_ptr<cImageLoader> loader(CreateImageLoader(stream));
        return loader.Get() && loader->LoadList(stream, list);
    });
}

bool ReadImageListFile(const char* name, cImageList& list)
{
    list.frames.clear();
    cBuf file;
    // A null name or an unreadable file fails with the list already emptied.
    if (!name || !LoadWholeFile(file, name)) {
        return false;
    }
    // The stream reads straight from the file buffer, which stays alive until this function
    // returns.
    cStream stream(file.GetData(), file.GetSize());
    return ReadImageList(stream, list);
}
