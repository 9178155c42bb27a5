#include "platform/input_script/input_script.h"

#include "platform/dialogs/child_control.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/folder_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/file_system.h"
#include "platform/input_script/input_script_sheet.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/menu.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/pointer.h"
#include "platform/windows/window_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {

namespace {

struct KeyName {
    const char* name;
    int key;
    bool keypad;
};

constexpr KeyName kNamedKeys[] = {
    {"Return", Qt::Key_Return, false},       {"Space", Qt::Key_Space, false},
    {"Escape", Qt::Key_Escape, false},       {"Backspace", Qt::Key_Backspace, false},
    {"Tab", Qt::Key_Tab, false},             {"Home", Qt::Key_Home, false},
    {"End", Qt::Key_End, false},             {"PageUp", Qt::Key_PageUp, false},
    {"PageDown", Qt::Key_PageDown, false},   {"Insert", Qt::Key_Insert, false},
    {"Delete", Qt::Key_Delete, false},       {"Left", Qt::Key_Left, false},
    {"Right", Qt::Key_Right, false},         {"Up", Qt::Key_Up, false},
    {"Down", Qt::Key_Down, false},           {"Apps", Qt::Key_Menu, false},
    {"Shift", Qt::Key_Shift, false},         {"Control", Qt::Key_Control, false},
    {"Alt", Qt::Key_Alt, false},             {"NumpadMultiply", Qt::Key_Asterisk, true},
    {"NumpadAdd", Qt::Key_Plus, true},       {"NumpadSubtract", Qt::Key_Minus, true},
    {"NumpadDecimal", Qt::Key_Period, true}, {"NumpadDivide", Qt::Key_Slash, true},
};

bool LookUpKey(const std::string& name, int& key, bool& keypad)
{
    keypad = false;
    for (const KeyName& entry : kNamedKeys) {
        if (name == entry.name) {
            key = entry.key;
            keypad = entry.keypad;
            return true;
        }
    }
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        key = name[0] <= '9' ? Qt::Key_0 + (name[0] - '0') : Qt::Key_A + (name[0] - 'A');
        return true;
    }
    if (name.size() == 7 && name.compare(0, 6, "Numpad") == 0 && name[6] >= '0' && name[6] <= '9') {
        key = Qt::Key_0 + (name[6] - '0');
        keypad = true;
        return true;
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int number = std::atoi(name.c_str() + 1);
        if (number >= 1 && number <= 12 && name == "F" + std::to_string(number)) {
            key = Qt::Key_F1 + number - 1;
            return true;
        }
    }
    return false;
}

void SendKeyEvent(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// The widget under a client point, the window's own or a control's, and the point in it.
bool WidgetPoint(WindowId window, int32_t x, int32_t y, QWidget*& widget, QPointF& local, QPointF& global)
{
    widget = GetWindowWidget(window);
    if (!widget || !ClientToScreen(window, x, y)) {
        return false;
    }
    global = QPointF(x, y);
    local = widget->mapFromGlobal(QPoint(x, y));
    if (QWidget* child = widget->childAt(local.toPoint())) {
        local = child->mapFrom(widget, local);
        widget = child;
    }
    return true;
}

// The rest of the line, without the blanks around it.
std::string RestOfLine(std::istringstream& in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

// Paths in a script are the system's bytes, which need not be UTF-8: they go through the engine's
// translator, never through Qt's names.
bool WriteBytes(const std::string& nativePath, std::string_view bytes)
{
    std::string enginePath;
    return ToEnginePath(nativePath, enginePath) && WriteWholeFile(enginePath, bytes.data(), bytes.size());
}

bool WriteControlText(WindowId window, uint16_t id, const std::string& nativePath)
{
    std::string text;
    return GetControlText(FindControl(window, id), text) && WriteBytes(nativePath, text);
}

// Whether the widget is the dialog or lies within it, in a window of its own (a list box's list)
// or not.
bool WithinDialog(const QWidget* widget, const QDialog* dialog)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == dialog) {
            return true;
        }
    }
    return false;
}

