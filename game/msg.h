#pragma once

class cSave;
class cScreen;

// The message on screen: speaker, text and voice as the script gave them, typed out by elapsed
// time and the speed settings, with the delay of the automatic advance. Built on first use of
// Instance (which also gives the message window its font from the settings); lives until exit.
class cMsg {
public:
    virtual ~cMsg() = default;

    virtual bool IsReady() = 0;
    // A new message: laid out for the window, added to the backlog, typing restarted.
    virtual void SetMessage(const char* name, const char* text, const char* voice, bool read) = 0;
    // Types as far as the time allows (everything when force), then draws the message window
    // onto the screen.
    virtual bool Update(cScreen& screen, bool force) = 0;
    // Milliseconds the automatic advance waits; 0 for a voiced message, which waits for its voice.
    virtual int GetAutoDelay() = 0;
    // Every character has been shown.
    virtual bool IsFinished() = 0;
    // Types the message again from its start, as far as the time already spent allows.
    virtual void Restart() = 0;
    // Loading empties the message; the backlog is exchanged with the child node "Log".
    virtual void Serialize(cSave& node, bool loading) = 0;

    static cMsg* Instance();

    class impl;
};
