#include "foundation/stream.h"
#include "game/script/script_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The bytes are a read-text record. Whatever is read is merged file by file, and the merged
// record must write and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    cStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    cScriptLog::cGlobalMap& map = cScriptLog::GlobalMap();
    map.clear();
    ReadReadRecord(in, map);
    for (const auto& entry : cScriptLog::cGlobalMap(map)) {
        cScriptLog log;
        log.SetFile(entry.first.c_str());
        log.IsRead(0);
    }
    cStream out;
    cScriptLog::cGlobalMap again;
    if (!WriteReadRecord(out, map) || !out.Seek(cStream::kSeekStart, 0) || !ReadReadRecord(out, again) ||
        again != map) {
        abort();
    }
    return 0;
}
