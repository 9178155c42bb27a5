/*
 * Keeps the three name-indexed collections a layout file yields and fills them in one pass over
 * its frames. Load empties all three, reads the whole file into a frame list, then routes each
 * frame by the first field of its title to the spot map, the rectangle map or the image map. The
 * getters look a name up and fall back to shared static defaults when it is null or absent.
 */
#include "graphics/multi_image.h"

#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "graphics/decoders/image_loader.h"

#include <map>
#include <string>

class cMultiImage::impl {
public:
    cSpotMap spots;
    std::map<std::string, cRect> rectangles;
    std::map<std::string, cImage> images;
};

namespace {

// Made on first use; the image lives until exit.
const cRect& NoRect()
{
    static const cRect none;
    return none;
}

cImage& NoImage()
{
    static cImage none;
    return none;
}

template <class Value>
Value* FindName(std::map<std::string, Value>& map, const char* name)
{
    // A null name finds nothing, and it is caught here because building a std::string from a null
    // pointer is not allowed.
    if (!name) {
        return nullptr;
    }
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

cMultiImage::cMultiImage() : m_impl(new impl) {}
cMultiImage::~cMultiImage() = default;

void cMultiImage::Clear()
{
    m_impl->spots.Clear();
    m_impl->rectangles.clear();
    m_impl->images.clear();
}

bool cMultiImage::Load(const char* fileName)
{
    Clear();
    cImageList list;
    if (!ReadImageListFile(fileName, list)) {
        return false;
    }
    impl& s = *m_impl.Get();
    for (cImage& frame : list.frames) {
        const cParams fields(frame.GetTitle(), ":/");
        const char* kind = fields.Get(0);
        if (StrEqualNoCase(kind, "SPOT")) {
            s.spots.Add(fields.Get(1), fields.Get(2), frame);
        } else if (StrEqualNoCase(kind, "RECT")) {
            // operator[] adds the name on first sight and overwrites it on every later frame of
            // that name.
            s.rectangles[fields.Get(1)] = cRect(frame.GetX(), frame.GetY(), frame.GetWidth(), frame.GetHeight());
        } else if (StrEqualNoCase(kind, "IMAGE")) {
            s.images[fields.Get(1)] = frame;
        }
    }
    return true;
}

const cRect& cMultiImage::GetRect(const char* name) const
{
    const cRect* rect = FindName(m_impl->rectangles, name);
    return rect ? *rect : NoRect();
}

cImage& cMultiImage::GetImage(const char* name) const
{
    cImage* image = FindName(m_impl->images, name);
    return image ? *image : NoImage();
}

cSpotMap& cMultiImage::GetSpotMap() const
{
    return m_impl->spots;
}
