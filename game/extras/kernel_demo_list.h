#pragma once
#include "game/extras/kernel_demo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct cKernelDemo::cNode {
    enum Kind : uint8_t {
        kShow = 0,          // foreground slot shows the picture titled name
        kHide = 1,          // foreground slot fades out
        kHideFirstTen = 2,  // foreground slots 0 to 9 fade out
        kBackground = 3,    // background layer takes the picture file name
    };

    int32_t time = 0;  // milliseconds from the start of the show
    uint8_t kind = kShow;
    std::string name;  // a frame title of the foreground layouts; a file name ("" for none)
    int32_t slot = 0;  // foreground slot, or background layer
    int32_t speed = 0;  // background scroll, pixels per second; the sign gives the direction
    int32_t fade = 0;  // milliseconds (show, background)
};

// The show ends 255 seconds after it began; entries after that never come due.
inline constexpr int32_t kCreditsLimitMs = 255000;

// Appends the entries of one credit list ("end_list%d.txt"): one entry per line, its tokens
// separated by blanks and tabs, numbers decimal (0 when not a number), times in whole seconds.
//   N                          the following lines count from N seconds (each list starts at 0)
//   S FG K NAME MS             at S show slot K with the picture titled NAME, fading in over MS
//   S FG K                     at S hide slot K over the fade of its last show
//   S FG                       at S hide slots 0 to 9
//   S BG L NAME SPEED MS       at S background layer L shows "end_NAME.png", scrolling at
//                              SPEED, fading in over MS (out over -MS when negative)
//   S BG L                     at S background layer L shows no picture
// "FG" and "BG" ignore ASCII case. A line whose first token does not begin with a digit, "BG"
// without a layer and any other second token are ignored, and so are entries that would come due
// after the show's limit. Slots and layers are not checked here.
void ReadCreditList(const void* data, size_t size, std::vector<cKernelDemo::cNode>& nodes);
