#pragma once
// The extras rooms' data files, each read whole and taken line by line, every line trimmed. What
// is taken from a file is bounded by the file itself: every line and every name in it is kept,
// whatever its length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A CG page has nine thumbnail slots, a 3 x 3 grid numbered from 0 in reading order.
inline constexpr int kCgSlots = 9;

// One slot of a CG page ("sys_room_cg_%d%d.txt"), a line "HEAD = NAME NAME ...": HEAD is an
// expression (0: the CG is locked; a positive value is the count drawn on the thumbnail) and
// names the thumbnail "sample/HEAD.mng"; the names are the pictures the viewer shows, separated
// by blanks or tabs.
struct cCgSlot {
    std::string head;
    std::vector<std::string> pictures;  // empty: the slot is not filled

    bool IsFilled() const { return !pictures.empty(); }
};
// The slots of the page, one per line for the first kCgSlots lines. A line without "=" or with an
// empty side fills no slot but still takes its number.
std::vector<cCgSlot> ReadCgPage(const void* data, size_t size);

// One entry of the replay room ("sys_room_replay.txt"): the whole line names its spot in the
// replay layouts; the part after its first "-" is the scene, the script replayed and, as "$scene",
// the flag that unlocks it ("" without a "-": never locked, never played).
struct cReplayLine {
    std::string spot;
    std::string scene;
};
std::vector<cReplayLine> ReadReplayList(const void* data, size_t size);
// The scene of a replay spot's name; "" without a "-".
std::string ReplayScene(const std::string& spot);

// One picture of the scene viewer ("sys_room_view.txt"): "GROUP BASE LIST FRAMES", the frames
// being the pictures "img/BASE%Xa" for 0 to FRAMES - 1.
struct cViewLine {
    std::string group;
    std::string base;
    int32_t list = 0;    // 0 to kViewLists - 1
    int32_t frames = 1;  // 1 to kMaxViewFrames
};
inline constexpr int32_t kViewLists = 3;
inline constexpr int32_t kMaxViewFrames = 16;
// Only the lines with a base name and both numbers in range.
std::vector<cViewLine> ReadViewList(const void* data, size_t size);
