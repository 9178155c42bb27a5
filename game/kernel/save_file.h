#pragma once
#include <string>
#include <vector>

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
// The whole of bytes (a memory stream) as the new contents of path. The game's save folder is made
// when missing; any other missing folder fails the write. The previous file is replaced only by a
// complete new one; false when it was not. The end's bound waits for it.
bool WriteSaveFile(const std::string& path, cStream& bytes);

// The whole of bytes as the new contents of newestFirst[0], once every older file has moved down
// one place and the last one has been dropped (a place whose file above is missing is left
// empty). At every moment each of the files is whole, the one it was or the one it becomes; a
// stop part-way leaves only temporaries behind, which RemoveSaveLeftovers clears. False, with
// nothing moved, when anything but a file stands at one of the places; false when the new
// contents could not be written or a file could not move down: the files moved so far stay
// moved (each file above them is still there) and the new contents are dropped.
bool WriteRotatedSaveFile(const std::vector<std::string>& newestFirst, cStream& bytes);

// Removes the temporaries that writers stopped part-way (a crash, a kill) left in the save
// folder. Only while nothing else writes there: at the start, before the first save.
void RemoveSaveLeftovers();
