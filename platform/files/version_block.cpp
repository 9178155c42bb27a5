/*
 * Finds, reads and rewrites a version block stored inside a program file. The block is a header
 * holding a signature, language, code page and entry count, followed by name and value string
 * pairs. CheckHeader and WalkEntries check a block before any use, and ParseVersionBlock,
 * FindVersionBlock and QueryVersionValue are built on them. ReadVersionBlock and StampVersionFile
 * scan the file in overlapping windows for the first valid block; stamping rebuilds that block at
 * its old size and writes it back at the same offset.
 */
#include "platform/files/version_block.h"

#include "platform/files/file_system.h"
#include "platform/text/cp932_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {

std::array<uint8_t, kVersionSignatureSize> VersionSignature()
{
    // Read through volatile so that the compiler cannot fold the plain signature into this
    // program's constants, where a scan of the program would find it.
    std::array<uint8_t, kVersionSignatureSize> signature{};
    for (size_t i = 0; i < kVersionSignatureSize; ++i) {
        const volatile uint8_t* shifted = version_detail::kShiftedSignature;
        // Each stored byte is one above the signature's byte, and the subtraction happens at run
        // time.
        signature[i] = static_cast<uint8_t>(shifted[i] - 1);
    }
    return signature;
}

namespace {

uint32_t Get16(const uint8_t* at)
{
    // Fields are little-endian.
    return at[0] | (uint32_t{at[1]} << 8);
}

uint32_t Get32(const uint8_t* at)
{
    return Get16(at) | (Get16(at + 2) << 16);
}

// One string entry of a block: where its name and value start and their lengths with the NUL.
struct Entry {
    size_t name;
    size_t nameLength;
    size_t value;
    size_t valueLength;
};

bool IsTerminatedText(const uint8_t* text, size_t lengthWithNul)
{
    // The length counts the NUL: the text has to hold exactly one NUL, as its last byte, so a
    // length of 0 or an embedded NUL is rejected.
    return lengthWithNul >= 1 && text[lengthWithNul - 1] == 0 &&
           std::memchr(text, 0, lengthWithNul - 1) == nullptr;
}

// Walks the entries of a block whose header was read; false at the first fault.
bool WalkEntries(const uint8_t* data, size_t blockSize, const std::function<void(const Entry&)>& visit)
{
    size_t count = Get16(data + 24);
    size_t at = kVersionHeaderSize;
    for (size_t i = 0; i < count; ++i) {
        // at never exceeds blockSize, since each step is checked against it below, so this
        // subtraction cannot wrap.
        if (blockSize - at < 4) {
            return false;
        }
        Entry e;
        e.nameLength = Get16(data + at);
        e.valueLength = Get16(data + at + 2);
        e.name = at + 4;
        e.value = e.name + e.nameLength;
        // Both lengths are below 2^16, so the sums cannot wrap.
        if (e.value + e.valueLength > blockSize || !IsTerminatedText(data + e.name, e.nameLength) ||
            !IsTerminatedText(data + e.value, e.valueLength)) {
            return false;
        }
        visit(e);
        at = e.value + e.valueLength;
    }
    // Only zero padding may follow the last entry.
    return std::all_of(data + at, data + blockSize, [](uint8_t b) { return b == 0; });
}

// The block size a header claims, or 0 when the header is not a block's.
size_t CheckHeader(const uint8_t* data, size_t available)
{
    if (available < kVersionHeaderSize) {
        return 0;
    }
    auto signature = VersionSignature();
    if (std::memcmp(data, signature.data(), kVersionSignatureSize) != 0) {
        return 0;
    }
    size_t blockSize = Get32(data + 16);
    if (blockSize < kVersionHeaderSize || blockSize > kVersionBlockLimit || blockSize > available ||
        Get16(data + 26) != 0) {
        return 0;
    }
    return blockSize;
}

}  // namespace

bool ParseVersionBlock(const uint8_t* data, size_t size, VersionInfo& out)
{
    size_t blockSize = CheckHeader(data, size);
    if (blockSize == 0) {
        return false;
    }
    VersionInfo info;
    info.language = static_cast<uint16_t>(Get16(data + 20));
    info.codePage = static_cast<uint16_t>(Get16(data + 22));
    auto keep = [&](const Entry& e) {
        info.strings.emplace_back(reinterpret_cast<const char*>(data + e.name),
                                  reinterpret_cast<const char*>(data + e.value));
    };
    // info is built apart and moved out only on success, so a failed parse leaves out unchanged.
    if (!WalkEntries(data, blockSize, keep)) {
        return false;
    }
    out = std::move(info);
    return true;
}

bool FindVersionBlock(const uint8_t* data, size_t size, size_t& offset)
{
    auto signature = VersionSignature();
    std::boyer_moore_horspool_searcher searcher(signature.begin(), signature.end());
    const uint8_t* end = data + size;
    for (const uint8_t* at = data;;) {
        // Each candidate is checked in full; when it fails, the search moves on one byte so
        // overlapping matches are still tried.
        at = std::search(at, end, searcher);
        if (at == end) {
            return false;
        }
        VersionInfo ignored;
        // Only the bytes left in the buffer are offered, so a block can never reach past its end.
        if (ParseVersionBlock(at, static_cast<size_t>(end - at), ignored)) {
            offset = static_cast<size_t>(at - data);
            return true;
        }
        ++at;
    }
}

namespace {

// Closes its descriptor when it goes out of scope; copying is deleted so the descriptor is closed
// once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0) {
            close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd;
};

