#pragma once
#include "platform/windows/message.h"
#include "platform/windows/window_host.h"

#include <cstdint>

// The base of the program's windows. A window class derives from both: its object is a
// cWindowImpl, which registers the class, creates the window and receives every message, and a
// cWindow, the face other code holds. Window objects outlive their windows; all of this runs on
// the main thread only.
class cWindowImpl {
public:
    // What a creation asks for; all zero until the caller fills it in.
    struct cCreateInfo {
        cCreateInfo();
        const char* title;           // Shift-JIS
        uint32_t style;
        uint32_t exStyle;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        platform::WindowId parent;
        uintptr_t menu;
    };

    // className must live as long as the object.
    explicit cWindowImpl(const char* className);
    virtual ~cWindowImpl();

    // Registers the class on first use (the first object of a class name decides its fields),
    // then creates the window. True when a window came back.
    bool Create(const cCreateInfo& info);
    // 0 before creation and after the window has received its destroy message.
    platform::WindowId GetHandle() const { return handle; }

    // The class's registered procedure: binds the window to the object being created.
    static platform::LResult StartWndProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                          platform::LParam lparam);
    // Every later message: to the object bound to the window.
    static platform::LResult RouteWndProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                          platform::LParam lparam);

protected:
    // The derived class fills in its class fields; name and procedure are set afterwards.
    virtual void FillWindowClass(platform::WindowClass& windowClass) = 0;
    // Every message of the window, the first included; hands what it does not handle to
    // platform::DefWindowProc.
    virtual platform::LResult WindowProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                         platform::LParam lparam) = 0;

private:
    const char* className;
    platform::WindowId handle = 0;
};

class cWindowHandle {
public:
    explicit cWindowHandle(platform::WindowId hwnd) : hwnd(hwnd) {}
    platform::WindowId Get() const { return hwnd; }

private:
    platform::WindowId hwnd;
};

// Owns nothing: it points at the cWindowImpl part of the same object.
class cWindow {
public:
    explicit cWindow(cWindowImpl& impl) : impl(&impl) {}
    virtual ~cWindow();

    cWindowHandle GetHandle() const { return cWindowHandle(impl->GetHandle()); }
    // False without a window. A hidden window is shown and painted; a visible one is left alone.
    bool Show();
    void Hide();
    // The result of the window's close handling, run before this returns; 0 without a window.
    platform::LResult Close();

private:
    cWindowImpl* const impl;
};