// The modal dialog shown now (a file or folder dialog, a message box), when it has the window
// system's keyboard focus, itself or through a list of its shown in a window of its own: keys sent
// from outside reach it.
QDialog* FocusedDialog()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!dialog || !dialog->isVisible() || !dialog->windowHandle() || !focus) {
        return nullptr;
    }
    const QWidget* popup = QApplication::activePopupWidget();
    return focus == dialog->windowHandle() || (popup && focus == popup->windowHandle() && WithinDialog(popup, dialog))
               ? dialog
               : nullptr;
}

// Where the focused dialog and its parts that have names stand on the screen, for a player
// outside to point at them: a line each, "dialog" or the part's name, then x, y, width and height;
// "focus" and the name of the part that has the keyboard focus; for a file or folder dialog,
// "folder" and the folder it shows; and while a list box shows its list, "entry", where each entry
// of it stands and its text, a line each in the list's order.
bool WriteDialogPlaces(const std::string& nativePath)
{
    QDialog* dialog = FocusedDialog();
    if (!dialog) {
        return false;
    }
    std::ostringstream places;
    const auto write = [&places](const std::string& name, const QWidget& widget) {
        const QPoint at = widget.mapToGlobal(QPoint(0, 0));
        places << name << ' ' << at.x() << ' ' << at.y() << ' ' << widget.width() << ' ' << widget.height() << '\n';
    };
    write("dialog", *dialog);
    for (const QWidget* part : dialog->findChildren<QWidget*>()) {
        if (part->isVisible() && !part->objectName().isEmpty()) {
            write(part->objectName().toStdString(), *part);
        }
    }
    if (const QWidget* focus = QApplication::focusWidget(); focus && WithinDialog(focus, dialog)) {
        places << "focus " << focus->objectName().toStdString() << '\n';
    }
    if (const auto* files = qobject_cast<const QFileDialog*>(dialog)) {
        places << "folder " << files->directory().absolutePath().toStdString() << '\n';
    }
    // The list a list box shows, once the window system shows it: input sent then reaches it.
    for (const QComboBox* box : dialog->findChildren<QComboBox*>()) {
        const QAbstractItemView* list = box->view();
        const QWindow* shown = list ? list->window()->windowHandle() : nullptr;
        if (!list || !list->isVisible() || !shown || !shown->isExposed()) {
            continue;
        }
        for (int row = 0; row < box->count(); ++row) {
            // Seen whole from top to bottom; as wide as the list shows it.
            const QRect whole = list->visualRect(box->model()->index(row, box->modelColumn(), box->rootModelIndex()));
            const QRect entry = whole & list->viewport()->rect();
            if (!entry.isEmpty() && entry.height() == whole.height()) {
                const QPoint at = list->viewport()->mapToGlobal(entry.topLeft());
                places << "entry " << at.x() << ' ' << at.y() << ' ' << entry.width() << ' ' << entry.height() << ' '
                       << box->itemText(row).toStdString() << '\n';
            }
        }
    }
    return WriteBytes(nativePath, places.str());
}

// What the window system shows where it can tell, else the window drawn afresh with its controls.
bool WriteWindowPicture(WindowId window, const std::string& nativePath)
{
    Frame frame;
    if (!GrabWindow(window, frame)) {
        QWidget* widget = GetWindowWidget(window);
        if (!widget) {
            return false;
        }
        ImageToFrame(widget->grab().toImage(), frame);
    }
    return SaveFramePng(frame, nativePath.c_str());
}

// The rest of a dialog's answer line: "cancel", an absolute path, or where the dialog proposes a
// name, "ok" (the empty answer, which takes it).
bool QueueDialogAnswer(std::istringstream& in, void (*answer)(const std::string&), void (*cancel)(), bool proposes)
{
    std::string path = RestOfLine(in);
    std::string enginePath;
    if (path == "cancel") {
        cancel();
    } else if (proposes && path == "ok") {
        answer("");
    } else if (!path.empty() && path[0] == '/' && ToEnginePath(path, enginePath)) {
        answer(enginePath);
    } else {
        return false;
    }
    return true;
}

