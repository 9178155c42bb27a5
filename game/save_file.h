#pragma once
#include <string>

class cStream;

// The path of a file of the "save" folder ("save\" + name): in the program folder when it can be
// written, else in the user's data folder for the game's product id. Resolved at every call, so
// it follows the configuration loaded last.
std::string GetSaveFilePath(const std::string& name);
// Tests: the save folder is folder instead; "" returns to the program's own.
void SetSaveFolderForTest(const std::string& folder);

// A memory stream holding the whole file, positioned at its start; false when the file cannot be
// read (out is then empty).
bool ReadSaveFile(const std::string& path, cStream& out);
// The whole of bytes (a memory stream) as the new contents of path, its folder made when
// missing. The previous file is replaced only by a complete new one; false when it was not.
bool WriteSaveFile(const std::string& path, cStream& bytes);
