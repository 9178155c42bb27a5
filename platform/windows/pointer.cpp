#include "platform/windows/pointer.h"

#include "platform/windows/app.h"

#include <QCursor>
#include <QGuiApplication>

#include <optional>

namespace platform {

namespace {

struct Virtual {
    QPoint set;   // what the program asked for
    QPoint real;  // where the real pointer was then
};
std::optional<Virtual> virtualPosition;
bool shown = true;
uint64_t cursorSets = 0;

}  // namespace

bool GetCursorPos(int32_t& x, int32_t& y)
{
    EnsureApplication();
    QPoint real = QCursor::pos();
    if (virtualPosition && virtualPosition->real == real) {
        x = virtualPosition->set.x();
        y = virtualPosition->set.y();
        return true;
    }
    virtualPosition.reset();
    x = real.x();
    y = real.y();
    return true;
}

bool SetCursorPos(int32_t x, int32_t y)
{
    EnsureApplication();
    QCursor::setPos(x, y);
    // The window system may refuse the warp or apply it later; the program's view holds until
    // the real pointer moves away from where it is now.
    virtualPosition = Virtual{QPoint(x, y), QCursor::pos()};
    ++cursorSets;
    return true;
}

uint64_t CountCursorSets()
{
    return cursorSets;
}

void NotePointerEvent(int32_t x, int32_t y)
{
    EnsureApplication();
    virtualPosition = Virtual{QPoint(x, y), QCursor::pos()};
}

void ShowPointer(bool show)
{
    if (show == shown) {
        return;
    }
    shown = show;
    EnsureApplication();
    if (show) {
        QGuiApplication::restoreOverrideCursor();
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

bool IsPointerShown()
{
    return shown;
}

}  // namespace platform
