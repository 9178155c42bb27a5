#pragma once
#include <string>
#include <vector>

class cSaveInfo;

// The one entry through which the script acts on the game: dot commands routed to the kernels,
// messages, choices, expressions, variables, seen marks, and saving and loading. Built on first
// use of Instance; lives until exit. Callers never own it and call Instance each time.
class cKernel {
public:
    virtual ~cKernel() = default;

    // One dot command: the word and the rest of the line, trimmed. False for an unknown word or a
    // failed command, which ends the game run.
    virtual bool Command(const char* word, const char* argument) = 0;
    // Shows a message and waits until the player leaves it. read: the line was read before.
    virtual bool Message(const char* name, const char* text, const char* voice, bool read) = 0;
    // Offers a choice. lines: the choice lines, each "text [condition]"; box: "" for
    // the choice box, "MAP", or "MENU" and a layout file. The chosen line's 1-based position among
    // all lines; 0 when no choice was made; -1 when the choice cannot be offered.
    virtual int Select(const std::vector<std::string>& lines, const char* box) = 0;
    // Assigns a script variable; false when the name cannot be assigned.
    virtual bool SetValue(const char* name, int value) = 0;
    // The value of an expression; 0 when it cannot be evaluated.
    virtual int Evaluate(const char* expression) = 0;
    // Records that a file was shown or played: the file flag named after its base name is set.
    virtual void MarkSeen(const char* fileName) = 0;

    // Slots 0 to 999 are the numbered ones; any negative slot n is quick save |n|, and saving to
    // a negative slot makes a new quick save 1, the older ones moving down. A save that cannot be
    // written leaves the previous files as they were, shows nothing and is told on standard error.
    virtual bool Save(int slot) = 0;
    virtual bool Load(int slot) = 0;
    // The same with any slot file.
    virtual bool SaveToFile(const char* path) = 0;
    virtual bool LoadFromFile(const char* path) = 0;
    // Reads only the header of a slot.
    virtual bool GetSaveInfo(cSaveInfo& info, int slot) = 0;
    // Quick save 1 has a readable header.
    virtual bool HasQuickSave() = 0;
    // The numbered slot written last; -1 when none.
    virtual int GetLatestSlot() = 0;

    static cKernel* Instance();
    // Tests: Instance answers with kernel until this is called with nullptr. The caller keeps
    // ownership and keeps the kernel alive while it is installed.
    static void InstallForTest(cKernel* kernel);

    class impl;
};

// The lines a choice loop is given: each line "text [condition]" whose condition is missing or
// not 0, as "text\tnumber" with the line's 1-based position among all lines, so a choice keeps
// its number whether or not the ones before it are offered.
std::vector<std::string> OfferedChoices(const std::vector<std::string>& lines);