using Step = std::function<void()>;

struct TimedStep {
    int at = 0;                  // ms from the script's start, or from the step before it
    bool afterPrevious = false;
    uint64_t previousTaken = 0;  // CountEmptyPeeks when the step before ran, or its part began
    Step step;
};

// How often a step that waits for the program to settle looks again.
constexpr int kPaceRetryMs = 10;
// How many times the program must have found its queue empty since the step before: once for
// taking that step's messages, and then enough for whatever the messages started (a question,
// a load unwinding to the run loop, the next message) to have reached the loop that waits for
// the player, whose first passes may not yet take input as the player's.
constexpr uint64_t kSettleLooks = 8;

struct Await {
    enum class Kind { Poll, Pointer, File, Sheet, Focus, Dialog };
    Kind kind = Kind::Poll;
    int poll = 0;
    std::string path;  // an engine path
    int every = 0;  // ms between repeats of the step; 0 without one
    Step repeat;
};

bool ParseLine(WindowId window, const std::string& line, TimedStep& timed, std::optional<Await>& await);

bool ParseAwait(WindowId window, std::istringstream& in, std::optional<Await>& await)
{
    Await result;
    std::string kind;
    in >> kind;
    if (kind == "file") {
        result.kind = Await::Kind::File;
        const std::string path = RestOfLine(in);
        if (path.empty() || path[0] != '/' || !ToEnginePath(path, result.path)) {
            return false;
        }
        await = result;
        return true;
    }
    if (kind == "poll") {
        if (!(in >> result.poll) || result.poll < 0) {
            return false;
        }
    } else if (kind == "pointer") {
        result.kind = Await::Kind::Pointer;
    } else if (kind == "sheet") {
        result.kind = Await::Kind::Sheet;
    } else if (kind == "focus") {
        result.kind = Await::Kind::Focus;
    } else if (kind == "dialog") {
        result.kind = Await::Kind::Dialog;
    } else {
        return false;
    }
    std::string word;
    if (in >> word) {
        TimedStep repeat;
        std::optional<Await> nested;
        if (word != "every" || !(in >> result.every) || result.every < 1 ||
            !ParseLine(window, "0 " + RestOfLine(in), repeat, nested) || !repeat.step) {
            return false;
        }
        result.repeat = std::move(repeat.step);
    }
    await = result;
    return true;
}

