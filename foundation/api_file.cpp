/*
 * Forwards each call to a platform file kept behind a pimpl, narrowing its 64-bit answers to the
 * forms the header promises. Create, Open and OpenWrite differ only in the mode they open with,
 * and a null path is passed on as an empty one.
 */
#include "foundation/api_file.h"

#include "platform/files/file_system.h"

class cAPI_File::impl {
public:
    platform::File file;
};

cAPI_File::cAPI_File() : m_impl(new impl) {}

// The platform file drops uncommitted contents when it goes.
cAPI_File::~cAPI_File() = default;

bool cAPI_File::Create(const char* path)
{
    return m_impl->file.Open(path ? path : "", platform::File::Mode::Replace);
}

bool cAPI_File::Open(const char* path)
{
    return m_impl->file.Open(path ? path : "", platform::File::Mode::Read);
}

bool cAPI_File::OpenWrite(const char* path)
{
    return m_impl->file.Open(path ? path : "", platform::File::Mode::Write);
}

bool cAPI_File::Close()
{
    return m_impl->file.Close();
}

bool cAPI_File::IsOpen() const
{
    return m_impl->file.IsOpen();
}

uint32_t cAPI_File::GetSize() const
{
    int64_t size = m_impl->file.GetSize();
    // A negative answer reads as 0; any other size keeps only its low 32 bits.
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

uint32_t cAPI_File::Tell() const
{
    int64_t at = m_impl->file.Tell();
    return at < 0 ? 0 : static_cast<uint32_t>(at);
}

bool cAPI_File::Seek(int64_t offset)
{
    return m_impl->file.Seek(offset, platform::File::From::Start) >= 0;
}

bool cAPI_File::Skip(int64_t offset)
{
    return m_impl->file.Seek(offset, platform::File::From::Current) >= 0;
}

bool cAPI_File::Read(void* buffer, uint32_t n)
{
    // A short read counts as failure, even though some bytes may already be in buffer.
    return m_impl->file.Read(buffer, n) == static_cast<int64_t>(n);
}

bool cAPI_File::Write(const void* buffer, uint32_t n)
{
    return m_impl->file.Write(buffer, n) == static_cast<int64_t>(n);
}
