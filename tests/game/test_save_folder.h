#pragma once
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/program/command.h"
#include "game/script/script_log.h"

#include <string>

// The game's save folder is the given one while the guard lives. What the folder's global files
// hold in memory goes with the guard: the global values the test leaves behind, with any change to
// them not written yet (no later configuration load writes them into another test's folder or
// gives them to its names), and the lines read. Whether a quick save can be loaded is asked of the
// program's own folder again.
class TestSaveFolder {
public:
    explicit TestSaveFolder(const std::string& folder) { SetSaveFolderForTest(folder); }
    ~TestSaveFolder()
    {
        cKernelSystem::ForgetGlobalsForTest();
        cScriptLog::GlobalMap().clear();
        SetSaveFolderForTest("");
        RefreshQuickSave();
    }
    TestSaveFolder(const TestSaveFolder&) = delete;
    TestSaveFolder& operator=(const TestSaveFolder&) = delete;
};
