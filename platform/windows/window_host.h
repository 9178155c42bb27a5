#pragma once
#include "platform/windows/message.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

// The engine's windows, each one Qt widget behind an id. Every call belongs to the main thread.
// Nothing of Qt exists before the first window is created (or StartApplication runs), and
// ShutdownApplication removes every widget before the application object goes.
namespace platform {

// The programs' own icon, drawn by code at the sizes desktops ask for, so every program that
// links the platform carries it without a resource file; a class names it as a Windows class
// names its icon resource.
inline constexpr char kProgramIconName[] = "MAINICON";

// A window class. Names compare exactly and stay registered for the life of the process.
struct WindowClass {
    uint32_t style = 0;                 // kCs* bits
    bool arrowCursor = false;           // else the pointer keeps the shape the desktop gives it
    bool hasBackground = false;         // erase with background (0x00RRGGBB) on kWmEraseBkgnd
    uint32_t background = 0;
    const char* name = nullptr;
    WindowProc proc = nullptr;
    const char* icon = nullptr;         // a built-in icon by name (kProgramIconName), or none
};

struct CreateParams {
    uint32_t exStyle = 0;
    const char* className = nullptr;
    const char* title = nullptr;        // Shift-JIS bytes; null for none
    uint32_t style = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    WindowId parent = 0;                // parent of a kWsChild window, else its owner
    uintptr_t menu = 0;                 // kept for the menu code; the host draws no menu
};

bool RegisterWindowClass(const WindowClass& windowClass);
bool IsWindowClassRegistered(const char* name);

// Creates the window and sends it kWmCreate before returning; a procedure that answers -1
// refuses the creation (the window is destroyed and 0 returned). A kWsVisible window is shown.
WindowId CreateWindow(const CreateParams& params);
// Sends kWmDestroy to the window, then destroys its children and owned windows, and drops its
// queued messages. The id is dead afterwards.
bool DestroyWindow(WindowId window);
bool IsWindow(WindowId window);

// Calls the window's procedure now; 0 for a dead window.
LResult SendMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam);
// What a procedure hands on for messages it does not handle: kWmClose destroys the window,
// kWmPaint validates it, kWmEraseBkgnd fills the class background; Alt+F4 (kWmSysKeyDown) posts
// kScClose to the window's top-level window, whose kScClose sends it kWmClose, so the program
// asks what a close asks wherever the desktop leaves the key to the program; everything else
// gives 0.
LResult DefWindowProc(WindowId window, uint32_t message, WParam wparam, LParam lparam);

// The window's own word and procedure, replaceable after creation.
uintptr_t GetWindowUserData(WindowId window);
void SetWindowUserData(WindowId window, uintptr_t data);
WindowProc GetWindowProc(WindowId window);
void SetWindowProc(WindowId window, WindowProc proc);

uintptr_t GetWindowMenu(WindowId window);

// kSwHide, kSwShow or kSwShowNormal; true when the window was visible before. A change sends
// kWmShowWindow; showing marks the window for painting.
bool ShowWindow(WindowId window, int32_t command);
bool IsWindowVisible(WindowId window);
// The window is minimised; false for a dead window.
bool IsIconic(WindowId window);
// Sends kWmPaint at once when the window is marked for painting.
bool UpdateWindow(WindowId window);
bool SetWindowText(WindowId window, const char* sjisTitle);
// The client area's size: the widget below any menu bar, or the scaled size of a full screen.
bool GetClientSize(WindowId window, int32_t& width, int32_t& height);

// Where the client area lies in the window's widget: top rows belong to a menu bar; a scaled
// size (both above 0) is drawn scaled to fit the rest of the widget, centred with black borders.
// Mouse positions, presentation and the point conversions below follow it.
struct ClientMapping {
    int32_t top = 0;
    int32_t scaledWidth = 0;
    int32_t scaledHeight = 0;
};
bool SetClientMapping(WindowId window, const ClientMapping& mapping);
ClientMapping GetClientMapping(WindowId window);
// Between client and global screen coordinates; false for a dead window.
bool ClientToScreen(WindowId window, int32_t& x, int32_t& y);
bool ScreenToClient(WindowId window, int32_t& x, int32_t& y);
// The widget of a window, for the platform's menus, full screen and input script; null when dead.
QWidget* GetWindowWidget(WindowId window);

// Drawing into a window: a device context names the window it draws to; 0 when there is none.
using DeviceContext = WindowId;
DeviceContext GetDC(WindowId window);
// For a kWmPaint handler: sends kWmEraseBkgnd, clears the paint mark and returns the context.
DeviceContext BeginPaint(WindowId window);
// Whether the window is marked for painting.
bool GetUpdateRect(WindowId window);

// Puts 24-bit top-down rows (blue, green, red; rows stride bytes apart) at the window's top-left
// corner. The pixels are copied before the call returns and painted at once.
bool PresentFrame(DeviceContext context, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride);

// The window's picture, to be written in place: width x height pixels of four bytes in the window
// system's own order (blue, green, red, 255), rows stride bytes apart.
struct FrameSurface {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint64_t stamp = 0;  // changes with everything that changes the picture
};
// Hands out the window's picture at the top-left corner, holding what the window shows; a picture
// of another size is made anew, black. The surface is valid until EndFrame, and only while no
// window events run. A writer that finds the stamp its last EndFrame gave knows the picture holds
// what it wrote then.
bool BeginFrame(DeviceContext context, int32_t width, int32_t height, FrameSurface& surface);
// Paints the rectangle of the picture that was changed at once (all of it when the picture was
// made anew; an empty rectangle paints nothing), and gives the surface the picture's new stamp.
bool EndFrame(DeviceContext context, FrameSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height);

// A picture of a window, rows packed without padding, blue, green, red.
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};
// The pixels last put into the window by PresentFrame, a frame surface or an erase.
bool GetPresentedFrame(WindowId window, Frame& frame);
// What the window shows on the screen now, as the window system composes it.
bool GrabWindow(WindowId window, Frame& frame);
// The window's icon drawn at side x side pixels over a background (0x00RRGGBB), as a desktop
// shows it. False when the window has none.
bool GetWindowIcon(WindowId window, int32_t side, uint32_t background, Frame& frame);
// Writes a picture as a PNG file at a path of the system's bytes (for tools and tests).
bool SaveFramePng(const Frame& frame, const char* nativePath);

// A menu of a window's bar closed. Once no menu is open, the window under the pointer hears where
// the pointer is, as a mouse move, as windows on Windows do when a menu lets go of the pointer:
// the pointer may have left the window it was on while the menu held it.
void NoteMenuClosed();

// Whether a key is down now, from the key messages the windows received; cleared for every key
// when a window loses the focus.
bool IsKeyDown(uint32_t virtualKey);

// Every live window that is not a child: main and owned windows, oldest first.
std::vector<WindowId> ListTopLevelWindows();

// Removes every window and its widget without sending any message; the application's end.
void DiscardAllWindows();

}  // namespace platform
