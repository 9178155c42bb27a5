/*
 * Records the number of each system sound and the name of each voice asked for, and plays nothing.
 * Constructing one installs it as the sound kernel, and destroying it installs none, so it must
 * outlive the code under test.
 */
#pragma once
#include "game/kernel/kernel_sound.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes down the system sounds and the voices; plays nothing.
class SoundLog final : public cKernelSound {
public:
    SoundLog() { cKernelSound::InstallForTest(this); }
    ~SoundLog() override { cKernelSound::InstallForTest(nullptr); }
    void PlaySystemSE(int number) override { played.push_back(number); }
    bool PlayVoice(const char* name) override
    {
        // The name is copied into a std::string, so the caller's pointer need not outlive the
        // call.
        voices.emplace_back(name);
        return true;
    }
    bool StopVoice() override { return true; }
    bool IsVoicePlaying() override { return false; }
    bool Update() override { return true; }
    void SetBGMVolume(uint32_t) override {}
    void SetENVVolume(uint32_t) override {}
    void SetVoiceVolume(int32_t) override {}
    void SetSEVolume(int32_t) override {}
    void ApplyVolumes() override {}
    bool CmdBGM(const char*) override { return true; }
    bool CmdENV(const char*) override { return true; }
    bool CmdSE(const char*) override { return true; }
    void StopAll() override {}
    void StopEffects() override {}
    void Serialize(cSave&, bool) override {}

    std::vector<int> played;
    std::vector<std::string> voices;
};
