#pragma once
#include "foundation/smart_ptr.h"
#include "foundation/str_util.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;

// Which lines of one script file the player has read, as runs of consecutive line numbers. The
// lines delivered in sequence form the current run; each jump breaks it and merges it into the
// file's runs and into the process-wide map of every file, which the read-text record file keeps
// across runs of the program. Main thread only.
class cScriptLog {
public:
    // One run of read lines, both ends inclusive, 0-based.
    struct cSeqNode {
        int32_t first = 0;
        int32_t last = 0;
        bool operator==(const cSeqNode&) const = default;
    };
    // File name -> runs, names compared ignoring ASCII case.
    using cGlobalMap = std::map<std::string, std::vector<cSeqNode>, str_cmpi>;

    cScriptLog();
    // Breaks the current run first, so it is never lost.
    ~cScriptLog();
    cScriptLog(const cScriptLog&) = delete;
    cScriptLog& operator=(const cScriptLog&) = delete;

    // Reset, then bind to the file and take a copy of its runs from the global map.
    void SetFile(const char* fileName);
    // Break, unbind, drop the runs.
    void Reset();
    // Widens the current run to the line.
    void SetLineRead(int32_t line);
    // Closes the current run and merges it into the file's runs and the global map.
    void Break();
    // Whether the line lies in a run merged before; the current run does not count.
    bool IsRead(int32_t line) const;

    // Shared by both script interpreters; built on first use, lives until exit.
    static cGlobalMap& GlobalMap();

    class impl;

private:
    simple_ptr<impl> m_impl;
};

// The read-text record file, all integers big-endian:
//   0  8  signature "ReadData"
//   8  4  file entry count N
//  12     N entries in map order: u8 name length L, L name bytes, u32 run count M, then M runs of
//         s32 first line, s32 last line
inline constexpr char kReadRecordSignature[8] = {'R', 'e', 'a', 'd', 'D', 'a', 't', 'a'};

// Replaces the global map with the entries of a record read from the stream's position; entries
// whose names differ only in ASCII case share one entry, their runs appended as read. A stream
// that does not begin with the signature and a count leaves the map as it was and gives false;
// damage further on keeps everything read before it and gives false.
bool ReadReadRecord(cStream& stream, cScriptLog::cGlobalMap& map);
// False at the first failed write. Names of more than 255 bytes cannot be stored and are left out.
bool WriteReadRecord(cStream& stream, const cScriptLog::cGlobalMap& map);

// "save\readed.dat" in the save folder into cScriptLog::GlobalMap, once at start-up; false when
// there was no record to read or it was damaged.
bool LoadReadRecord();
// cScriptLog::GlobalMap to "save\readed.dat", as the program ends. The previous file is replaced
// only by a complete new one; false when it was not, said on standard error once until a write
// succeeds.
bool SaveReadRecord();
