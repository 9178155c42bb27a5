#include "platform/files/key_store.h"

#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/system/display_adapters.h"
#include "platform/system/system_facts.h"
#include "platform/text/cp932_bytes.h"

#include <algorithm>
#include <cstdlib>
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

// The program of an Exec= line: its first word, quoted or not.
std::string ExecProgram(const std::string& exec)
{
    if (!exec.empty() && exec.front() == '"') {
        size_t close = exec.find('"', 1);
        return close == std::string::npos ? std::string() : exec.substr(1, close - 1);
    }
    return exec.substr(0, exec.find(' '));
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
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    const std::string program = ExecProgram(exec);
    if (!program.empty() && program.front() == '/') {
        return std::filesystem::path(program).parent_path().string();
    }
    return {};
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
