/*
 * Builds the sound page. Its four volume trackbars preview their level in the sound kernel as they
 * move, its test buttons play sample sounds, and its list view holds one check box per actor's
 * voice. Table rows tie each trackbar to a gOption volume field and a kernel setter, and each
 * check box to a gOption flag, so OnInit, OnUpdate and OnApply walk the same rows. Module-level
 * test flags outlast the short-lived page objects. Moving a trackbar changes only the kernel;
 * OnApply stores the positions, and OnClose has the kernel take the stored levels again, so a
 * cancelled sheet drops the preview.
 */
#include "game/settings/option_page_sound.h"

#include "foundation/str_util.h"
#include "game/kernel/kernel_sound.h"
#include "game/settings/option.h"
#include "platform/dialogs/dialog_controls.h"

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::kNoControlId;
using enum cOptionPageSound::Control;

// Each volume's number label has its trackbar's id plus kVolumeLabelOffset, which is how OnUpdate
// finds it.
const DialogControl kControls[] = {
    {ControlKind::GroupBox, kNoControlId, "ボリューム", 5, 5, 190, 80},
    {ControlKind::Label, kNoControlId, "ＢＧＭ", 15, 20, 40, 10},
    {ControlKind::Label, kNoControlId, "音声", 15, 35, 40, 10},
    {ControlKind::Label, kNoControlId, "効果音", 15, 50, 40, 10},
    {ControlKind::Label, kNoControlId, "環境音", 15, 65, 40, 10},
    {ControlKind::Button, kMusicTest, "テスト", 55, 20, 30, 10},
    {ControlKind::Button, kVoiceTest, "テスト", 55, 35, 30, 10},
    {ControlKind::Button, kEffectTest, "テスト", 55, 50, 30, 10},
    {ControlKind::Button, kAmbienceTest, "テスト", 55, 65, 30, 10},
    {ControlKind::Trackbar, kMusicVolume, nullptr, 90, 20, 80, 15},
    {ControlKind::Trackbar, kVoiceVolume, nullptr, 90, 35, 80, 15},
    {ControlKind::Trackbar, kEffectVolume, nullptr, 90, 50, 80, 15},
    {ControlKind::Trackbar, kAmbienceVolume, nullptr, 90, 65, 80, 15},
    {ControlKind::Label, kMusicVolume + kVolumeLabelOffset, "100", 170, 25, 20, 10},
    {ControlKind::Label, kVoiceVolume + kVolumeLabelOffset, "100", 170, 40, 20, 10},
    {ControlKind::Label, kEffectVolume + kVolumeLabelOffset, "100", 170, 55, 20, 10},
    {ControlKind::Label, kAmbienceVolume + kVolumeLabelOffset, "100", 170, 70, 20, 10},
    {ControlKind::GroupBox, kNoControlId, "オプション", 5, 90, 190, 125},
    {ControlKind::CheckBox, kNoSystemSE, "システムＳＥを再生しない", 15, 105, 175, 10},
    {ControlKind::CheckBox, kNoVoiceStop, "改ページ時に音声を止めない", 15, 120, 175, 10},
    {ControlKind::CheckBox, kAutoMute, "音声再生中はＢＧＭを小さくする", 15, 135, 175, 10},
    {ControlKind::GroupBox, kNoControlId, "音声", 200, 5, 100, 210},
    {ControlKind::ListView, kActors, nullptr, 205, 20, 90, 150},
    {ControlKind::Button, kAllOn, "全てＯＮ", 205, 175, 90, 15},
    {ControlKind::Button, kAllOff, "全てＯＦＦ", 205, 195, 90, 15},
};

// The state images of a voice switch's box.
constexpr uint32_t kBoxOff = 1;
// These are the state-image indices written for an unchecked and a checked box. OnApply treats any
// image other than kBoxOff as on.
constexpr uint32_t kBoxOn = 2;

// Whether the music and ambience tests play; a test button stops what it started.
bool musicTestOn = false;
// Reset in OnInit because they outlive each page object; each click of a test button flips one
// before the kernel command is sent.
bool ambienceTestOn = false;

// One volume row: its trackbar, the gOption field holding the stored level, and the kernel setter
// the preview calls. The voice and effect setters take int32_t, hence the casts in their lambdas.
struct cVolume {
    int32_t trackbar;
    uint32_t cOption::*setting;
    void (*preview)(uint32_t volume);
};

// The rows in the page's order: music, voice, effects, ambience.
const cVolume kVolumes[] = {
    {kMusicVolume, &cOption::VolumeBGM, [](uint32_t v) { cKernelSound::Instance()->SetBGMVolume(v); }},
    {kVoiceVolume, &cOption::VolumeVO,
     [](uint32_t v) { cKernelSound::Instance()->SetVoiceVolume(static_cast<int32_t>(v)); }},
    {kEffectVolume, &cOption::VolumeSE,
     [](uint32_t v) { cKernelSound::Instance()->SetSEVolume(static_cast<int32_t>(v)); }},
    {kAmbienceVolume, &cOption::VolumeENV, [](uint32_t v) { cKernelSound::Instance()->SetENVVolume(v); }},
};

