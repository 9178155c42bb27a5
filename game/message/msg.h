#pragma once

class cSave;
class cScreen;

// The message on screen: speaker, text and voice as the script gave them, typed out by elapsed
// time and the speed settings, with the delay of the automatic advance. Built on first use of
// Instance (which also gives the message window its font from the settings); lives until exit.
// Main thread only.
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
    // The milliseconds its text alone asks for, voice or not: what a voiced message waits when
    // its voice never started.
    virtual int GetTextDelay() = 0;
    // Every character has been shown.
    virtual bool IsFinished() = 0;
    // Types the message again from its start, as far as the time already spent allows.
    virtual void Restart() = 0;
    // No message any more: speaker, text and voice forgotten and the window's text cleared, so
    // neither a later frame nor a restart shows the old one.
    virtual void Clear() = 0;
    // The node is a slot's "Msg" section. Loading empties the message; the backlog is exchanged
    // with the child node "Log". Saving also stores "Repeat": 1 when the game restored from the
    // slot shows the message on screen again (see SetRepeatOnLoad), else 0. Loading drops the
    // backlog's newest entry when "Repeat" is 1 or absent (slots written before it existed).
    virtual void Serialize(cSave& node, bool loading) = 0;
    // Said by whoever saves the script's position, before the next saving Serialize: whether the
    // script restored from that slot starts by showing the message on screen again (its resume
    // point is that message's first line), which then adds its backlog entry anew. Not so when
    // the message was ended by a command line or the save is made in a choice. Each saving
    // Serialize takes the value and returns it to true.
    virtual void SetRepeatOnLoad(bool repeat) = 0;

    static cMsg* Instance();

    class impl;
};
