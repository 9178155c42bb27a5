#pragma once
#include "graphics/image.h"

#include <string>

class cStream;

// The header of a slot file: the scene's thumbnail, the chapter title and the date it was saved.
// Layout in the file, after the 8 signature bytes "VeskVosk": the thumbnail's pixels (blue,
// green, red, rows top-down, no padding), then the title and the date, each a length byte and
// its bytes.
class cSaveInfo {
public:
    static constexpr int32_t kThumbnailWidth = 260;
    static constexpr int32_t kThumbnailHeight = 195;

    // A zero-filled 3-channel thumbnail of the fixed size, no title, no date.
    cSaveInfo();

    // False, with nothing written, when the thumbnail is not of the fixed shape or the title or
    // the date has more than 255 bytes; else false at the first failed write.
    bool Write(cStream& stream) const;
    // False unless the signature matches, and at the first failed read. A thumbnail of another
    // shape is made anew first.
    bool Read(cStream& stream);
    // date = the local time now as "yy/mm/dd.hh:mm".
    void SetDate();

    cImage thumbnail;
    std::string title;
    std::string date;
};
