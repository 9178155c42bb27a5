/*
 * Reads and writes the slot header: a fixed signature, the thumbnail's raw pixels, then the title
 * and the date as length-prefixed texts. Write checks the whole header before writing any byte.
 * Read checks the signature, makes sure the thumbnail has the fixed shape so that the pixel read
 * takes exactly its byte count, and then reads the two texts. SetDate stamps the local time.
 */
#include "game/kernel/save_info.h"

#include "foundation/str_util.h"
#include "foundation/stream.h"

#include <cstring>
#include <ctime>

namespace {

constexpr char kSignature[8] = {'V', 'e', 's', 'k', 'V', 'o', 's', 'k'};
constexpr int32_t kThumbnailChannels = 3;
// A text of the header is a length byte and its bytes.
constexpr size_t kMaxTextBytes = 255;

bool HasThumbnailShape(const cImage& image)
{
    return image.GetChannels() == kThumbnailChannels && image.GetWidth() == cSaveInfo::kThumbnailWidth &&
           image.GetHeight() == cSaveInfo::kThumbnailHeight && image.GetPixels();
}

}  // namespace

cSaveInfo::cSaveInfo()
{
    thumbnail.Create(kThumbnailChannels, kThumbnailWidth, kThumbnailHeight);
}

bool cSaveInfo::Write(cStream& stream) const
{
    // Checked first, so that a header that cannot be written whole writes nothing at all.
    if (!HasThumbnailShape(thumbnail) || title.size() > kMaxTextBytes || date.size() > kMaxTextBytes) {
        return false;
    }
    return stream.Write(kSignature, sizeof kSignature) &&
           stream.Write(thumbnail.GetPixels(), static_cast<uint32_t>(thumbnail.GetByteSize())) &&
           WriteString8(stream, title.c_str()) && WriteString8(stream, date.c_str());
}

bool cSaveInfo::Read(cStream& stream)
{
    char signature[sizeof kSignature];
    if (!stream.Read(signature, sizeof signature) || std::memcmp(signature, kSignature, sizeof signature) != 0) {
        return false;
    }
    // Reading GetByteSize bytes into a thumbnail of another shape would take the wrong count; at 3
    // x 260 x 195 the pixel block is always 152100 bytes.
    if (!HasThumbnailShape(thumbnail)) {
        thumbnail.Create(kThumbnailChannels, kThumbnailWidth, kThumbnailHeight);
    }
    // Room for the 255 bytes a length byte can count, plus a terminator.
    char text[256];
    if (!stream.Read(thumbnail.GetPixels(), static_cast<uint32_t>(thumbnail.GetByteSize())) ||
        !ReadString8(stream, text)) {
        return false;
    }
    // If the date read fails next, the new title stays in place.
    title = text;
    if (!ReadString8(stream, text)) {
        return false;
    }
    date = text;
    return true;
}

void cSaveInfo::SetDate()
{
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // localtime returns null when the time cannot be converted; the date is then left empty.
    if (!local) {
        date.clear();
        return;
    }
    // tm_year counts from 1900, so % 100 keeps the year's last two digits; tm_mon starts at 0,
    // hence the + 1.
    date = StrFormat("%02d/%02d/%02d.%02d:%02d", local->tm_year % 100, local->tm_mon + 1, local->tm_mday,
                     local->tm_hour, local->tm_min);
}
