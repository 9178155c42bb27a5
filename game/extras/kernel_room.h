#pragma once

// The extras rooms, run by the "room" command until the player leaves: the CG gallery with its
// collection rates, thumbnail pages and viewer; the scene replay room; the scene viewer of
// character pictures; the music room. Each room is a screen built from layout files with a frame
// loop of its own in the modal game mode; what is unlocked is read from script variables and
// flags, and the room script instance runs the collection-rate script and the replayed scenes.
// Built on first use of Instance; lives until exit. Main thread only.
class cKernelRoom {
public:
    virtual ~cKernelRoom() = default;

    // name: "CG", "REPLAY", "MUSIC" or "VIEW", ASCII case ignored; any other returns at once.
    // Returns when the player leaves, when input is disabled, or when a room cannot read one of
    // its files. True.
    virtual bool Run(const char* name) = 0;

    static cKernelRoom* Instance();

    class impl;
};
