#pragma once

// The script interpreter. Only the restart from the title command is declared so far.
class cScript {
public:
    virtual ~cScript() = default;
    // The main script instance.
    static cScript& Main();
    // Starts a script file from its first line; false when it cannot be read.
    virtual bool Start(const char* fileName) = 0;
};
