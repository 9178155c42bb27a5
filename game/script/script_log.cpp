/*
 * Keeps, per script file, which lines the player has read as sorted runs of line numbers, and
 * keeps every file's runs in a record file between runs of the program. A cScriptLog's impl widens
 * an open run as lines are marked. Break closes that run and merges it with the file's entry in
 * the shared map, so the local copy and the map both end up holding the union. ReadReadRecord and
 * WriteReadRecord turn the whole map into the big-endian byte layout and back. LoadReadRecord and
 * SaveReadRecord tie them to the save folder.
 */
#include "game/script/script_log.h"

#include "foundation/debug_log.h"
#include "foundation/stream.h"
#include "game/kernel/save_file.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// No run open.
constexpr int32_t kNoLine = INT32_MIN;

const char kReadRecordName[] = "readed.dat";

// A failed write was told, and none has succeeded since: the player is told once, however often
// the record is written meanwhile.
bool toldUnwritten = false;

bool ByFirstLine(const cScriptLog::cSeqNode& a, const cScriptLog::cSeqNode& b)
{
    return a.first < b.first;
}

}  // namespace

class cScriptLog::impl {
public:
    ~impl() { Reset(); }

    void Reset()
    {
        Break();
        name.clear();
        runs.clear();
    }

    // A run counts only when both ends are set; kNoLine in either end means no line was marked
    // since the last break. Merge still runs without a new run, so the local runs take in the
    // map's entry each time.
    void Break()
    {
        if (first >= 0 && last >= 0) {
            runs.push_back({first, last});
        }
        Merge();
        first = kNoLine;
        last = kNoLine;
    }

    // Joins the file's runs with the global entry's into runs that neither overlap nor touch.
    // Runs read from a file may hold any numbers, so the walk is done in 64 bits.
    void Merge()
    {
        cGlobalMap& map = GlobalMap();
        auto entry = map.find(name);
        if (entry != map.end()) {
            runs.insert(runs.end(), entry->second.begin(), entry->second.end());
        }
        std::stable_sort(runs.begin(), runs.end(), ByFirstLine);
        std::vector<cSeqNode> merged;
        int64_t pendingFirst = kNoLine;
        int64_t pendingLast = kNoLine;
        for (const cSeqNode& run : runs) {
            // A run that starts at most one past the pending end joins it. With {0,4} pending,
            // {5,9} extends it to {0,9}, while {12,12} starts a new run.
            if (run.first > pendingLast + 1) {
                // A pending run whose first line is negative is dropped, along with whatever
                // merged into it; this is how the initial kNoLine pending run is skipped.
                if (pendingFirst >= 0) {
                    merged.push_back({static_cast<int32_t>(pendingFirst), static_cast<int32_t>(pendingLast)});
                }
                pendingFirst = run.first;
                pendingLast = run.last;
            } else {
                pendingLast = std::max<int64_t>(pendingLast, run.last);
            }
        }
        if (pendingFirst >= 0) {
            merged.push_back({static_cast<int32_t>(pendingFirst), static_cast<int32_t>(pendingLast)});
        }
        runs = std::move(merged);
        if (!name.empty() && !runs.empty()) {
            map[name] = runs;
        }
    }

    std::vector<cSeqNode> runs;  // ascending first lines
    int32_t first = kNoLine;
    int32_t last = kNoLine;
    std::string name;
};

// The map is built first, so it is destroyed at exit after every record whose file is still open
// then, each of which merges its last run into it.
cScriptLog::cScriptLog() : m_impl((GlobalMap(), new impl)) {}

cScriptLog::~cScriptLog() = default;

void cScriptLog::SetFile(const char* fileName)
{
    // Reset breaks the previously bound file's run under its old name before the name changes.
    m_impl->Reset();
    m_impl->name = fileName ? fileName : "";
    const cGlobalMap& map = GlobalMap();
    auto entry = map.find(m_impl->name);
    if (entry != map.end()) {
        m_impl->runs = entry->second;
        // Entries from ReadReadRecord keep their runs in file order, so the copy is sorted before
        // IsRead searches it.
        std::stable_sort(m_impl->runs.begin(), m_impl->runs.end(), ByFirstLine);
    }
}

void cScriptLog::Reset()
{
    m_impl->Reset();
}

