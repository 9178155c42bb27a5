/*
 * Window objects are tied to platform windows through the window's user data. Create stores the
 * object in creating and creates the window. StartWndProc takes that window's first message,
 * stores the object as user data and switches the window to RouteWndProc, which looks the object
 * up for every later message. The destructor undoes the tie, and RouteWndProc clears the handle on
 * destroy. cWindow acts through the bound object's handle and does nothing without one.
 */
#include "foundation/window.h"

namespace {

// The object whose window is being created: the new window's first message binds the two.
// Windows are created one at a time on the main thread.
cWindowImpl* creating = nullptr;

}  // namespace

cWindowImpl::cCreateInfo::cCreateInfo()
    : title(nullptr), style(0), exStyle(0), x(0), y(0), width(0), height(0), parent(0), menu(0)
{
}

cWindowImpl::cWindowImpl(const char* className) : className(className) {}

cWindowImpl::~cWindowImpl()
{
    // A window that outlives its object must not route messages to freed memory.
    if (handle != 0 && platform::GetWindowUserData(handle) == reinterpret_cast<uintptr_t>(this)) {
        platform::SetWindowUserData(handle, 0);
    }
    // A creation that fails before any message arrives would otherwise leave creating pointing at
    // a destroyed object.
    if (creating == this) {
        creating = nullptr;
    }
}

bool cWindowImpl::Create(const cCreateInfo& info)
{
    if (!platform::IsWindowClassRegistered(className)) {
        platform::WindowClass windowClass;
        FillWindowClass(windowClass);
        // Set after FillWindowClass, so the derived class's fields cannot replace the name or the
        // procedure.
        windowClass.name = className;
        windowClass.proc = &cWindowImpl::StartWndProc;
        if (!platform::RegisterWindowClass(windowClass)) {
            return false;
        }
    }
    // Must be set before the window exists, because StartWndProc reads it when the window's first
    // message comes.
    creating = this;
    platform::CreateParams params;
    params.exStyle = info.exStyle;
    params.className = className;
    params.title = info.title;
    params.style = info.style;
    params.x = info.x;
    params.y = info.y;
    params.width = info.width;
    params.height = info.height;
    params.parent = info.parent;
    params.menu = info.menu;
    return platform::CreateWindow(params) != 0;
}

platform::LResult cWindowImpl::StartWndProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                            platform::LParam lparam)
{
    // The tie is made on the first message, whatever it is. A null creating stores 0, and
    // RouteWndProc then hands every later message to the default procedure.
    platform::SetWindowUserData(hwnd, reinterpret_cast<uintptr_t>(creating));
    platform::SetWindowProc(hwnd, &cWindowImpl::RouteWndProc);
    if (!creating) {
        return platform::DefWindowProc(hwnd, message, wparam, lparam);
    }
    creating->handle = hwnd;
    return creating->WindowProc(hwnd, message, wparam, lparam);
}

platform::LResult cWindowImpl::RouteWndProc(platform::WindowId hwnd, uint32_t message, platform::WParam wparam,
                                            platform::LParam lparam)
{
    auto* object = reinterpret_cast<cWindowImpl*>(platform::GetWindowUserData(hwnd));
    if (!object) {
        return platform::DefWindowProc(hwnd, message, wparam, lparam);
    }
    platform::LResult result = object->WindowProc(hwnd, message, wparam, lparam);
    if (message == platform::kWmDestroy) {
        // Clearing the handle makes Show, Hide and Close treat the object as having no window from
        // here on.
        object->handle = 0;  // after the handler, which still needs it
    }
    return result;
}

cWindow::~cWindow() = default;

bool cWindow::Show()
{
    platform::WindowId hwnd = impl->GetHandle();
    if (hwnd == 0) {
        return false;
    }
    if (!platform::IsWindowVisible(hwnd)) {
        platform::ShowWindow(hwnd, platform::kSwShowNormal);
        // Updating right after showing paints the window at once instead of waiting for a later
        // paint.
        platform::UpdateWindow(hwnd);
    }
    return true;
}

void cWindow::Hide()
{
    platform::WindowId hwnd = impl->GetHandle();
    if (hwnd != 0 && platform::IsWindowVisible(hwnd)) {
        platform::ShowWindow(hwnd, platform::kSwHide);
    }
}

platform::LResult cWindow::Close()
{
    platform::WindowId hwnd = impl->GetHandle();
    if (hwnd == 0) {
        return 0;
    }
    return platform::SendMessage(hwnd, platform::kWmClose, 0, 0);
}
