#include "platform/files/key_store.h"

#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/system/display_adapters.h"
#include "platform/system/system_facts.h"
#include "platform/text/cp932_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace platform {

namespace {

struct Key {
    std::vector<std::pair<std::string, std::unique_ptr<Key>>> subkeys;
    std::vector<std::pair<std::string, std::string>> values;

    Key* Find(std::string_view name) const
    {
        for (const auto& [subName, subkey] : subkeys) {
            if (EqualAsciiNoCase(subName, name)) {
                return subkey.get();
            }
        }
        return nullptr;
    }

    Key& Child(std::string_view name)
    {
        if (Key* found = Find(name)) {
            return *found;
        }
        subkeys.emplace_back(std::string(name), std::make_unique<Key>());
        return *subkeys.back().second;
    }

    Key& Path(std::string_view path)
    {
        Key* key = this;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = std::min(path.find('\\', start), path.size());
            key = &key->Child(path.substr(start, end - start));
            start = end + 1;
        }
        return *key;
    }

    // A text value, stored with its NUL.
    void SetText(std::string name, std::string_view text)
    {
        std::string bytes(text);
        bytes += '\0';
        values.emplace_back(std::move(name), std::move(bytes));
    }
};

struct Store {
    Key classesRoot;
    Key currentUser;
    Key localMachine;
    std::map<KeyHandle, const Key*> open;
    KeyHandle nextHandle = 1;
};

void AddDisplayClasses(Key& localMachine)
{
    Key& classes = localMachine.Path("SYSTEM\\CurrentControlSet\\Control\\Class");
    std::vector<DisplayAdapter> adapters = ListDisplayAdapters();
    if (adapters.empty()) {
        DisplayAdapter windowSystem;
        windowSystem.card = "display";
        windowSystem.driver = GetWindowSystemName();
        adapters.push_back(windowSystem);
    }
    for (const DisplayAdapter& adapter : adapters) {
        Key& cls = classes.Child(adapter.card);
        cls.SetText("Class", "Display");
        std::string description = adapter.driver;
        if (!adapter.device.empty()) {
            description += (description.empty() ? "" : " ") + adapter.device;
        }
        cls.Child("0000").SetText("DriverDesc", description);
    }
}

void AddInstallerFolders(Key& localMachine)
{
    Key& folders = localMachine.Path("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders");
    for (const std::string& folder : ListInstallerFolders(GetApplicationFolders())) {
        std::string engine;
        if (ToEnginePath(folder, engine)) {
            folders.SetText(engine, "");
        }
    }
}

Store& TheStore()
{
    static Store store = [] {
        Store built;
        AddDisplayClasses(built.localMachine);
        AddInstallerFolders(built.localMachine);
        return built;
    }();
    return store;
}

const Key* Resolve(Store& store, KeyHandle handle)
{
    switch (handle) {
    case kClassesRoot:
        return &store.classesRoot;
    case kCurrentUser:
        return &store.currentUser;
    case kLocalMachine:
        return &store.localMachine;
    default:
        break;
    }
    auto found = store.open.find(handle);
    return found == store.open.end() ? nullptr : found->second;
}

// The value of a "Key=value" line of a desktop entry's main group.
std::string EntryValue(const std::string& line, std::string_view key)
{
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0) {
        return {};
    }
    size_t at = key.size();
    while (at < line.size() && line[at] == ' ') {
        ++at;
    }
    if (at >= line.size() || line[at] != '=') {
        return {};
    }
    ++at;
    while (at < line.size() && line[at] == ' ') {
        ++at;
    }
    return line.substr(at);
}

// How the bytes of a desktop entry's value are read. The format escapes a backslash as "\\" and
// a space, a line feed, a tab and a carriage return as "\s", "\n", "\t" and "\r" in every string
// value, and Exec= quotes an argument and escapes '"', '`', '$' and '\' inside the quotes on top
// of that. Entries written for games unpacked from Japanese archives carry their Shift-JIS bytes
// as they are, so the second byte of ソ or 表, the backslash's 0x5C, stands alone: read by the
// format, it would eat the byte after it.
enum class Reading {
    kFormat,    // every backslash escapes, as the format says
    kShiftJis,  // the same, except the byte after a Shift-JIS lead byte: that character's own
    kRaw,       // no escapes: the bytes as they stand
};
constexpr Reading kReadings[] = {Reading::kFormat, Reading::kShiftJis, Reading::kRaw};

// Whether text[at] is a lead byte whose trail the reading keeps as its own.
bool KeepsPair(std::string_view text, size_t at, Reading reading)
{
    return reading == Reading::kShiftJis && IsCp932Lead(static_cast<uint8_t>(text[at])) && at + 1 < text.size();
}

// A string value as the reading takes it. An escape the format does not know stays as written.
std::string StringValue(std::string_view value, Reading reading)
{
    if (reading == Reading::kRaw) {
        return std::string(value);
    }
    static constexpr std::string_view kEscaped = "sntr\\";
    static constexpr std::string_view kMeant = " \n\t\r\\";
    std::string text;
    for (size_t at = 0; at < value.size(); ++at) {
        const size_t escape = value[at] == '\\' && at + 1 < value.size() ? kEscaped.find(value[at + 1]) : std::string_view::npos;
        if (KeepsPair(value, at, reading)) {
            text += value.substr(at++, 2);
        } else if (escape != std::string_view::npos) {
            text += kMeant[escape];
            ++at;
        } else {
            text += value[at];
        }
    }
    return text;
}

