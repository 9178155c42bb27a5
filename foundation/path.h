#pragma once
#include "foundation/sjis.h"

#include <string>
#include <vector>

// Paths are Shift-JIS byte strings with '\' separators; a leading '\' marks an absolute path
// (the root plays the part of a drive). Separators are looked for by character, so a trail
// byte 0x5C is never one. ':', '/' and '\' all end a folder part, as a drive colon would.

// The text after the last separator; the whole path when there is none.
std::string GetFileNamePart(const std::string& path);
// The text before the last separator; "" when there is none ("C:b.txt" gives "C").
std::string GetDirectoryPart(const std::string& path);
// NormalizePath of a + "\" + b.
std::string JoinPath(const std::string& a, const std::string& b);
// Replaces the text from the last '.' after the last separator (or appends at the end) with
// "." and extension; an extension that begins with '.' brings its own, and "" removes it.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// '/' becomes '\'; from the second character on, each run of '\' becomes one, so a path that
// begins with two or more keeps exactly two.
std::string NormalizePath(const std::string& path);

// One trailing '\' is ignored; "" is no folder.
bool DirectoryExists(const std::string& path);
// Anything but a folder: a pipe, a socket or a device is there too, as a file no one can read.
bool FileExists(const std::string& path);
// One trailing '\' is ignored; false when the folder exists already.
bool MakeDirectory(const std::string& path);
// Creates the folders of everything before the last '\', outermost first. A relative path whose
// first folder is missing cannot be made ("save\x" fails when "save" is missing).
bool MakeParentDirectories(const CodeString& path);
// The folder and every missing folder above it.
bool MakeDirectories(const std::string& folder);
// The folders above a file.
bool MakeFileDirectory(const std::string& path);
// Removes an empty folder or a file; false when neither exists.
bool DeletePath(const std::string& path);
// Fails when to exists.
bool MovePath(const std::string& from, const std::string& to);

// The names (without folder) of the files of one folder whose names match the pattern's last
// part: '*' any run of characters, '?' one character, ASCII case ignored. Ordered by str_cmpi;
// with byTime newest last-write time first, names of equal times in that order. False when the
// folder cannot be read or nothing in it (files or folders) matches.
bool ListFiles(std::vector<std::string>& out, const std::string& pattern, bool byTime);

// The path as the file system spells the entries it names, with its own separators, for telling a
// person where a file is (a name that is not UTF-8 read as Shift-JIS); the path itself when it
// cannot be converted. Never for opening.
std::string GetShownPath(const std::string& path);

// The program file's absolute path as the program was started; "" when unknown.
std::string GetModulePath();
// The program folder, without a trailing '\'.
std::string GetModuleDirectory();

// Whether a name taken from game data stays inside the folder JoinPath joins it to: something
// besides separators, and no ".." component. Separators it begins with are collapsed by the join
// ("\sound\x.ogg" is the folder's sound\x.ogg), so nothing outside the folder is ever read.
bool IsSafeDataName(const std::string& name);

// The folder for save data and the settings file: the program folder when it is writable, else
// <user data folder>\VeskVosk\<product id>, created when missing. "" when there is none (no
// user data folder, or a product id that is empty, "." or ".."; separators in the id become '_').
std::string GetWritableDirectory(const std::string& productId);

// Folders fixed at first use and kept for the life of the program.
class ProgramPaths {
public:
    static ProgramPaths& Instance();
    // The program folder followed by "data\"; just "data\" when the program path is unknown.
    const std::string& GetDataFolder() const { return dataFolder; }

private:
    ProgramPaths();
    std::string dataFolder;
};
