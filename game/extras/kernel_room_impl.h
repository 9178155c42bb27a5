#pragma once
// The state of the extras rooms and the functions of each room, shared by the sources of the
// room loop (kernel_room.cpp), the CG gallery (kernel_room_cg.cpp), the replay room
// (kernel_room_replay.cpp), the scene viewer (kernel_room_view.cpp) and the music room
// (kernel_room_music.cpp).
#include "game/extras/kernel_room.h"
#include "game/extras/kernel_room_data.h"
#include "game/program/command.h"
#include "graphics/multi_image.h"
#include "graphics/spot_map.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class cCanvas;
class cScreen;

class cKernelRoom::impl : public cKernelRoom {
public:
    impl();
    bool Run(const char* name) override;

private:
    enum Room : int8_t {
        kLeave = 0,
        kCgRoom = 1,
        kCgPage = 2,
        kReplayRoom = 3,
        kMusicRoom = 4,
        kSceneViewer = 5,
    };
    // Heroines of the gallery: 1 to 4 have collection rates, the fifth's pictures are never
    // locked.
    static constexpr int kHeroines = 5;
    // System sounds: leaving, paging and moving within a room; entering something.
    static constexpr int kSoundMove = 14;
    static constexpr int kSoundEnter = 3;

    struct cViewEntry {
        std::string name;  // base name of the pictures "img/%s%Xa"
        int32_t frames = 1;
    };

    // A room function sets room to kLeave to end the command, or to another room to switch; left
    // as it was, the same room runs again. False when the room gives up because a layout, data
    // file or picture cannot be read, which ends the command.
    bool RunRoom();
    void ClearRoom();

    // The CG room with the collection rates, and the heroines' thumbnail pages with the viewer.
    bool RunCgRoom();
    void DrawRates(const cMultiImage& smallDigits, const cMultiImage& totalDigits);
    bool RunCgPage();
    bool BuildCgPage();
    void MoveOnPage(CommandId command);
    void AddThumbnail(const std::string& spot, const std::string& file, const cRect& place, int32_t value);
    void ShowViewer(int slot);

    // The replay room's two sides and the scenes it replays.
    bool RunReplayRoom();
    bool SetUpSide(int32_t side);
    static bool PlayScene(std::string scene);

    // The scene viewer: groups of lists of entries of frames.
    bool RunSceneViewer();
    bool LoadViewGroup(const char* name);
    bool ShowViewPicture();

    // The music room: two pages of tracks and the player.
    bool RunMusicRoom();
    bool SetUpMusicPage(int page);
    bool NextTrack();
    bool PrevTrack();
    bool IsTrackOffered(int32_t track);
    void UpdatePlayer();

    // The room's main layout: its BASE drawn onto the work screen, its spots taken, all enabled.
    // False when it cannot be read.
    bool OpenLayout(const char* fileName);
    // One frame of input in the modal mode: false when input is disabled, which leaves the room.
    static bool NextFrame(CommandId& command);
    // The work screen onto the display screen, the spot maps over it, presented paced.
    void Show(std::initializer_list<cSpotMap*> maps);
    // CANCEL, or a click on "BACK": the player leaves, with the leaving sound.
    static bool Leaves(CommandId command, const std::string& clicked);
    static void Sound(int number);
    // The name of the spot clicked this frame, "" when none: the command is CLICK while a spot is
    // hovered. Hovering also gives the spot the keyboard focus.
    static std::string Clicked(cSpotMap& map, CommandId command);

    int8_t room = kLeave;
    cScreen& workScreen;   // the shared work screen: the room's still picture
    cMultiImage layout;    // the room's main layout
    cMultiImage layout2;   // the music room's track list
    cSpotMap spots;        // the main layout's spots
    cSpotMap spots2;       // the CG page's thumbnails or the music room's tracks
    // CG room: numberA the page (1-based), numberB the heroine (0 none). Replay room: numberB the
    // side (1 or 0). Music room: numberA the track, numberB 1 on the second page.
    int32_t numberA = 0;
    int32_t numberB = 0;
    int32_t rates[kHeroines] = {};
    cMultiImage thumbDigits;
    std::vector<std::string> viewerLists[kCgSlots];  // the pictures behind each thumbnail
    std::vector<cViewEntry> viewLists[kViewLists];
    int32_t viewList = 0;
    int32_t viewListCount = 0;
    int32_t viewEntry = 0;
    int32_t viewFrame = 0;
    bool playing = false;
};

// Each character of value formatted by format drawn with the digit layout's image titled by it,
// at that image's position plus (x + step x its index, y); a character without an image is a gap.
void DrawDigits(cCanvas& canvas, const cMultiImage& digits, const char* format, int32_t value, int32_t x, int32_t y,
                int32_t step);
// The whole image with its top left at (x, y), worked out in 64 bits from positions of the files.
void DrawAt(cCanvas& canvas, cImage& image, int64_t x, int64_t y);
bool StartsWithDigit(const std::string& name);
// Whether the game flag "$name" is set.
bool IsRoomFlagSet(const std::string& name);
