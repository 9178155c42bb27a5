#include "game/msg_log.h"

// No message is recorded yet.
uint32_t cMsgLog::Count()
{
    return 0;
}