bool ParseLine(WindowId window, const std::string& line, TimedStep& timed, std::optional<Await>& await)
{
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) {
        return true;  // blank
    }
    if (first == "await") {
        return ParseAwait(window, in, await);
    }
    if (first == "answer") {
        std::string value;
        in >> value;
        int32_t answer = value == "ok" ? kIdOk : value == "cancel" ? kIdCancel : value == "yes" ? kIdYes
                                                                   : value == "no"       ? kIdNo
                                                                                         : 0;
        if (answer == 0) {
            return false;
        }
        QueueMessageBoxAnswer(answer);
        return true;
    }
    if (first == "menu") {
        long id = -1;
        if (!(in >> id) || id < 0 || id > 0xFFFF) {
            return false;
        }
        QueuePopupMenuChoice(static_cast<uint32_t>(id));
        return true;
    }
    if (first == "folder") {
        return QueueDialogAnswer(in, QueueFolderDialogAnswer, QueueFolderDialogCancel, false);
    }
    if (first == "file") {
        return QueueDialogAnswer(in, QueueFileDialogAnswer, QueueFileDialogCancel, true);
    }
    if (first == "boxes") {
        std::string path = RestOfLine(in);
        if (path.empty()) {
            return false;
        }
        SetMessageBoxLog(path);
        return true;
    }
    timed.afterPrevious = first[0] == '+';
    const char* digits = first.c_str() + (timed.afterPrevious ? 1 : 0);
    char* end = nullptr;
    long ms = std::strtol(digits, &end, 10);
    if (end == digits || *end != '\0' || ms < 0 || ms > 24L * 3600 * 1000) {
        return false;
    }
    timed.at = static_cast<int>(ms);
    Step& step = timed.step;
    std::string verb;
    in >> verb;
    if (verb == "key") {
        std::string name;
        in >> name;
        int key = 0;
        bool keypad = false;
        if (!LookUpKey(name, key, keypad)) {
            return false;
        }
        bool shift = false, control = false, alt = false;
        for (std::string word; in >> word;) {
            shift |= word == "shift";
            control |= word == "ctrl";
            alt |= word == "alt";
        }
        step = [=] { SendScriptKey(window, name, shift, control, alt); };
        return true;
    }
    if (verb == "text") {
        long id = -1;
        std::string path;
        if (!(in >> id) || id < 0 || id > 0xFFFF || (path = RestOfLine(in)).empty()) {
            return false;
        }
        step = [=] { WriteControlText(window, static_cast<uint16_t>(id), path); };
        return true;
    }
    if (verb == "sheet") {
        std::string action;
        in >> action;
        if (action == "grab") {
            std::string path = RestOfLine(in);
            step = [path] { GrabNewestSheet(path); };
            return !path.empty();
        }
        int32_t index = -1;
        if (action == "page" && in >> index && index >= 0) {
            step = [index] { ShowNewestSheetPage(index); };
            return true;
        }
        std::string button;
        if (action == "press" && in >> button && (button == "ok" || button == "cancel")) {
            step = [ok = button == "ok"] { PressNewestSheetButton(ok); };
            return true;
        }
        return false;
    }
    if (verb == "close") {
        // As the window manager's close button does.
        step = [=] {
            if (QWidget* widget = GetWindowWidget(window)) {
                widget->close();
            }
        };
        return true;
    }
    if (verb == "grab") {
        std::string path = RestOfLine(in);
        if (path.empty()) {
            return false;
        }
        step = [=] { WriteWindowPicture(window, path); };
        return true;
    }
    if (verb == "dialog") {
        std::string path = RestOfLine(in);
        if (path.empty()) {
            return false;
        }
        step = [path] { WriteDialogPlaces(path); };
        return true;
    }
    if (verb == "touch") {
        std::string path = RestOfLine(in);
        if (path.empty()) {
            return false;
        }
        step = [path] { WriteBytes(path, {}); };
        return true;
    }
    int32_t x = 0, y = 0;
    if (!(in >> x >> y)) {
        return false;
    }
    std::string extra;
    in >> extra;
    if (verb == "click") {
        int button = extra == "right" ? 1 : extra == "middle" ? 2 : 0;
        step = [=] { SendScriptClick(window, x, y, button); };
        return true;
    }
    if (verb == "move") {
        step = [=] { SendScriptMove(window, x, y); };
        return true;
    }
    if (verb == "wheel" && (extra == "up" || extra == "down")) {
        bool up = extra == "up";
        step = [=] { SendScriptWheel(window, x, y, up); };
        return true;
    }
    return false;
}

// The steps after an await, or from the start of the script for the first.
struct Segment {
    std::optional<Await> await;
    std::vector<TimedStep> steps;
};

class ScriptRun;
std::vector<ScriptRun*> runs;

// Runs the segments in turn, as a child of the window, so that nothing runs once it is gone.
class ScriptRun : public QObject {
public:
    ScriptRun(QWidget* widget, std::vector<Segment> parts) : QObject(widget), segments(std::move(parts))
    {
        runs.push_back(this);
        connect(&ticker, &QTimer::timeout, this, [this] { Tick(); });
        Begin(0);
    }
    ~ScriptRun() override { runs.erase(std::find(runs.begin(), runs.end(), this)); }

