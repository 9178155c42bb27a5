#pragma once
#include "graphics/spot_map.h"

// A pointer the test holds and moves, installed for the spot maps while it lives.
class TestPointer : public cSpotMap::cPointer {
public:
    TestPointer() { cSpotMap::SetPointer(this); }
    ~TestPointer() override { cSpotMap::SetPointer(nullptr); }
    int GetX() override { return x; }
    int GetY() override { return y; }
    bool IsButtonDown() override { return false; }
    void SetPos(int newX, int newY) override
    {
        x = newX;
        y = newY;
    }
    int x = -1;
    int y = -1;
};
