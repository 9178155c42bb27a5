#pragma once
#include <cstdint>

// The backlog record. Only its size is declared so far.
class cMsgLog {
public:
    static uint32_t Count();
};
