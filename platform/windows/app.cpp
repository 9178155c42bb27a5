#include "platform/windows/app.h"

#include "platform/system/program_end.h"
#include "platform/system/quiet_errors.h"
#include "platform/system/session_bus.h"
#include "platform/windows/japanese_texts.h"
#include "platform/windows/window_host.h"

#include <QApplication>

#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string_view>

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

// Qt's messages, in the form Qt gives them, go where the program's own lines go, so that they are
// said also while the sound libraries are kept quiet. Qt's X platform says that the connection
// broke and then, on the main thread, ends the process through exit(1) when the display has gone.
// The end begins here, while everything the player's files are written from still stands; the
// exit processing destroys it.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QByteArray line = (qFormatLogMessage(type, context, text) + QLatin1Char('\n')).toLocal8Bit();
    WriteStandardError(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"))) {
        BeginEnd(EXIT_FAILURE);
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
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    // Widgets of destroyed windows go here, outside the event handlers that may have asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace platform
