#pragma once
#include "game/settings/option_page.h"

// The "サウンド" page: the four channel volumes, heard at once while their trackbars move, test
// sounds for each channel, three sound options and the actors' voice switches.
class cOptionPageSound : public cOptionPage {
public:
    using cOptionPage::cOptionPage;

    static const platform::DialogTemplate& Template();

    // The page's controls.
    enum Control : int32_t {
        kMusicTest = 2001,
        kVoiceTest = 2002,
        kEffectTest = 2003,
        kAmbienceTest = 2004,
        kMusicVolume = 2011,
        kVoiceVolume = 2012,
        kEffectVolume = 2013,
        kAmbienceVolume = 2014,
        kVolumeLabelOffset = 10,  // 2021 to 2024 show 2011 to 2014
        kNoSystemSE = 2031,
        kNoVoiceStop = 2032,
        kAutoMute = 2033,
        kActors = 2041,
        kAllOn = 2042,
        kAllOff = 2043,
    };

    bool OnInit() override;
    bool OnApply() override;
    // Previews the trackbars' volumes in the sound kernel; the settings stay as they are.
    bool OnUpdate() override;
    bool OnCommand(int32_t id, int32_t code) override;
    // A voice switch was turned.
    bool OnNotify(int32_t id, const platform::NotifyHeader& header) override;
    // The kernel takes the settings' volumes again, so a cancelled preview does not stay.
    bool OnClose() override;

    // What the test buttons play, through the sound kernel's script commands.
    static constexpr const char* kTestMusic = "BGM101";
    static constexpr const char* kTestVoice = "YO_P01_0082";
    static constexpr const char* kTestEffect = "SE_028";
    static constexpr const char* kTestAmbience = "ENV_044";
};
