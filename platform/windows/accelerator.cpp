/*
 * Holds accelerator tables in one process-wide map keyed by ids counted up from 1; creating stores
 * a copy of the records, destroying erases one, and translating matches a key-down message against
 * a table's records in order.
 */
#include "platform/windows/accelerator.h"

#include "platform/windows/window_host.h"

#include <map>
#include <vector>

namespace platform {

namespace {

struct Tables {
    std::map<AccelId, std::vector<Accel>> tables;
    AccelId next = 1;
};

Tables& GetTables()
{
    static Tables* tables = new Tables;
    return *tables;
}

}  // namespace

AccelId CreateAcceleratorTable(const Accel* records, int count)
{
    if (!records || count <= 0) {
        return 0;
    }
    Tables& tables = GetTables();
    // Ids start at 1 so that 0 can mean failure, and are not handed out twice.
    AccelId id = tables.next++;
    tables.tables[id].assign(records, records + count);
    return id;
}

bool DestroyAcceleratorTable(AccelId table)
{
    return GetTables().tables.erase(table) != 0;
}

bool TranslateAccelerator(WindowId window, AccelId table, const Message& message)
{
    if (message.message != kWmKeyDown && message.message != kWmSysKeyDown) {
        return false;
    }
    auto found = GetTables().tables.find(table);
    if (found == GetTables().tables.end() || !IsWindow(window)) {
        return false;
    }
    // Modifier bits land in the records' flag layout: Control held matches flags 0x09 masked to
    // 0x08, never a record also needing Shift.
    uint8_t held = 0;
    held |= (message.lparam & kKeyShiftHeld) ? kFShift : 0;
    held |= (message.lparam & kKeyControlHeld) ? kFControl : 0;
    held |= (message.lparam & kKeyAltDown) ? kFAlt : 0;
    uint32_t key = static_cast<uint32_t>(message.wparam);
    for (const Accel& record : found->second) {
        if ((record.flags & kFVirtKey) && record.key == key &&
            (record.flags & (kFShift | kFControl | kFAlt)) == held) {
            SendMessage(window, kWmCommand, WParam{record.command} | (WParam{1} << 16), 0);
            return true;
        }
    }
    return false;
}

}  // namespace platform
