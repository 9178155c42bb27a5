/*
 * Drives the engine's script interpreter over a game's scripts so it writes its player files.
 * PlayGame runs each script for at most kSteps steps, the one named saveIn last so the save
 * catches it mid-run, saves slot 0, then stops the script and writes the read record, global data
 * and settings. Each file is then read back from where the engine put it. The read record is
 * written only after Stop, which commits the lines read.
 */
#include "fuzz/seeds/player_files.h"

#include "foundation/stream.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/program/events.h"
#include "game/script/script.h"
#include "game/script/script_log.h"
#include "game/settings/option.h"

namespace seeds {

namespace {

// Enough steps for a script's opening pictures, music and first messages.
constexpr int kSteps = 60;

void Run(const std::string& script)
{
    cScript* interpreter = cScript::Instance();
    // A script that fails to start is passed over without an error; the loop ends when Step
    // returns false or after kSteps.
    if (interpreter->Start(script.c_str())) {
        for (int step = 0; step < kSteps && interpreter->Step(); ++step) {
        }
    }
}

bool ReadBack(const std::string& path, std::string& bytes, std::string& error)
{
    cStream file(cStream::kOpenRead, path.c_str());
    bytes.resize(file.GetSize());
    // A missing file and an empty one both count as not written.
    if (bytes.empty() || !file.Read(bytes.data(), uint32_t(bytes.size()))) {
        error = "the engine did not write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool PlayGame(const std::vector<std::string>& scripts, const std::string& saveIn, PlayerFiles& out,
              std::string& error)
{
    // Every frame loop leaves at once: messages, choices and effects pass without a player.
    cEvents::Instance()->SetEnabled(false);
    for (const std::string& script : scripts) {
        // The save script is left out here so that it runs last, right before Save.
        if (script != saveIn) {
            Run(script);
        }
    }
    Run(saveIn);
    const bool saved = cKernel::Instance()->Save(0);
    // Stopping commits the lines read to the record.
    cScript::Instance()->Stop();
    SaveReadRecord();
    cKernelSystem::Instance()->SaveGlobal();
    gOption.Save();
    // The other files are written even when the save failed; the failure is reported only
    // afterwards.
    if (!saved) {
        error = "the game could not be saved in " + saveIn;
        return false;
    }
    // Stops at the first file that cannot be read back, leaving error naming it; earlier fields of
    // out stay filled.
    return ReadBack(GetSaveFilePath("global.dat"), out.globalData, error) &&
           ReadBack(GetSaveFilePath("readed.dat"), out.readRecord, error) &&
           ReadBack(GetSaveFilePath("save000.sav"), out.slot, error) &&
           ReadBack(cOption::GetSettingsPath(), out.settings, error);
}

}  // namespace seeds
