#pragma once
#include "foundation/keystream_constants.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cBuf;
class cEncodeMT;
class cStream;

// The mounted pack archives: the name indexes of the "*.dat" files of the data folder, searched
// from the highest priority down. Packs are only added; their files are opened again for every
// entry read. The one program-wide set lives in static storage from the first Instance call to
// program exit.
class cFilePack {
public:
    // One index entry; the name is descrambled and uses '\' separators.
    class cFileInfo {
    public:
        std::string name;
        uint32_t offset = 0;  // from the start of the pack file
        uint32_t size = 0;
        uint8_t key = 0;  // 0: stored plain; else the data keystream's seed is key + kPackSeed
    };

    virtual ~cFilePack() = default;

    // Mounts one pack of the data folder. A file name asked for before (in any case, from any
    // folder) is not read again and gives true, even when it failed then. False for a missing
    // file or a damaged header; a damaged index keeps the entries read before the damage.
    virtual bool Open(const char* fileName) = 0;
    // Mounts every "*.dat" file of the data folder in listing order, then orders all packs by
    // priority, highest first, packs of equal priority in mount order. Always true.
    virtual bool OpenAll() = 0;
    // Nothing left to do once the packs are mounted; true.
    virtual bool Finalize() = 0;
    // The first pack in order whose index holds name (one leading '\' ignored, ASCII case
    // ignored): its path and the first entry of that name. False, with packPath untouched, when no
    // pack holds it.
    virtual bool Find(const char* name, std::string& packPath, cFileInfo& info) = 0;

    // The program's packs, over the "data" folder beside the program.
    static cFilePack& Instance();
    // A separate set over another folder, for tools and tests; the caller owns it.
    static std::unique_ptr<cFilePack> Create(const std::string& dataFolder);

    class impl;
};

// Pack file layout, all integers little-endian:
//   0  8  signature "ZEMBPACK"
//   8  4  version, kPackVersion
//  12  4  priority: larger is searched first
//  16  4  entry count, at least 1
//  20     entries back to back: key byte, name length L (1-255), L scrambled name bytes, data offset
//         (4), data size (4)
// Names are sorted by str_cmpi and scrambled with one keystream seeded with kPackSeed that runs on
// through all names (only name bytes consume it). Entry data lies anywhere in the file.
inline constexpr char kPackSignature[8] = {'Z', 'E', 'M', 'B', 'P', 'A', 'C', 'K'};
inline constexpr uint32_t kPackVersion = 204;
inline constexpr uint32_t kPackHeaderSize = 20;
// Key byte, length byte, one name byte, offset and size.
inline constexpr uint32_t kPackMinEntrySize = 11;

// The seed of an entry's data keystream; the sum wraps at 32 bits.
inline uint32_t PackDataSeed(uint8_t key)
{
    return kPackSeed + key;
}

// XORs n bytes in place with the next n bytes of the keystream (scrambles and descrambles alike).
void XorKeystream(cEncodeMT& keystream, void* data, size_t n);

// Reads the fixed header from the stream's position. False for a short read, a wrong signature or
// version, or an entry count of 0.
bool ReadPackHeader(cStream& stream, uint32_t& priority, uint32_t& count);
// Appends up to count entries read from the stream's position, descrambling the names. False
// when the index ends early or holds a name length of 0; the entries read before stay. Memory is
// reserved only for as many entries as the rest of the stream can hold. The stream is read ahead
// in windows, so its position afterwards lies anywhere past the index.
bool ReadPackIndex(cStream& stream, uint32_t count, std::vector<cFilePack::cFileInfo>& entries);
// Reads one entry's bytes from the pack file into out, descrambled. False when the file cannot be
// opened, when offset and size reach past its end (checked before out is allocated), for a size of
// 0 and for a short read.
bool ReadPackEntry(cBuf& out, const std::string& packPath, const cFilePack::cFileInfo& entry);
