/*
 * Runs the music room. numberA holds the current track and numberB the page (0 for story, 1 for
 * collection). SetUpMusicPage stops the music, resets both numbers and rebuilds spots2 from the
 * page's track list. NextTrack and PrevTrack move numberA around the page's range. UpdatePlayer
 * draws the title onto workScreen and starts or stops the BGM. Each frame copies workScreen to the
 * display and draws both spot maps, plus the animation while playing.
 */
#include "game/extras/kernel_room_impl.h"

#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "game/kernel/kernel_sound.h"
#include "graphics/screen.h"
#include "graphics/sprite.h"

namespace {

// The first page holds the story's pieces: 100 and 112 are always offered, the others once heard.
constexpr int32_t kFirstStoryTrack = 100;
// Tracks 101 to 111 are offered only once their flag "BGMnnn" is set.
constexpr int32_t kLastStoryTrack = 112;
// The second page holds the collection, all offered.
constexpr int32_t kFirstCollectionTrack = 1;
constexpr int32_t kLastCollectionTrack = 20;
// Tracks tried by one step forward or back before the player gives up.
constexpr int kTrackSearchSteps = 50;

// Gives the name shared by a title image and a track spot: 7 gives "007".
std::string TrackName(int32_t track)
{
    return StrFormat("%03d", track);
}

}  // namespace

bool cKernelRoom::impl::RunMusicRoom()
{
    cSpriteAnime animation;
    // The main layout must be open first, because SetUpMusicPage shows or hides its PREV and NEXT
    // and UpdatePlayer draws its BASE.
    if (!OpenLayout("sys_room_music.mng") || !animation.Load("sys_room_music_anime.mng") || !SetUpMusicPage(1)) {
        return false;
    }
    cScreen& display = cScreen::Instance();
    CommandId command = NONE;
    while (NextFrame(command)) {
        const std::string clicked = Clicked(spots, command);
        if (Leaves(command, clicked)) {
            room = kLeave;
            return true;
        }
        if (clicked == "NEXT" || clicked == "PREV") {
            Sound(kSoundMove);
            if (!SetUpMusicPage(clicked == "NEXT" ? 2 : 1)) {
                return false;
            }
        } else if (clicked == "FF" || clicked == "REW" || clicked == "PLAY" || clicked == "STOP") {
            if (clicked == "FF" || clicked == "REW") {
                Sound(kSoundMove);
                // On the story page, playing becomes false when the search finds no offered track.
                playing = clicked == "FF" ? NextTrack() : PrevTrack();
            } else {
                // STOP keeps numberA, so PLAY resumes the same track.
                playing = clicked == "PLAY";
            }
            UpdatePlayer();
        } else if (const std::string track = Clicked(spots2, command); !track.empty()) {
            numberA = StrToInt(track.c_str());
            playing = true;
            UpdatePlayer();
        } else if (command == LEFT) {
            spots.SetFocus("BACK");
        } else if (command == RIGHT) {
            // NEXT is shown only on page 1 and PREV only on page 2, so one of the two calls names
            // the visible spot.
            spots.SetFocus("NEXT");
            spots.SetFocus("PREV");
        } else if (command == UP) {
            spots2.FocusPrev();
        } else if (command == DOWN) {
            spots2.FocusNext();
        }
        // workScreen already holds BASE and the title drawn by UpdatePlayer.
        display.Copy(workScreen);
        spots.Draw(display);
        spots2.Draw(display);
        if (playing) {
            display.Draw(animation);
        }
        display.Present(true);
    }
    room = kLeave;
    return true;
}

// Page 1 offers the story's pieces heard so far, page 2 the whole collection; the music stops.
bool cKernelRoom::impl::SetUpMusicPage(int page)
{
    cKernelSound::Instance()->CmdBGM("");
    playing = false;
    // NextTrack and PrevTrack read numberB to choose the page's range.
    numberB = page == 2 ? 1 : 0;
    numberA = page == 2 ? kFirstCollectionTrack : kFirstStoryTrack;
    if (!layout2.Load(page == 2 ? "sys_room_music_2.mng" : "sys_room_music_1.mng")) {
        return false;
    }
    // The map starts fully enabled, then the story tracks not yet heard are disabled.
    spots2 = layout2.GetSpotMap();
    spots2.EnableAll();
    if (page == 2) {
        spots.Show("PREV");
        spots.Hide("NEXT");
    } else {
        spots.Hide("PREV");
        spots.Show("NEXT");
        // 100 and 112 are left out because they are always offered, as in IsTrackOffered.
        for (int32_t track = kFirstStoryTrack + 1; track < kLastStoryTrack; ++track) {
            if (!IsRoomFlagSet(StrFormat("BGM%03d", track))) {
                spots2.Disable(TrackName(track).c_str());
            }
        }
    }
    UpdatePlayer();
    return true;
}

bool cKernelRoom::impl::IsTrackOffered(int32_t track)
{
    if (track == kFirstStoryTrack || track == kLastStoryTrack) {
        return true;
    }
    return track > kFirstStoryTrack && track < kLastStoryTrack && IsRoomFlagSet(StrFormat("BGM%03d", track));
}

bool cKernelRoom::impl::NextTrack()
{
    if (numberB) {
        // The collection wraps around: 20 goes to 1.
        numberA = numberA >= kLastCollectionTrack ? kFirstCollectionTrack : numberA + 1;
        return true;
    }
    for (int step = 0; step < kTrackSearchSteps; ++step) {
        // For example, from 105 with 106 to 111 unheard, six steps fail and the seventh lands on
        // 112. Any value from 112 up wraps to 100.
        numberA = numberA >= kLastStoryTrack ? kFirstStoryTrack : numberA + 1;
        if (IsTrackOffered(numberA)) {
            return true;
        }
    }
    return false;
}

bool cKernelRoom::impl::PrevTrack()
{
    if (numberB) {
        numberA = numberA <= kFirstCollectionTrack ? kLastCollectionTrack : numberA - 1;
        return true;
    }
    for (int step = 0; step < kTrackSearchSteps; ++step) {
        // Going back from 100 or below wraps to 112.
        numberA = numberA <= kFirstStoryTrack ? kLastStoryTrack : numberA - 1;
        if (IsTrackOffered(numberA)) {
            return true;
        }
    }
    return false;
}

// The title of the track playing, or the blank title and silence.
void cKernelRoom::impl::UpdatePlayer()
{
    // BASE is redrawn first so the old title is covered.
    workScreen.Draw(layout.GetImage("BASE"));
    if (numberA != 0 && playing) {
        // Track 105 shows image "105" and plays BGM "BGM105".
        workScreen.Draw(layout.GetImage(TrackName(numberA).c_str()));
        cKernelSound::Instance()->CmdBGM(StrFormat("BGM%03d", numberA).c_str());
    } else {
        workScreen.Draw(layout.GetImage("blank"));
        cKernelSound::Instance()->CmdBGM("");
    }
}
