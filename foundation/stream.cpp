/*
 * Each cStream gets one impl object, chosen by its constructor: a growable buffer, the caller's
 * block, a file, or a copied slice of another stream. Every call is forwarded to that object, so
 * copies sharing the smart_ptr also share position and data. The free functions build on the byte
 * calls: big-endian integers through one shared loop, strings with an 8- or 16-bit length before
 * their bytes, and CopyStream, which reads a whole block into a heap buffer before writing it.
 */
#include "foundation/stream.h"

#include "foundation/buf.h"
#include "foundation/stream_kinds.h"

cStream::cStream() : m_impl(new cStreamBuf<impl>()) {}

cStream::cStream(void* memory, uint32_t size) : m_impl(new cStreamMemory<impl>(memory, size)) {}

cStream::cStream(int mode, const char* path) : m_impl(new cStreamFile<impl>(mode, path)) {}

cStream::cStream(cStream& source, uint32_t n) : m_impl(new cStreamCash<impl>(source, n)) {}

cStream::~cStream() = default;

uint32_t cStream::GetSize() const { return m_impl->GetSize(); }
uint32_t cStream::GetRemaining() const { return m_impl->GetRemaining(); }
bool cStream::Seek(uint8_t origin, int64_t offset) { return m_impl->Seek(origin, offset); }
bool cStream::Read(void* buffer, uint32_t n) { return m_impl->Read(buffer, n); }
bool cStream::Write(const void* buffer, uint32_t n) { return m_impl->Write(buffer, n); }
bool cStream::ReadByte(char& byte) { return m_impl->ReadByte(byte); }
bool cStream::WriteByte(uint8_t byte) { return m_impl->WriteByte(byte); }
bool cStream::Close() { return m_impl->Close(); }

namespace {

// Reads `count` bytes most significant first into value, replacing each byte's place as soon as
// it arrives, so a failure leaves the earlier bytes stored.
bool ReadBigEndian(cStream& stream, uint32_t& value, int count)
{
    for (int i = 0; i < count; ++i) {
        char byte;
        if (!stream.ReadByte(byte)) {
            return false;
        }
        // Most significant byte first: with count 4, byte 0 goes to shift 24 and byte 3 to shift
        // 0; with count 2 the shifts are 8 and 0.
        int shift = 8 * (count - 1 - i);
        // The byte's old place is cleared before the new bits are ORed in, so the places not yet
        // reached keep what value held before the call.
        value = (value & ~(0xFFu << shift)) | (static_cast<uint32_t>(static_cast<uint8_t>(byte)) << shift);
    }
    return true;
}

bool WriteBigEndian(cStream& stream, uint32_t value, int count)
{
    // Counts down so the highest byte goes out first; 0x1234 with count 2 writes 0x12, then 0x34.
    for (int i = count - 1; i >= 0; --i) {
        if (!stream.WriteByte(static_cast<uint8_t>(value >> (8 * i)))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadBE32(cStream& stream, uint32_t& value) { return ReadBigEndian(stream, value, 4); }

bool ReadBE32(cStream& stream, int32_t& value)
{
    // Seeded from the caller's value so that a failed read leaves the unread bytes as they were.
    uint32_t bits = static_cast<uint32_t>(value);
    bool ok = ReadBigEndian(stream, bits, 4);
    value = static_cast<int32_t>(bits);
    return ok;
}

bool ReadBE16(cStream& stream, uint16_t& value)
{
    uint32_t bits = value;
    bool ok = ReadBigEndian(stream, bits, 2);
    value = static_cast<uint16_t>(bits);
    return ok;
}

bool WriteBE32(cStream& stream, uint32_t value) { return WriteBigEndian(stream, value, 4); }
bool WriteBE32(cStream& stream, int32_t value) { return WriteBigEndian(stream, static_cast<uint32_t>(value), 4); }
bool WriteBE16(cStream& stream, uint16_t value) { return WriteBigEndian(stream, value, 2); }

bool ReadString8(cStream& stream, char (&buffer)[256])
{
    char length;
    if (!stream.ReadByte(length)) {
        return false;
    }
    // Taken unsigned so that lengths 128..255 stay positive; n is at most 255, so the NUL at
    // buffer[n] always fits the 256-byte array.
    uint8_t n = static_cast<uint8_t>(length);
    if (!stream.Read(buffer, n)) {
        return false;
    }
    buffer[n] = '\0';
    return true;
}

bool WriteString8(cStream& stream, const char* text)
{
    if (!text) {
        return false;
    }
    size_t n = std::strlen(text);
    if (n >= 256) {
        return false;
    }
    return stream.WriteByte(static_cast<uint8_t>(n)) && stream.Write(text, static_cast<uint32_t>(n));
}

bool ReadString16(cStream& stream, std::string& text)
{
    text.clear();
    uint16_t length = 0;
    if (!ReadBE16(stream, length)) {
        return false;
    }
    text.resize(length, '\0');
    return stream.Read(text.data(), length);
}

bool WriteString16(cStream& stream, const std::string& text)
{
    // The cast keeps the size modulo 65536: a 70000-byte text stores 4464 and writes only its
    // first 4464 bytes.
    uint16_t length = static_cast<uint16_t>(text.size());
    return WriteBE16(stream, length) && stream.Write(text.data(), length);
}

bool CopyStream(cStream& destination, cStream& source, uint32_t n)
{
    // A source that cannot deliver n bytes fails before gigabytes are allocated for them.
    cBuf buffer;
    if (n > source.GetRemaining() || !buffer.Allocate(n)) {
        return false;
    }
    return source.Read(buffer.GetData(), n) && destination.Write(buffer.GetData(), n);
}