    // Every poll is seen, however short, so an await counts the program's polls exactly; the
    // steps it releases send their input before the poll reads its events.
    void OnPoll(int kind)
    {
        if (ticker.isActive() && segments[current].await->kind == Await::Kind::Poll &&
            segments[current].await->poll == kind) {
            ticker.stop();
            RunSteps(true);
        }
    }

private:
    static constexpr int kTickMs = 10;

    void Begin(size_t index)
    {
        current = index;
        if (index >= segments.size()) {
            return;
        }
        if (!segments[index].await) {
            RunSteps(false);
            return;
        }
        setsAtStart = CountCursorSets();
        sinceRepeat.start();
        ticker.start(kTickMs);
    }

    void Tick()
    {
        const Await& await = *segments[current].await;
        if (Holds(await)) {
            ticker.stop();
            RunSteps(true);
            return;
        }
        if (await.repeat && sinceRepeat.elapsed() >= await.every) {
            sinceRepeat.restart();
            await.repeat();
        }
    }

    bool Holds(const Await& await) const
    {
        switch (await.kind) {
        case Await::Kind::Poll: return false;  // met only as a poll begins
        case Await::Kind::Pointer: return CountCursorSets() > setsAtStart;
        case Await::Kind::File: return GetPathKind(await.path) != PathKind::Missing;
        case Await::Kind::Sheet: return IsSheetOpen();
        case Await::Kind::Focus: return HasFocus();
        case Await::Kind::Dialog: return FocusedDialog() != nullptr;
        }
        return false;
    }

    // Steps of time 0 after a met await run at once, while the event that met it is handled.
    // Steps of one time run in file order: Qt fires equal single-shot timers in creation order.
    void RunSteps(bool nowForZero)
    {
        const size_t segment = current;
        std::vector<TimedStep>& steps = segments[segment].steps;
        ran = 0;
        if (steps.empty()) {
            Begin(segment + 1);
            return;
        }
        steps.front().previousTaken = CountEmptyPeeks();
        for (size_t i = 0; i < steps.size() && current == segment; ++i) {
            if (i > 0 && steps[i].afterPrevious) {
                continue;
            }
            if (nowForZero && steps[i].at == 0) {
                RunStep(segment, i);
            } else {
                Schedule(segment, i, steps[i].at);
            }
        }
    }

    void Schedule(size_t segment, size_t i, int delay)
    {
        QTimer::singleShot(delay, this, [this, segment, i] { RunStep(segment, i); });
    }

    // Runs the step, then starts the clock of the step after it when that one counts from it.
    // Such a step also waits until the program has settled after the step before it, so two
    // steps never reach the program in one batch, however slowly it runs.
    void RunStep(size_t segment, size_t i)
    {
        std::vector<TimedStep>& steps = segments[segment].steps;
        TimedStep& timed = steps[i];
        if (timed.afterPrevious && CountEmptyPeeks() - timed.previousTaken < kSettleLooks) {
            Schedule(segment, i, kPaceRetryMs);
            return;
        }
        timed.step();
        if (i + 1 < steps.size() && steps[i + 1].afterPrevious) {
            steps[i + 1].previousTaken = CountEmptyPeeks();
            Schedule(segment, i + 1, steps[i + 1].at);
        }
        if (++ran == steps.size()) {
            Begin(segment + 1);
        }
    }

    // Whether the window system's keyboard focus is in the script's window.
    bool HasFocus() const
    {
        const auto* widget = static_cast<const QWidget*>(parent());
        return widget->windowHandle() && QGuiApplication::focusWindow() == widget->windowHandle();
    }

    std::vector<Segment> segments;
    size_t current = 0;
    size_t ran = 0;  // steps of the current segment run so far
    QTimer ticker;
    QElapsedTimer sinceRepeat;
    uint64_t setsAtStart = 0;
};

}  // namespace

void NoteInputPoll(int kind)
{
    // A run may end its window's life, and so itself, in its steps.
    const std::vector<ScriptRun*> waiting = runs;
    for (ScriptRun* run : waiting) {
        if (std::find(runs.begin(), runs.end(), run) != runs.end()) {
            run->OnPoll(kind);
        }
    }
}

