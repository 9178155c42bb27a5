/*
 * Hot-spot maps' pointer answered by the event pump: each query and each move forwards to cEvents.
 */
#include "game/program/spot_pointer.h"

#include "game/program/events.h"
#include "graphics/spot_map.h"

namespace {

class cEventsPointer : public cSpotMap::cPointer {
public:
    int GetX() override { return cEvents::Instance()->GetMouseX(); }
    int GetY() override { return cEvents::Instance()->GetMouseY(); }
    bool IsButtonDown() override { return cEvents::Instance()->IsButtonDown(); }
    void SetPos(int x, int y) override { cEvents::Instance()->SetMousePos(x, y); }
};

}  // namespace

void InstallSpotPointer()
{
    // Static, so the address kept by SetPointer stays valid until exit.
    static cEventsPointer pointer;
    cSpotMap::SetPointer(&pointer);
}
