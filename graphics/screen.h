#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/canvas.h"
#include "platform/windows/window_host.h"

#include <cstdint>

class cScreen;
class cWindow;

// Rectangles of a screen that are refreshed from another screen: the message window keeps its
// animated parts in the display screen's region.
class cScreenRegion {
public:
    // owner is the screen the rectangles are drawn into; it must outlive the region.
    explicit cScreenRegion(cScreen& owner);
    ~cScreenRegion();

    void Clear();
    void Add(const cRect& rect);
    // Each rectangle of source drawn onto the same place of the owner, with the source's blend
    // mode and opacity, in the order they were added.
    bool CopyFrom(cScreen& source);

private:
    class impl;
    simple_ptr<impl> state;
};

// An off-screen frame: 3 channels (blue, green, red), rows top-down without padding, of the
// configured screen size. Main thread only.
class cScreen : public cCanvas {
public:
    // The 24-bit top-down bitmap header every screen is made from; its size is read from the
    // system settings at first use and stays for the whole run.
    struct cBitmapInfo {
        uint32_t size;           // 40
        int32_t width;
        int32_t height;          // negative: rows top-down
        uint16_t planes;         // 1
        uint16_t bitCount;       // 24
        uint32_t compression;    // 0, uncompressed
        uint32_t sizeImage;
        int32_t xPelsPerMeter;
        int32_t yPelsPerMeter;
        uint32_t colorsUsed;
        uint32_t colorsImportant;
    };
    static_assert(sizeof(cBitmapInfo) == 40);

    // The three shared screens: what the window shows, the composed scene, and the previous
    // frame during transitions (scratch for the extras rooms).
    static cScreen& Instance();
    static cScreen& BackInstance();
    static cScreen& WorkInstance();
    static const cBitmapInfo& GetBitmapInfo();

    // Where Present shows the display screen: the game installs its main window at start-up.
    using WindowSource = cWindow* (*)();
    static void SetPresentWindow(WindowSource source);

    // Zero-filled, of the shared header's size.
    cScreen();
    ~cScreen() override;
    cScreen(const cScreen&) = delete;
    cScreen& operator=(const cScreen&) = delete;

    // All bytes of source, when both have pixels and the same byte size (of any layout).
    bool Copy(const cImage& source);
    // Shows this screen in the present window. Paced presentations are at least 62 ms apart and
    // always sleep at least 1 ms; unpaced ones only yield the processor. False without a window.
    bool Present(bool paced);
    bool DrawToDC(platform::DeviceContext context);
    // Every pixel becomes ColorToGrey of itself in all three bytes.
    bool MakeGrey();
    // This screen becomes the rule of a wipe: the picture's grey at its own position in all three
    // bytes of each pixel, 0 where it does not reach. False only when the file cannot be read.
    bool LoadRuleImage(const char* fileName);
    // The rule from a picture already loaded.
    bool SetRuleImage(cSprite& picture);

    // The transitions write this screen; a runs from 0 (all from) to 255 (all to).
    bool CrossFade(const cScreen& from, const cScreen& to, int a);
    bool WipeHard(const cScreen& from, const cScreen& to, const cScreen& rule, int a);
    // At a <= 0 nothing is written at all.
    bool WipeSoft(const cScreen& from, const cScreen& to, const cScreen& rule, int a);

    cScreenRegion region;

private:
    // Adds where the pixels were written since the last look to both records below.
    void CollectWritten();

    // A frame that stands still, or changes in a few places, costs little to copy and to show:
    // a copy of the image copied last time restores only what was drawn over it since, and a
    // presentation looks only at what was written since the window last showed this screen.
    cRect unshown;                          // written since the last presentation
    cRect sinceCopy;                        // written since the last Copy
    const uint8_t* copiedPixels = nullptr;  // the image copied then, and its version
    uint64_t copiedVersion = 0;
    platform::WindowId shownIn = 0;         // the window presented in last, and the stamp its
    uint64_t shownStamp = 0;                // picture got then
};
