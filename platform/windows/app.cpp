#include "platform/windows/app.h"

#include "platform/system/end_signals.h"
#include "platform/system/program_end.h"
#include "platform/system/program_line.h"
#include "platform/system/session_bus.h"
#include "platform/windows/display_connection.h"
#include "platform/windows/japanese_texts.h"
#include "platform/windows/window_host.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QThread>

#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

QApplication* application = nullptr;

int defaultArgc = 1;
char defaultName[] = "VeskVosk";
char* defaultArgv[] = {defaultName, nullptr};

void OnFailedWrite(int) {}

// A write to a pipe whose reader has gone (standard error of a launcher that closed it), or past
// the size a file may grow to (a log that filled it), fails instead of ending the program, which
// still has its data to write. A handler of its own rather than ignoring the signals: the
// programs this one starts get the default back.
void KeepFailedWritesFromEnding()
{
    struct sigaction action {};
    action.sa_handler = OnFailedWrite;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
    sigaction(SIGXFSZ, &action, nullptr);
}

// The categories whose warnings the logging rules hide. Never destroyed: Qt may log as the
// process ends.
struct HiddenWarnings {
    std::mutex lock;
    std::set<std::string> categories;
    QLoggingCategory::CategoryFilter rules = nullptr;
};

HiddenWarnings& GetHiddenWarnings()
{
    static auto* hidden = new HiddenWarnings;
    return *hidden;
}

// Qt's warnings reach OnQtMessage whatever the logging rules say, so that Qt's last words before
// it ends the process on a lost display are heard; the rules still decide what is printed.
void KeepWarnings(QLoggingCategory* category)
{
    HiddenWarnings& hidden = GetHiddenWarnings();
    std::lock_guard guard(hidden.lock);
    if (hidden.rules) {
        hidden.rules(category);
    }
    if (category->isWarningEnabled()) {
        hidden.categories.erase(category->categoryName());
    } else {
        hidden.categories.insert(category->categoryName());
        category->setEnabled(QtWarningMsg, true);
    }
}

bool IsHidden(QtMsgType type, const char* category)
{
    HiddenWarnings& hidden = GetHiddenWarnings();
    std::lock_guard guard(hidden.lock);
    return type == QtWarningMsg && category && hidden.categories.count(category) != 0;
}

// The display's connection broke: Qt ends the process as soon as it notices, mostly on the main
// thread, on Wayland also on the thread that reads the compositor's events, through exit(1) on X
// and _exit(1) on Wayland. The end begins before, while everything the player's files are written
// from still stands; the exit processing destroys it. Those files are the main thread's: Qt's
// other thread has the main thread begin the end, and waits for the files as long as their write
// takes once the end has begun, and until then as long as an end signal is given to be taken up,
// not counting a player's file being written meanwhile. Then the process ends as Qt would end it,
// but with the status of the end that began first (a quit, an end signal, the display lost), which
// a display lost during an end already begun does not change.
void EndOnLostDisplay()
{
    if (!IsDisplayConnectionBroken()) {
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread()) {
        BeginEnd(EXIT_FAILURE);
    } else {
        QMetaObject::invokeMethod(application, [] { EndOnLostDisplay(); }, Qt::QueuedConnection);
        // Only Qt's Wayland platform ends the process from another thread than the main one.
        if (!AwaitEndWritten(kEndSignalGraceSeconds) || !IsOnWayland()) {
            return;
        }
    }
    if (IsOnWayland()) {
        _exit(FirstEndStatus());
    }
    std::exit(FirstEndStatus());
}

// Qt says its last words on a lost display on each thread that notices: they are said once.
bool SaidOnTheLostDisplay(const QByteArray& line)
{
    static auto* lock = new std::mutex;
    static auto* said = new std::set<QByteArray>;
    if (!IsDisplayConnectionBroken()) {
        return false;
    }
    std::lock_guard guard(*lock);
    return !said->insert(line).second;
}

// Qt's messages, in the form Qt gives them, go where the program's own lines go, each in one
// write. Qt says something as it notices that the display has gone, whatever the words, before
// it ends the process.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!IsHidden(type, context.category)) {
        const QByteArray line = (qFormatLogMessage(type, context, text) + QLatin1Char('\n')).toLocal8Bit();
        if (!SaidOnTheLostDisplay(line)) {
            WriteStandardError(std::string_view(line.constData(), static_cast<size_t>(line.size())));
        }
    }
    if (QCoreApplication::instance()) {
        EndOnLostDisplay();
    }
}

}  // namespace

void StartApplication(int& argc, char** argv)
{
    if (application || QCoreApplication::instance()) {
        return;
    }
    // Without any display the program runs headless instead of stopping at start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    KeepFailedWritesFromEnding();
    qInstallMessageHandler(OnQtMessage);
    {
        HiddenWarnings& hidden = GetHiddenWarnings();
        std::lock_guard guard(hidden.lock);
        hidden.rules = QLoggingCategory::installFilter(nullptr);
    }
    QLoggingCategory::installFilter(KeepWarnings);
    DropSilentSessionBus();
    // Menu bars stay inside their windows, where the game's layout expects them. Asked for before
    // the first bar is made: a bar that may go native asks the session bus for a global menu
    // service as it is constructed, which waits without bound on a bus that takes the connection
    // and never answers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    application = new QApplication(argc, argv);
    // The engine never runs Qt's own loop; its windows close only when the engine says so.
    QApplication::setQuitOnLastWindowClosed(false);
    // QApplication adopts the user's locale; number formatting must stay the C one.
    std::setlocale(LC_NUMERIC, "C");
    SpeakJapanese();
}

void EnsureApplication()
{
    StartApplication(defaultArgc, defaultArgv);
}

void ShutdownApplication()
{
    DiscardAllWindows();
    if (application) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettleDisplayConnection();
        delete application;
        application = nullptr;
    }
}

void ProcessWindowEvents(bool wait)
{
    if (wait) {
        EnsureApplication();
    } else if (!QCoreApplication::instance()) {
        return;
    }
    // Qt ends the process in there on a connection already seen broken, after its last words, which
    // end it with the first end's status: the end begins before.
    if (IsDisplayConnectionBroken()) {
        BeginEnd(EXIT_FAILURE);
    }
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    // Widgets of destroyed windows go here, outside the event handlers that may have asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace platform
