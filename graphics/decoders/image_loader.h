#pragma once
#include "graphics/image.h"

class cStream;

// One file format's decoder. A loader lives for one ReadImage or ReadImageList call and reads
// the stream it is given only during that call; the images it fills own their pixels.
class cImageLoader {
public:
    virtual ~cImageLoader() = default;
    virtual bool Load(cStream& stream, cImage& image) = 0;
    virtual bool LoadList(cStream& stream, cImageList& list) = 0;
};

// The format is chosen by the first bytes: "BM", the PNG signature, the MNG signature, "8BPS",
// tested in that order from the start of the stream. Null when none matches; the caller owns the
// loader.
cImageLoader* CreateImageLoader(cStream& stream);

// One image (the first frame of an animation, the composite of a layered file). What one file
// may make the decoders allocate is bounded (cDecodeBudget), and memory that cannot be had fails
// the read: no decoder throws.
bool ReadImage(cStream& stream, cImage& image);
// Every frame or layer. The old frames are dropped first, even when no loader matches; the
// frame rate and the flags are left for the loader to set.
bool ReadImageList(cStream& stream, cImageList& list);

// Every frame or layer of a game file, read whole by its logical name. False when the file cannot
// be read or no loader takes it; the old frames are dropped in any case.
bool ReadImageListFile(const char* name, cImageList& list);

// Each reads from the start of the stream; a stream shorter than the signature fails.
bool IsBMP(cStream& stream);
bool IsPNG(cStream& stream);
bool IsMNG(cStream& stream);
bool IsPSD(cStream& stream);