// The program of an Exec= value (a string value already read): its first word, quoted or not,
// with the quoting's own escapes and "%%" read as a percent sign. "" for a quote never closed.
std::string ExecProgram(std::string_view exec, Reading reading)
{
    std::string word;
    if (exec.empty() || exec.front() != '"') {
        word = exec.substr(0, exec.find_first_of(" \t"));
    } else {
        size_t at = 1;
        for (; at < exec.size() && exec[at] != '"'; ++at) {
            if (KeepsPair(exec, at, reading)) {
                word += exec.substr(at++, 2);
            } else if (reading != Reading::kRaw && exec[at] == '\\' && at + 1 < exec.size() &&
                       std::strchr("\"`$\\", exec[at + 1])) {
                word += exec[++at];
            } else {
                word += exec[at];
            }
        }
        if (at >= exec.size()) {
            return {};
        }
    }
    std::string program;
    for (size_t at = 0; at < word.size(); ++at) {
        program += word[at];
        at += word.compare(at, 2, "%%") == 0 ? 1 : 0;
    }
    return program;
}

// The text of a desktop entry file, through the opener of regular files: anything else found at
// the path, even put there after the folder was listed, is neither waited on nor read. Entries are
// a few lines; a file beyond kMostEntryBytes is read only that far.
std::string ReadEntry(const std::filesystem::path& file)
{
    constexpr size_t kMostEntryBytes = 1 << 20;
    std::string enginePath;
    std::string text;
    if (!ToEnginePath(file.string(), enginePath) || !ReadWholeFile(enginePath, kMostEntryBytes, text)) {
        return {};
    }
    return text;
}

// The folder a desktop entry file starts its program in; "" when it names none.
std::string EntryFolder(const std::filesystem::path& file)
{
    std::istringstream in(ReadEntry(file));
    std::string line;
    bool mainGroup = false;
    std::string path;
    std::string exec;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            mainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!mainGroup) {
            continue;
        }
        if (path.empty()) {
            path = EntryValue(line, "Path");
        }
        if (exec.empty()) {
            exec = EntryValue(line, "Exec");
        }
    }
    // The folders the entry may mean, one for each reading of its bytes: its Path=, else the
    // folder of its Exec= program when that is absolute; and the names its program may have.
    std::vector<std::string> folders;
    std::vector<std::string> programs;
    for (Reading reading : kReadings) {
        const std::string folder = StringValue(path, reading);
        if (!folder.empty() && folder.front() == '/') {
            folders.push_back(folder);
        }
        programs.push_back(ExecProgram(StringValue(exec, reading), reading));
    }
    if (folders.empty()) {
        for (const std::string& program : programs) {
            if (!program.empty() && program.front() == '/') {
                folders.push_back(std::filesystem::path(program).parent_path().string());
            }
        }
    }
    // Where the readings differ, the bytes were written one way, not both: the reading that names
    // a folder holding the entry's program is the one meant, else one that names a folder at all,
    // else the format's own.
    const auto holdsProgram = [&](const std::string& folder) {
        return std::any_of(programs.begin(), programs.end(), [&](const std::string& program) {
            const std::filesystem::path name = std::filesystem::path(program).filename();
            std::error_code error;
            return !name.empty() && std::filesystem::exists(std::filesystem::path(folder) / name, error);
        });
    };
    for (const std::string& folder : folders) {
        if (holdsProgram(folder)) {
            return folder;
        }
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) {
            return folder;
        }
    }
    return folders.empty() ? std::string() : folders.front();
}

}  // namespace

KeyHandle OpenKey(KeyHandle parent, std::string_view path)
{
    Store& store = TheStore();
    const Key* key = Resolve(store, parent);
    size_t start = 0;
    while (key && start <= path.size()) {
        size_t end = std::min(path.find('\\', start), path.size());
        std::string_view name = path.substr(start, end - start);
        // An empty path, or a trailing separator, names the key itself.
        if (!name.empty()) {
            key = key->Find(name);
        }
        start = end + 1;
    }
    if (!key) {
        return 0;
    }
    KeyHandle handle = store.nextHandle++;
    store.open.emplace(handle, key);
    return handle;
}

bool CloseKey(KeyHandle key)
{
    return TheStore().open.erase(key) == 1;
}

bool QueryKeyValue(KeyHandle key, std::string_view name, std::string& bytes)
{
    const Key* found = Resolve(TheStore(), key);
    if (!found) {
        return false;
    }
    for (const auto& [valueName, value] : found->values) {
        if (EqualAsciiNoCase(valueName, name)) {
            bytes = value;
            return true;
        }
    }
    return false;
}

bool EnumSubKey(KeyHandle key, uint32_t index, std::string& name)
{
    const Key* found = Resolve(TheStore(), key);
    if (!found || index >= found->subkeys.size()) {
        return false;
    }
    name = found->subkeys[index].first;
    return true;
}

bool EnumValueName(KeyHandle key, uint32_t index, std::string& name)
{
    const Key* found = Resolve(TheStore(), key);
    if (!found || index >= found->values.size()) {
        return false;
    }
    name = found->values[index].first;
    return true;
}

std::vector<std::string> ListInstallerFolders(const std::vector<std::string>& applicationFolders)
{
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    for (const std::string& applications : applicationFolders) {
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator it(applications, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".desktop") {
                entries.push_back(it->path());
            }
        }
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            std::string folder = EntryFolder(entry);
            if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
            }
        }
    }
    return folders;
}

std::vector<std::string> GetApplicationFolders()
{
    std::vector<std::string> folders;
    if (std::string dataHome = GetUserDataHome(); !dataHome.empty()) {
        folders.push_back(dataHome + "/applications");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') {
            folders.push_back(dir + "/applications");
        }
        start = end + 1;
    }
    return folders;
}

}  // namespace platform
