#pragma once
#include "graphics/spot_map.h"

#include <utility>
#include <vector>

// The pointer as a test sets it; every move a spot map asks for is recorded and taken at once.
// Installed for its lifetime.
class FakePointer : public cSpotMap::cPointer {
public:
    FakePointer() { cSpotMap::SetPointer(this); }
    ~FakePointer() override { cSpotMap::SetPointer(nullptr); }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    int GetX() override { return x; }
    int GetY() override { return y; }
    bool IsButtonDown() override { return down; }
    void SetPos(int nx, int ny) override
    {
        moves.push_back({nx, ny});
        x = nx;
        y = ny;
    }

    int x = -1000;
    int y = -1000;
    bool down = false;
    std::vector<std::pair<int, int>> moves;
};