void cScriptLog::SetLineRead(int32_t line)
{
    // A negative first means no run is open, so the first marked line opens one. Later lines only
    // push the ends outward: marking 7 then 3 gives {3,7}, which covers the lines between.
    if (m_impl->first < 0 || line < m_impl->first) {
        m_impl->first = line;
    }
    if (m_impl->last < line) {
        m_impl->last = line;
    }
}

void cScriptLog::Break()
{
    m_impl->Break();
}

bool cScriptLog::IsRead(int32_t line) const
{
    const std::vector<cSeqNode>& runs = m_impl->runs;
    auto after = std::upper_bound(runs.begin(), runs.end(), cSeqNode{line, line}, ByFirstLine);
    return after != runs.begin() && std::prev(after)->last >= line;
}

cScriptLog::cGlobalMap& cScriptLog::GlobalMap()
{
    static cGlobalMap map;
    return map;
}

bool ReadReadRecord(cStream& stream, cScriptLog::cGlobalMap& map)
{
    char signature[sizeof kReadRecordSignature];
    uint32_t count = 0;
    if (!stream.Read(signature, sizeof signature) ||
        std::memcmp(signature, kReadRecordSignature, sizeof signature) != 0 || !ReadBE32(stream, count)) {
        return false;
    }
    map.clear();
    // Counts are not trusted: every run is read before it is stored, so the data's end stops a
    // count that is too large.
    for (uint32_t i = 0; i < count; ++i) {
        char length = 0;
        std::string name;
        uint32_t runs = 0;
        if (!stream.ReadByte(length)) {
            return false;
        }
        // The length is read into a char, which may be signed; the uint8_t cast keeps lengths 128
        // to 255 from turning negative.
        name.resize(static_cast<uint8_t>(length));
        if ((!name.empty() && !stream.Read(name.data(), static_cast<uint32_t>(name.size()))) ||
            !ReadBE32(stream, runs)) {
            return false;
        }
        // Because the map's comparator ignores case, names that differ only in case append to one
        // entry. Runs are stored unsorted and unmerged; SetFile and Merge sort them later.
        std::vector<cScriptLog::cSeqNode>& entry = map[name];
        for (uint32_t j = 0; j < runs; ++j) {
            cScriptLog::cSeqNode run;
            if (!ReadBE32(stream, run.first) || !ReadBE32(stream, run.last)) {
                return false;
            }
            entry.push_back(run);
        }
    }
    return true;
}

bool WriteReadRecord(cStream& stream, const cScriptLog::cGlobalMap& map)
{
    // Counted in a first pass so that the count written before the entries matches what the second
    // pass writes; both passes skip names too long for the length byte.
    uint32_t count = 0;
    for (const auto& [name, runs] : map) {
        count += name.size() < 256 ? 1 : 0;
    }
    if (!stream.Write(kReadRecordSignature, sizeof kReadRecordSignature) || !WriteBE32(stream, count)) {
        return false;
    }
    for (const auto& [name, runs] : map) {
        if (name.size() >= 256) {
            continue;
        }
        if (!stream.WriteByte(static_cast<uint8_t>(name.size())) ||
            (!name.empty() && !stream.Write(name.data(), static_cast<uint32_t>(name.size()))) ||
            !WriteBE32(stream, static_cast<uint32_t>(runs.size()))) {
            return false;
        }
        for (const cScriptLog::cSeqNode& run : runs) {
            if (!WriteBE32(stream, run.first) || !WriteBE32(stream, run.last)) {
                return false;
            }
        }
    }
    return true;
}

bool LoadReadRecord()
{
    cStream file;
    return ReadSaveFile(GetSaveFilePath(kReadRecordName), file) && ReadReadRecord(file, cScriptLog::GlobalMap());
}

bool SaveReadRecord()
{
    std::string path = GetSaveFilePath(kReadRecordName);
    // The record is built in memory before WriteSaveFile is called, so a failed build leaves the
    // file untouched.
    cStream bytes;
    if (WriteReadRecord(bytes, cScriptLog::GlobalMap()) && WriteSaveFile(path, bytes)) {
        toldUnwritten = false;
        return true;
    }
    DebugLog("エラー／既読データ：書き込み失敗(%s)", path.c_str());
    if (!toldUnwritten) {
        TellUnwritten("the read-text record", path);
        toldUnwritten = true;
    }
    return false;
}
