#pragma once
// The layout files of the extras rooms and the ending credits, for an 800 x 600 screen, with the
// frame names the engine reads:
//   "sys_room_cg.mng"            CG room: IMAGE BASE, METER (frame), METER1 (bar), METER2 (full
//                                bar), FRAME (overlay); RECT P1-P4 (rate numbers), G1-G4 (meters),
//                                TOTAL; SPOT BACK, REPLAY and the heroines 1-5
//   "sys_room_cg_main.mng"       CG page: IMAGE BASE, MR<heroine><page>, PROG, COMP1-COMP5; RECT
//                                COMP (rate number), 00-08 (thumbnails); SPOT BACK, P1-P3, 1-5
//   "sys_room_cg_num.mng", "sys_room_cg_num2.mng", "sys_room_cg_main_num2.mng",
//   "sys_room_cg_main_num.mng"   digit sets: IMAGE "0" to "9" at (0, 0), one cell each
//   "sample/<head>.mng"          a thumbnail: frames titled "enable" and "focus"
//   "sample/blank.png"           the locked thumbnail
//   "sys_room_replay_1.mng", "sys_room_replay_2.mng"
//                                replay room sides: IMAGE BASE; SPOT BACK, CG, SIDE1, SIDE2 and
//                                one per line of "sys_room_replay.txt"
//   "sys_room_view.mng"          scene viewer: IMAGE BASE; SPOT BACK, YOSE, the groups (names
//                                beginning with "M"), C/CP (entry), F/FP (frame), P/PP (list)
//   "sys_room_music.mng"         music room: IMAGE BASE, blank, one title "%03d" per track; SPOT
//                                BACK, NEXT, PREV, FF, REW, PLAY, STOP
//   "sys_room_music_1.mng", "sys_room_music_2.mng"
//                                the track pages: one SPOT "%03d" per track
//   "sys_room_music_anime.mng"   the animation shown while music plays
//   "end_FG.mng", "end_FG2.mng"  credits: one IMAGE per card, titled with its name
// Data files are plain texts the caller writes (see the engine's game/extras/kernel_room_data.h and
// game/extras/kernel_demo_list.h for their lines). Texts are Shift-JIS.
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gamebuilder {

// Where the rooms put things, for tests that look at them.
// The CG room's meter: a bar kCgBarWidth x kCgBarHeight inside a frame one pixel wider on every
// side, whose top left is the corner of the rectangle G<n>.
inline constexpr int32_t kCgBarWidth = 296;
inline constexpr int32_t kCgBarHeight = 16;
// A thumbnail's size; the rectangles 00 to 08 have it.
inline constexpr int32_t kThumbnailWidth = 160;
inline constexpr int32_t kThumbnailHeight = 120;
// The music room's title of the track playing: its top left.
inline constexpr int32_t kTrackTitleX = 44;
inline constexpr int32_t kTrackTitleY = 96;

// The heroines' buttons of the CG room and pages, 1 to 5.
extern const char* const kHeroineLabels[5];

Layout CgRoomLayout();
Layout CgPageLayout();
// IMAGE "0" to "9", each a w x h cell with the digit centred in text of that height.
Layout DigitsLayout(int32_t w, int32_t h, int32_t textHeight, fixtures::Colour colour);
// The picture reduced to a thumbnail, and a lighter framed look for the focus.
Layout ThumbnailLayout(const fixtures::Picture& picture);
fixtures::Picture LockedThumbnail();
// side 1 shows the scenes seen, side 0 (the file "_2") all of them; entries: the lines of
// "sys_room_replay.txt", each a spot labelled with its scene.
Layout ReplayRoomLayout(int side, const std::vector<std::string>& entries);
// groups: spot names beginning with "M" and their labels.
struct ViewGroup {
    std::string spot;
    std::string label;
};
Layout SceneViewerLayout(const std::vector<ViewGroup>& groups);
Layout MusicRoomLayout(const std::vector<int>& tracks);
Layout TrackListLayout(const std::vector<int>& tracks);
Animation MusicAnimation();
// first, first + 1, ..., last: the music room's first page holds 100 to 112, its second 1 to 20.
std::vector<int> Tracks(int first, int last);

// A credits card: the lines of text centred on a soft band, the first as a heading.
struct CreditCard {
    std::string name;  // the frame title the credit lists name
    std::vector<std::string> lines;
    int32_t x = 100;
    int32_t y = 200;
};
Layout CreditsLayout(const std::vector<CreditCard>& cards);

// Every layout file of the rooms under its name: the CG room and page with their digit sets and
// the locked thumbnail, the replay room for the entries, the scene viewer with the groups MRMR,
// MRYO, MRPA and MRKU, and the music room with both pages and its animation. Thumbnails, pictures
// and data files are the game's own.
void AddExtrasInterface(Game& game, const std::vector<std::string>& replayEntries);

}  // namespace gamebuilder
