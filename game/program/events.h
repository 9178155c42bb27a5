#pragma once
#include "foundation/api_accel.h"
#include "game/program/command.h"
#include "platform/windows/message.h"

#include <cstdint>

// The game's only message pump. Every frame loop calls Poll once per frame with its mode and
// then reads the frame's command; system commands (settings, pop-up menu, title, quit, help,
// web page, screen mode) are carried out inside and never reach a frame loop.
class cEvents {
public:
    virtual ~cEvents() = default;
    // False once the quit message has arrived.
    virtual bool IsAlive() = 0;
    // Alive and enabled.
    virtual bool IsActive() = 0;
    // Also sets the Idle mode.
    virtual void SetEnabled(bool enabled) = 0;
    // One frame of input; returns whether input is enabled (false when not alive).
    virtual bool Poll(GameMode mode) = 0;
    // Drains the messages with the Modal tables only, no key assignment, no system command.
    virtual bool Pump() = 0;
    virtual void WaitMessage() = 0;
    // Every message of the main window comes here first; true consumes it.
    virtual bool OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam lparam) = 0;
    virtual CommandId GetCommand() = 0;
    // The main window is active and the command is OK or NEXT.
    virtual bool IsAdvance() = 0;
    // Control is held and the main window is active.
    virtual bool IsSkipHeld() = 0;
    virtual bool IsButtonDown() = 0;
    // The pointer in client coordinates, sampled by Poll.
    virtual int GetMouseX() = 0;
    virtual int GetMouseY() = 0;
    // Puts the pointer on a client point of the main window.
    virtual void SetMousePos(int x, int y) = 0;
    // Changes the pointer's visibility only when it differs from the last request.
    virtual void ShowCursor(bool show) = 0;
    // For every loop that steps a script, between its steps, at most once every kAnswerMs: lets
    // the window system's events in and carries out a close request or the end of the session
    // among the queued messages; the rest of the input waits for the next frame loop. False when
    // not alive.
    virtual bool KeepAnswering() = 0;

    // Built on first use; lives until exit.
    static cEvents* Instance();

    // Mouse quiet time after which the pointer hides when "HideCursor" is on.
    static constexpr uint32_t kHideCursorMs = 3000;
    // How long a script may step without waiting before the window answers again.
    static constexpr uint32_t kAnswerMs = 50;

    class impl;
};

// The raw codes the pump sets before the key assignment turns them into commands.
enum RawCode : int8_t {
    RAW_RBUTTON = 31,
    RAW_MBUTTON = 32,
    RAW_WHEEL_AWAY = 33,
    RAW_WHEEL_TOWARDS = 34,
    RAW_SPACE = 35,
    RAW_ALT = 36,
    RAW_F1 = 37,   // to 48 for F12
    RAW_PAD1 = 49, // to 52 for pad button 4
};

// The five keyboard tables and the key assignment.
class cEventMap {
public:
    cEventMap();
    ~cEventMap();
    cEventMap(const cEventMap&) = delete;
    cEventMap& operator=(const cEventMap&) = delete;

    // Offers a message to the mode's tables in order; a translated key reaches the window as a
    // command message (source 1) before this returns true.
    bool Translate(uint8_t mode, platform::WindowId window, const platform::Message& message) const;
    // Raw codes through the player's assignment; anything left of 30 or more becomes 0.
    static bool Remap(uint8_t mode, int8_t& code);

    static constexpr int kTableCount = 5;

private:
    cAPI_Accel tables[kTableCount];
};

// One edge of pad 0 per call: a new direction (horizontal first) or a newly pressed button
// (raw code); 0 when nothing new.
int8_t ReadJoystick();
