#pragma once

// The script's sound kernel. Only what the event pump and the settings need is declared so far.
class cKernelSound {
public:
    // Once per frame: halves the music while a voice plays when "AutoMute" is on.
    static void Update();
    // After the settings change: the volume settings take effect on what plays.
    static void ApplyVolumes();
};
