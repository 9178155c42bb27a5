#pragma once

// The extras rooms (CG gallery, scene replay, scene viewer, music room), run by the "room"
// command until the player leaves. Built on first use of Instance; lives until exit.
class cKernelRoom {
public:
    virtual ~cKernelRoom() = default;

    // name: "CG", "REPLAY", "MUSIC" or "VIEW", ASCII case ignored; any other returns at once.
    // True.
    virtual bool Run(const char* name) = 0;

    static cKernelRoom* Instance();

    class impl;
};