// A check box bound to a one-byte gOption flag that OnApply stores as 0 or 1.
struct cFlag {
    int32_t checkBox;
    uint8_t cOption::*setting;
};
const cFlag kFlags[] = {
    {kNoSystemSE, &cOption::NoSystemSE}, {kNoVoiceStop, &cOption::NoVoiceStop}, {kAutoMute, &cOption::AutoMute}};

}  // namespace

const platform::DialogTemplate& cOptionPageSound::Template()
{
    static const platform::DialogTemplate dialog = OptionPageTemplate("サウンド", 304, 220, kControls);
    return dialog;
}

bool cOptionPageSound::OnInit()
{
    musicTestOn = false;
    ambienceTestOn = false;
    for (const cVolume& volume : kVolumes) {
        // Every volume trackbar spans 0 to VolumeMax.
        SetTrackbarRange(volume.trackbar, static_cast<int32_t>(gOption.VolumeMax));
        SetTrackbarPos(volume.trackbar, static_cast<int32_t>(gOption.*volume.setting));
    }
    for (const cFlag& flag : kFlags) {
        SetCheck(flag.checkBox, gOption.*flag.setting != 0);
    }
    // Actor rows are added only when the list view accepts check boxes.
    if (platform::EnableListViewCheckBoxes(window, kActors)) {
        for (uint32_t i = 0; i < gOption.GetActorCount(); ++i) {
            // Rows are inserted in actor order, so row i stands for actor i, which OnApply relies
            // on.
            const int32_t item = platform::InsertListViewItem(window, kActors, gOption.GetActorName(i).c_str());
            platform::SetListViewStateImage(window, kActors, item, gOption.GetActorVoice(i) ? kBoxOn : kBoxOff);
        }
    }
    // Runs the preview once so the number labels show the starting positions and the kernel hears
    // the stored levels.
    OnUpdate();
    return true;
}

bool cOptionPageSound::OnUpdate()
{
    for (const cVolume& volume : kVolumes) {
        const int32_t position = GetTrackbarPos(volume.trackbar);
        volume.preview(static_cast<uint32_t>(position));
        // Right-aligned in three places, so position 7 shows as "  7" and 100 as "100".
        SetText(volume.trackbar + kVolumeLabelOffset, StrFormat("%3d", position).c_str());
    }
    return true;
}

bool cOptionPageSound::OnCommand(int32_t id, int32_t code)
{
    cKernelSound* sound = cKernelSound::Instance();
    switch (id) {
    case kMusicTest:
        musicTestOn = !musicTestOn;
        sound->CmdBGM(musicTestOn ? kTestMusic : "");
        return false;
    case kVoiceTest:
        sound->PlayVoice(kTestVoice);
        return false;
    case kEffectTest:
        sound->CmdSE(kTestEffect);
        return false;
    case kAmbienceTest:
        ambienceTestOn = !ambienceTestOn;
        sound->CmdENV(ambienceTestOn ? kTestAmbience : "");
        return false;
    case kNoSystemSE:
    case kNoVoiceStop:
    case kAutoMute:
        // An option box marks the page changed only on a click, not on its other notification
        // codes.
        return code == platform::kBnClicked;
    case kAllOn:
    case kAllOff:
        // Every row's box is set by rewriting its state image, so the text of the row is left
        // alone.
        for (int32_t item = 0; item < platform::GetListViewCount(window, kActors); ++item) {
            platform::SetListViewStateImage(window, kActors, item, id == kAllOn ? kBoxOn : kBoxOff);
        }
        return false;
    default:
        return false;
    }
}

bool cOptionPageSound::OnNotify(int32_t id, const platform::NotifyHeader& header)
{
    if (id != kActors || header.code != platform::kLvnItemChanged) {
        return false;
    }
    const auto& change = reinterpret_cast<const platform::ListViewNotify&>(header);
    // Only a change in the state-image bits, which hold the box, marks the page changed. A change
    // of selection or focus alone leaves those bits equal, so the XOR masks to 0.
    return ((change.newState ^ change.oldState) & platform::kStateImageMask) != 0;
}

bool cOptionPageSound::OnApply()
{
    for (const cVolume& volume : kVolumes) {
        gOption.*volume.setting = static_cast<uint32_t>(GetTrackbarPos(volume.trackbar));
    }
    // The kernel takes the levels just stored; OnClose, which DialogProc runs next, has it do so
    // again.
    cKernelSound::Instance()->ApplyVolumes();
    for (const cFlag& flag : kFlags) {
        gOption.*flag.setting = GetCheck(flag.checkBox) ? 1 : 0;
    }
    if (HasControl(kActors)) {
        for (uint32_t i = 0; i < gOption.GetActorCount(); ++i) {
            // Row i is actor i, as OnInit inserted them. Any image other than kBoxOff, including
            // one never set, counts as voice on.
            gOption.SetActorVoice(i, platform::GetListViewStateImage(window, kActors, static_cast<int32_t>(i)) != kBoxOff);
        }
    }
    return true;
}

bool cOptionPageSound::OnClose()
{
    // After a cancel this replaces the trackbar preview with the stored levels; after OnApply
    // those stored levels are already the new ones.
    cKernelSound::Instance()->ApplyVolumes();
    return true;
}
