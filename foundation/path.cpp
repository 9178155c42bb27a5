/*
 * Works on engine paths, which are Shift-JIS byte strings with '\' separators. Each path is turned
 * into a CodeString with one code per character, separators, dots or pattern characters are found
 * there, and the result is turned back into bytes. The string helpers feed the file-system ones:
 * JoinPath and NormalizePath shape a path, WithoutTrailingSeparator strips the '\' that platform
 * calls are not given, and MakeDirectories ends a folder with '\' so MakeParentDirectories creates
 * it along with every missing folder above it. ProgramPaths fixes the data folder once, from the
 * program file's path in engine form.
 */
#include "foundation/path.h"

#include "foundation/str_util.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/text/codepage.h"

#include <algorithm>

namespace {

bool IsNameSeparator(char16_t c)
{
    return c == u':' || c == u'/' || c == u'\\';
}

// Unlike IsNameSeparator this leaves out ':', so ListFiles and IsSafeDataName split only on '/'
// and '\', and a ':' stays inside a name.
bool IsFolderSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Index of the last code for which is() holds, or npos.
template <class Predicate>
size_t FindLast(const CodeString& codes, Predicate is)
{
    // Counts down from size so the unsigned index never goes below zero; i - 1 is the code tested.
    for (size_t i = codes.size(); i > 0; --i) {
        if (is(codes[i - 1])) {
            return i - 1;
        }
    }
    return CodeString::npos;
}

// The path without one trailing '\', except that "\" alone stays: it is the root.
std::string WithoutTrailingSeparator(const std::string& path)
{
    CodeString codes = SjisToCodes(path);
    // size() > 1 keeps "\" as the root, and only one separator goes, so "a\\" becomes "a\".
    if (codes.size() > 1 && codes.back() == u'\\') {
        codes.pop_back();
        return CodesToSjis(codes);
    }
    return path;
}

// '*' any run of codes, '?' one code, ASCII case ignored; the whole name must be used up.
bool MatchesPattern(const CodeString& pattern, const CodeString& name)
{
    size_t p = 0;
    size_t n = 0;
    size_t starAt = CodeString::npos;  // the last '*' seen, to retry with one more code eaten
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || CodeEqualNoCase(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starAt != CodeString::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Once the name is used up, only trailing '*' may remain, each matching nothing: "a*" matches
    // "a", but "a?" does not.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

std::string GetFileNamePart(const std::string& path)
{
    CodeString codes = SjisToCodes(path);
    size_t last = FindLast(codes, IsNameSeparator);
    return last == CodeString::npos ? path : CodesToSjis(codes.substr(last + 1));
}

std::string GetDirectoryPart(const std::string& path)
{
    CodeString codes = SjisToCodes(path);
    size_t last = FindLast(codes, IsNameSeparator);
    // The separator itself is dropped, so "\a.txt" gives "" just as "a.txt" does.
    return last == CodeString::npos ? std::string() : CodesToSjis(codes.substr(0, last));
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    return NormalizePath(a + "\\" + b);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    CodeString codes = SjisToCodes(path);
    size_t separator = FindLast(codes, IsNameSeparator);
    size_t dot = FindLast(codes, [](char16_t c) { return c == u'.'; });
    size_t cut = codes.size();
    // A dot counts only inside the last name part. For "dir.d\file" the dot lies before the
    // separator, so with "txt" the result is "dir.d\file.txt".
    if (dot != CodeString::npos && (separator == CodeString::npos || dot > separator)) {
        cut = dot;
    }
    std::string result = CodesToSjis(codes.substr(0, cut));
    if (!extension.empty() && extension.front() != '.') {
        result += '.';
    }
    return result + extension;
}

std::string NormalizePath(const std::string& path)
{
    CodeString codes = SjisToCodes(path);
    CodeString out;
    out.reserve(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        char16_t c = codes[i] == u'/' ? u'\\' : codes[i];
        // i >= 2 lets the first two codes through unchecked, so a leading "\\" survives while
        // "a\\\b" becomes "a\b". By then at least two codes are in out, so back() has something to
        // read.
        if (c == u'\\' && i >= 2 && out.back() == u'\\') {
            continue;
        }
        out += c;
    }
    return CodesToSjis(out);
}

bool DirectoryExists(const std::string& path)
{
    return !path.empty() &&
           platform::GetPathKind(WithoutTrailingSeparator(path)) == platform::PathKind::Directory;
}

bool FileExists(const std::string& path)
{
    const platform::PathKind kind = platform::GetPathKind(path);
    return kind == platform::PathKind::File || kind == platform::PathKind::Other;
}

bool MakeDirectory(const std::string& path)
{
    return platform::MakeDirectory(WithoutTrailingSeparator(path));
}

// Walks up to the innermost folder that exists, then creates the ones below it outermost first:
// the same folders in the same order as cutting and recursing, without a recursion as deep as
// the path is long.
bool MakeParentDirectories(const CodeString& path)
{
    // Holds folders from innermost outward; they are created in reverse below.
    std::vector<std::string> missing;
    CodeString folder = path;
    for (;;) {
        // Each pass drops the last part. For "\a\b\" the folders tried are "\a\b", then "\a", then
        // "", which is the root and ends the walk.
        size_t last = folder.rfind(u'\\');
        // A relative path runs out of '\' here when even its first folder is missing, and false
        // comes back before anything is created.
        if (last == CodeString::npos) {
            return false;
        }
        folder.resize(last);
        if (folder.empty()) {
            break;  // the root before a leading '\'
        }
        std::string text = CodesToSjis(folder);
        if (DirectoryExists(text)) {
            break;
        }
        missing.push_back(std::move(text));
    }
    // Outermost first, so each MakeDirectory finds its parent already there. The first failure
    // stops the rest, and the folders already made stay.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!MakeDirectory(*it)) {
            return false;
        }
    }
    return true;
}

bool MakeDirectories(const std::string& folder)
{
    // The appended '\' makes the folder itself the part before the last separator, so it is
    // created too. NormalizePath merges it with a '\' the folder already ended with.
    return MakeParentDirectories(SjisToCodes(NormalizePath(folder + "\\")));
}

bool MakeFileDirectory(const std::string& path)
{
    return MakeDirectories(GetDirectoryPart(path));
}

bool DeletePath(const std::string& path)
{
    if (DirectoryExists(path)) {
        // The trailing '\' is stripped only for a folder; a file path goes to RemoveFile as given.
        return platform::RemoveDirectory(WithoutTrailingSeparator(path));
    }
    if (FileExists(path)) {
        return platform::RemoveFile(path);
    }
    return false;
}

bool MovePath(const std::string& from, const std::string& to)
{
    return platform::MovePath(from, to);
}

bool ListFiles(std::vector<std::string>& out, const std::string& pattern, bool byTime)
{
    out.clear();
    CodeString codes = SjisToCodes(pattern);
    // Split on the last '/' or '\' only, so a ':' stays part of the name pattern.
    size_t last = FindLast(codes, IsFolderSeparator);
    std::string folder;
    CodeString namePattern = codes;
    if (last != CodeString::npos) {
        // "\name" lists the root, whose engine path is "\".
        folder = CodesToSjis(codes.substr(0, last == 0 ? 1 : last));
        namePattern = codes.substr(last + 1);
    }
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(folder, entries)) {
        return false;
    }
    bool anyMatch = false;
    std::vector<platform::DirectoryEntry> files;
    for (platform::DirectoryEntry& entry : entries) {
        // Folders take part in matching, so a pattern that matches only folders returns true with
        // out empty.
        if (!MatchesPattern(namePattern, SjisToCodes(entry.name))) {
            continue;
        }
        anyMatch = true;
        if (!entry.isDirectory) {
            files.push_back(std::move(entry));
        }
    }
    if (!anyMatch) {
        return false;
    }
    // Name order first; the stable sort by time that follows keeps name order among files of equal
    // time.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return str_cmpi()(a.name, b.name); });
    if (byTime) {
        std::stable_sort(files.begin(), files.end(),
                         [](const auto& a, const auto& b) { return a.modified > b.modified; });
    }
    out.reserve(files.size());
    for (platform::DirectoryEntry& file : files) {
        out.push_back(std::move(file.name));
    }
    return true;
}

