#pragma once
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "game/program/command.h"

#include <string>

// The game's save folder is the given one while the guard lives. The global values the test
// leaves behind go with the guard, with any change to them not written yet: no later configuration
// load writes them into another test's folder or gives them to its names. Whether a quick save
// can be loaded is asked of the program's own folder again.
class TestSaveFolder {
public:
    explicit TestSaveFolder(const std::string& folder) { SetSaveFolderForTest(folder); }
    ~TestSaveFolder()
    {
        cKernelSystem::ForgetGlobalsForTest();
        SetSaveFolderForTest("");
        RefreshQuickSave();
    }
    TestSaveFolder(const TestSaveFolder&) = delete;
    TestSaveFolder& operator=(const TestSaveFolder&) = delete;
};
