#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/image.h"
#include "graphics/spot_map.h"

// An interface screen's layout file: one image file whose frames carry names, answered by name.
//
// The file is anything ReadImageList reads; the game's own are MNG files ("sys_if_main.mng" and
// the like), every chunk with its CRC-32:
//   the 8-byte MNG signature;
//   MHDR, 28 bytes: frame width, frame height, ticks per second, then four counts and a profile
//        that are not read (all big-endian 32-bit);
//   per frame: a DEFI chunk, 12 bytes: object id (16-bit, 0), do-not-show (0), concrete (0), then
//        the frame's x and y as signed big-endian 32-bit (a frame without DEFI keeps the last
//        position), followed by a whole PNG datastream without signature, IHDR to IEND, any
//        colour type, whose tEXt chunk with the keyword "Title" (case ignored) names the frame;
//   MEND.
// A layered PSD file names its frames by its layer names instead.
//
// A name is split into fields at every ":" and "/", each field trimmed; the first field, ASCII
// case ignored, says what the frame is:
//   SPOT:<spot>:<part>  one image of a hot spot (part "mask", "label", "enable", "disable",
//                       "focus" or "active"), handed to the spot map
//   RECT:<name>         a named rectangle: the frame's position and size; its pixels are dropped
//   IMAGE:<name>        a named picture: the frame itself, pixels, position, opacity, blend mode
// Frames of any other kind, or without a name, are skipped. Names after the kind are
// case-sensitive; a later frame of the same RECT or IMAGE name replaces the earlier one.
class cMultiImage {
public:
    cMultiImage();
    ~cMultiImage();
    cMultiImage(const cMultiImage&) = delete;
    cMultiImage& operator=(const cMultiImage&) = delete;

    void Clear();
    // Starts from empty; false, staying empty, when the file cannot be read or no decoder
    // takes it.
    bool Load(const char* fileName);

    // The rectangle of that name, or one all-zero rectangle shared by every absent name.
    const cRect& GetRect(const char* name) const;
    // The picture of that name (sharing the frame's state), or one empty image shared by every
    // absent name, which callers must not change.
    cImage& GetImage(const char* name) const;
    // A screen copies it to share the spots.
    cSpotMap& GetSpotMap() const;

    class impl;

private:
    simple_ptr<impl> m_impl;
};