bool ReadAt(int fd, uint8_t* buffer, size_t n, uint64_t offset, size_t& got)
{
    got = 0;
    while (got < n) {
        // Short reads are continued until n bytes have arrived or the file ends.
        ssize_t r = pread(fd, buffer + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0) {
            return false;
        }
        if (r == 0) {
            break;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

// Scans the file in windows that overlap by a block's worth, so a block across a window edge is
// still seen whole; memory stays bounded whatever the file's size.
bool ScanFile(int fd, std::vector<uint8_t>& block, uint64_t& blockOffset)
{
    constexpr size_t kWindow = 1 << 20;
    // The window holds kVersionBlockLimit bytes beyond kWindow, so any block starting before
    // kWindow lies wholly inside it, and the next read starts at kWindow.
    std::vector<uint8_t> window(kWindow + kVersionBlockLimit);
    uint64_t start = 0;
    for (;;) {
        size_t got = 0;
        if (!ReadAt(fd, window.data(), window.size(), start, got)) {
            return false;
        }
        size_t offset = 0;
        if (FindVersionBlock(window.data(), got, offset)) {
            // The size was already checked by FindVersionBlock, so the copy stays inside the
            // window.
            size_t blockSize = Get32(window.data() + offset + 16);
            block.assign(window.data() + offset, window.data() + offset + blockSize);
            blockOffset = start + offset;
            return true;
        }
        // A short read means the file's end was reached without a block.
        if (got < window.size()) {
            return false;
        }
        start += kWindow;
    }
}

}  // namespace

bool ReadVersionBlock(const std::string& nativePath, std::vector<uint8_t>& block, uint64_t* offset)
{
    FileDescriptor file(OpenRegularFile(nativePath, O_RDONLY));
    if (file.fd < 0) {
        return false;
    }
    uint64_t found = 0;
    if (!ScanFile(file.fd, block, found)) {
        return false;
    }
    if (offset) {
        *offset = found;
    }
    return true;
}

bool QueryVersionValue(const uint8_t* block, size_t size, std::string_view key, const uint8_t*& value,
                       uint32_t& length)
{
    size_t blockSize = CheckHeader(block, size);
    // The whole block is checked before any key is answered.
    if (blockSize == 0 || !WalkEntries(block, blockSize, [](const Entry&) {})) {
        return false;
    }
    if (EqualAsciiNoCase(key, "\\VarFileInfo\\Translation")) {
        // The translation is the 4 header bytes holding language and code page.
        value = block + 20;
        length = 4;
        return true;
    }
    constexpr std::string_view kStrings = "\\StringFileInfo\\";
    // The key has to be the prefix, 8 hex digits, a backslash, then the name.
    if (key.size() < kStrings.size() + 9 || !EqualAsciiNoCase(key.substr(0, kStrings.size()), kStrings) ||
        key[kStrings.size() + 8] != '\\') {
        return false;
    }
    static const char kHex[] = "0123456789abcdef";
    // Example: language 0x1234 and code page 0xABCD give "1234abcd", compared ignoring case.
    uint32_t translation = (Get16(block + 20) << 16) | Get16(block + 22);
    char ours[8];
    for (int i = 0; i < 8; ++i) {
        ours[i] = kHex[(translation >> (28 - 4 * i)) & 0xF];
    }
    if (!EqualAsciiNoCase(key.substr(kStrings.size(), 8), std::string_view(ours, 8))) {
        return false;
    }
    std::string_view name = key.substr(kStrings.size() + 9);
    bool found = false;
    WalkEntries(block, blockSize, [&](const Entry& e) {
        // The NUL is left out of the name, and the first matching entry wins.
        std::string_view entryName(reinterpret_cast<const char*>(block + e.name), e.nameLength - 1);
        if (!found && EqualAsciiNoCase(entryName, name)) {
            found = true;
            value = block + e.value;
            // The length given includes the value's NUL.
            length = static_cast<uint32_t>(e.valueLength);
        }
    });
    return found;
}

bool StampVersionFile(const std::string& nativePath, const std::vector<VersionField>& changes, std::string& error)
{
    FileDescriptor file(OpenRegularFile(nativePath, O_RDWR));
    if (file.fd < 0) {
        error = "cannot open the file for writing";
        return false;
    }
    std::vector<uint8_t> old;
    uint64_t offset = 0;
    VersionInfo info;
    if (!ScanFile(file.fd, old, offset) || !ParseVersionBlock(old.data(), old.size(), info)) {
        error = "the file holds no version block";
        return false;
    }
    for (const VersionField& change : changes) {
        // Names match ignoring ASCII case; a name not yet present is appended after all others.
        auto same = [&](const auto& entry) { return EqualAsciiNoCase(entry.first, change.name); };
        auto it = std::find_if(info.strings.begin(), info.strings.end(), same);
        if (it == info.strings.end()) {
            info.strings.emplace_back(change.name, change.value);
        } else {
            it->second = change.value;
        }
    }
    std::vector<VersionField> fields;
    for (const auto& [name, value] : info.strings) {
        fields.push_back({name, value});
    }
    // Sized to the old block, so the rewrite covers exactly the bytes read and nothing around them
    // moves.
    std::vector<uint8_t> stamped(old.size());
    if (!BuildVersionBlock(fields.data(), fields.size(), info.language, info.codePage, stamped)) {
        error = "the new texts do not fit the version block";
        return false;
    }
    ssize_t written = pwrite(file.fd, stamped.data(), stamped.size(), static_cast<off_t>(offset));
    if (written != static_cast<ssize_t>(stamped.size()) || fsync(file.fd) != 0) {
        error = "writing the version block failed";
        return false;
    }
    return true;
}

}  // namespace platform
