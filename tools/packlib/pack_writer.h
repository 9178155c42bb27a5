#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes pack archives the engine's cFilePack reads: the index sorted by str_cmpi with scrambled
// names, then every entry's data in index order, scrambled with its key byte unless it is 0.
// Entry names are Shift-JIS with '\' separators and no leading '\'; paths are engine paths.
class cPackWriter {
public:
    struct cEntry {
        std::string name;
        uint8_t key = 0;
        std::vector<uint8_t> data;  // used when source is empty
        std::string source;         // a file whose bytes are read when the pack is written
    };

    explicit cPackWriter(uint32_t priority) : priority(priority) {}

    void AddData(std::string name, std::vector<uint8_t> data, uint8_t key);
    void AddFile(std::string name, std::string source, uint8_t key);
    // Every file under folder, named by its path relative to folder. False, with error set, when a
    // folder cannot be read or is nested too deep (a link loop).
    bool AddFolder(const std::string& folder, bool plain, std::string& error);

    // The pack's bytes. False, with error set, for a name that is empty, longer than 255 bytes or
    // holds a NUL, for two names equal ignoring ASCII case, for a source file that cannot be read,
    // and for a pack that would pass 4 GiB (its offsets are 32-bit).
    bool Build(std::vector<uint8_t>& out, std::string& error) const;
    // The same bytes into a file, which is replaced only when everything was written. The whole
    // pack is held in memory meanwhile.
    bool Write(const std::string& path, std::string& error) const;

    // The key byte a scrambled entry gets: 1 to 255, varied by name.
    static uint8_t KeyFor(const std::string& name);

private:
    struct cLayout {
        std::vector<const cEntry*> order;  // sorted by name
        std::vector<uint64_t> sizes;       // data size of each entry in that order
    };
    bool Plan(cLayout& layout, std::string& error) const;
    void AppendIndex(const cLayout& layout, std::vector<uint8_t>& out) const;

    uint32_t priority;
    std::vector<cEntry> entries;
};