bool StartInputScript(WindowId window)
{
    const char* path = std::getenv(kInputScriptVariable);
    if (!path || !path[0]) {
        return false;
    }
    EnsureApplication();
    std::string enginePath;
    std::string text;
    if (!ToEnginePath(path, enginePath) || !ReadWholeFile(enginePath, SIZE_MAX, text)) {
        return false;
    }
    return StartInputScriptText(window, text);
}

bool StartInputScriptText(WindowId window, const std::string& text)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget) {
        return false;
    }
    std::vector<Segment> segments(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('#'));
        TimedStep timed;
        std::optional<Await> await;
        if (!ParseLine(window, line, timed, await)) {
            return false;
        }
        if (await) {
            segments.push_back(Segment{std::move(await), {}});
        }
        if (timed.step) {
            segments.back().steps.push_back(std::move(timed));
        }
    }
    new ScriptRun(widget, std::move(segments));
    return true;
}

bool SendScriptKey(WindowId window, const std::string& name, bool shift, bool control, bool alt)
{
    QWidget* widget = GetWindowWidget(window);
    int key = 0;
    bool keypad = false;
    if (!widget || !LookUpKey(name, key, keypad)) {
        return false;
    }
    Qt::KeyboardModifiers held;
    if (shift) {
        SendKeyEvent(widget, QEvent::KeyPress, Qt::Key_Shift, held |= Qt::ShiftModifier);
    }
    if (control) {
        SendKeyEvent(widget, QEvent::KeyPress, Qt::Key_Control, held |= Qt::ControlModifier);
    }
    if (alt) {
        SendKeyEvent(widget, QEvent::KeyPress, Qt::Key_Alt, held |= Qt::AltModifier);
    }
    Qt::KeyboardModifiers withKeypad = held | (keypad ? Qt::KeypadModifier : Qt::NoModifier);
    SendKeyEvent(widget, QEvent::KeyPress, key, withKeypad);
    SendKeyEvent(widget, QEvent::KeyRelease, key, withKeypad);
    if (alt) {
        SendKeyEvent(widget, QEvent::KeyRelease, Qt::Key_Alt, held &= ~Qt::AltModifier);
    }
    if (control) {
        SendKeyEvent(widget, QEvent::KeyRelease, Qt::Key_Control, held &= ~Qt::ControlModifier);
    }
    if (shift) {
        SendKeyEvent(widget, QEvent::KeyRelease, Qt::Key_Shift, held &= ~Qt::ShiftModifier);
    }
    return true;
}

bool SendScriptKeyHold(WindowId window, const std::string& name, bool down)
{
    QWidget* widget = GetWindowWidget(window);
    int key = 0;
    bool keypad = false;
    if (!widget || !LookUpKey(name, key, keypad)) {
        return false;
    }
    SendKeyEvent(widget, down ? QEvent::KeyPress : QEvent::KeyRelease, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    return true;
}

bool SendScriptClick(WindowId window, int32_t x, int32_t y, int button)
{
    QWidget* widget = nullptr;
    QPointF local, global;
    if (!WidgetPoint(window, x, y, widget, local, global)) {
        return false;
    }
    Qt::MouseButton which = button == 1 ? Qt::RightButton : button == 2 ? Qt::MiddleButton : Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, local, global, which, which, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, which, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    return true;
}

bool SendScriptMove(WindowId window, int32_t x, int32_t y)
{
    QWidget* widget = nullptr;
    QPointF local, global;
    if (!WidgetPoint(window, x, y, widget, local, global)) {
        return false;
    }
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    return true;
}

bool SendScriptWheel(WindowId window, int32_t x, int32_t y, bool up)
{
    QWidget* widget = nullptr;
    QPointF local, global;
    if (!WidgetPoint(window, x, y, widget, local, global)) {
        return false;
    }
    QPoint delta(0, up ? kWheelStep : -kWheelStep);
    QWheelEvent wheel(local, global, QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
    return true;
}

}  // namespace platform
