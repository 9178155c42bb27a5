#pragma once

#include <string>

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
    // Merges the read runs of the open files, the current one and its callers, into the record's
    // map, as a jump would: for an end that writes the record before the script stops. The script
    // goes on where it was.
    virtual void BreakReadRuns() = 0;
    // Exchanges the position with a slot's "Script" node.
    virtual void Serialize(cSave& node, bool loading) = 0;
    // Whether a game restored from a slot saved now begins by showing the message again: the
    // line it resumes at is the message's text, or the call of the file that began that text.
    virtual bool IsResumeAtText() = 0;
    // What ended the run when it failed, in one line for a player or a game maker (CP932): the
    // start that found no file, or the file, the line and what went wrong. "" when no start or
    // line has failed since the last Start.
    virtual const std::string& GetFault() = 0;

    static cScript* Instance();
    static cScript* RoomInstance();

    class impl;
};

// Why the line being executed fails, said by the part that finds out before it returns false
// ("unknown command", a file or label not found); the interpreter puts it into its fault.
void NoteScriptFault(std::string reason);
