#pragma once
#include <string>

// The path of a file of the "save" folder ("save\" + name): in the program folder when it can be
// written, else in the user's data folder for the game's product id. Resolved at every call, so
// it follows the configuration loaded last.
std::string GetSaveFilePath(const std::string& name);
// Tests: the save folder lives in folder instead; "" returns to the program's own.
void SetSaveFolderForTest(const std::string& folder);