std::string GetShownPath(const std::string& path)
{
    std::string native;
    if (!platform::TranslatePath(path, native)) {
        // Falls back to the engine path, so there is always something to show.
        return path;
    }
    return platform::ShownName(native);
}

std::string GetModulePath()
{
    std::string path;
    if (!platform::ToEnginePath(platform::GetProgramPath(), path)) {
        return {};
    }
    return path;
}

std::string GetModuleDirectory()
{
    return GetDirectoryPart(GetModulePath());
}

bool IsSafeDataName(const std::string& name)
{
    CodeString codes = SjisToCodes(name);
    // The join collapses the separators a name begins with into the one after the folder.
    size_t start = 0;
    while (start < codes.size() && IsFolderSeparator(codes[start])) {
        ++start;
    }
    if (start == codes.size()) {
        return false;
    }
    // start <= size gives a path that ends in a separator one last, empty component, which is not
    // "..". Example: "a\..\b" splits into "a", "..", "b" and is refused, while "a..b" or "..."
    // passes, since only a whole ".." component counts.
    while (start <= codes.size()) {
        size_t end = start;
        while (end < codes.size() && !IsFolderSeparator(codes[end])) {
            ++end;
        }
        if (codes.compare(start, end - start, u"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string GetWritableDirectory(const std::string& productId)
{
    std::string programFolder = GetModuleDirectory();
    if (!programFolder.empty() && platform::IsWritableDirectory(programFolder)) {
        return programFolder;
    }
    CodeString id = SjisToCodes(productId);
    // Done before the checks, so an id of "\" becomes "_" and is accepted, while "." and ".." are
    // refused.
    std::replace_if(id.begin(), id.end(), IsFolderSeparator, u'_');
    std::string home;
    if (id.empty() || id == u"." || id == u".." ||
        !platform::ToEnginePath(platform::GetUserDataHome(), home) || home.empty()) {
        return {};
    }
    std::string folder = JoinPath(JoinPath(home, "VeskVosk"), CodesToSjis(id));
    if (!DirectoryExists(folder) && !MakeDirectories(folder)) {
        return {};
    }
    return folder;
}

ProgramPaths& ProgramPaths::Instance()
{
    static ProgramPaths paths;
    return paths;
}

ProgramPaths::ProgramPaths()
{
    CodeString module = SjisToCodes(GetModulePath());
    size_t last = module.rfind(u'\\');
    // The cut falls after the '\', so the folder keeps its separator and "data\" is appended
    // directly. With no '\' or no known path, the folder is "".
    std::string folder = last == CodeString::npos ? std::string() : CodesToSjis(module.substr(0, last + 1));
    dataFolder = StrFormat("%sdata\\", folder.c_str());
}
