#pragma once

class cSave;

// A script interpreter: executes one line of the scenario scripts per Step. There are two: the
// main one, run by the run loop, and the extras rooms' own. Each is built on first use of its
// accessor and lives until exit; their states are separate.
class cScript {
public:
    virtual ~cScript() = default;

    // Stop, then load the file (under "script/") as the current file from its first line; false
    // when it cannot be read.
    virtual bool Start(const char* fileName) = 0;
    // Empties the file call stack, the current file and the pending message.
    virtual void Stop() = 0;
    // Executes one line; false when the script has ended or the line failed.
    virtual bool Step() = 0;
    // Exchanges the position with a slot's "Script" node.
    virtual void Serialize(cSave& node, bool loading) = 0;
    // Whether the line a loaded game resumes at is a text line: a game restored from a slot
    // saved now begins by showing that message again.
    virtual bool IsResumeAtText() = 0;

    static cScript* Instance();
    static cScript* RoomInstance();

    class impl;
};
