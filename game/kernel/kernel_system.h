#pragma once
#include <string>

class cSave;

// The script's variable store: the names the configuration declares (global and local integer
// variables, global and local file flags, constants) and their values, the chapter title, and
// the commands "chapter", "mode" and "reset". Global values live in the global data file, local
// ones in save slots. Built on first use of Instance; lives until exit.
class cKernelSystem {
public:
    virtual ~cKernelSystem() = default;

    // "chapter": the whole argument becomes the chapter title; "" clears it. True.
    virtual bool SetChapter(const char* title) = 0;
    // "mode": accepted and ignored. True.
    virtual bool SetMode(const char* argument) = 0;
    // "reset": a new game state, the message window emptied with it; the argument is not looked
    // at. True.
    virtual bool Reset(const char* argument) = 0;
    // The new game state a loaded game is restored into: Reset, except that the music and
    // ambience play on, for the slot to keep, replace or stop.
    virtual void ResetForLoad() = 0;
    // A name with "$" reads a global variable or flag, any other a constant, local variable or
    // local flag. False for an undeclared name.
    virtual bool GetValue(const char* name, int& value) = 0;
    // Only variables can be assigned ("$" for a global one). False for constants, flags and
    // undeclared names.
    virtual bool SetValue(const char* name, int value) = 0;
    // Sets the global and the local file flag declared under name (a file name without folder
    // and extension). True.
    virtual bool MarkSeen(const char* name) = 0;
    // "" before the first "chapter" and after a reset.
    virtual std::string GetChapter() = 0;
    // Exchanges the chapter title and the local values with a slot's "System" node.
    virtual void Serialize(cSave& node, bool loading) = 0;
    // Called after every change of a value.
    virtual void Update() = 0;
    // Writes the global data file when a global value or flag changed since it was last written
    // (or read). Every pass of a frame loop calls it through the input poll, and so does every
    // end of the run, return to the title and load, so a change is written once however often a
    // script changes it between two frames.
    virtual void SaveGlobal() = 0;

    static cKernelSystem* Instance();
    // Tests: every global value back to 0 and no change left to write, as before the first
    // configuration load; the values otherwise outlive every load and reach the next test.
    static void ForgetGlobalsForTest();

    class impl;
};
