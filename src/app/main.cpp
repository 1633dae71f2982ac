#include "app/QtTexts.h"
#include "app/SingleInstance.h"
#include "core/BuildInfo.h"
#include "core/CommandLine.h"
#include "platform/ClipboardKeeper.h"
#include "platform/DisplayCheck.h"
#include "platform/PlatformChoice.h"
#include "widgets/Png.h"
#include "window/TintaroMain.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {
// Writes text on stream and flushes it; false when any of it could not be written.
bool put(std::FILE* stream, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// One line on standard error. When even that cannot be written, nothing more can be said: the
// exit status tells the rest.
bool fail(const std::string& line) {
    return put(stderr, line + '\n');
}

// The help or the version: 0 once written, 4 otherwise.
int answer(const std::string& text) {
    if (put(stdout, text))
        return tintaro::ExitKept;
    fail("Tintaro : impossible d'écrire sur la sortie standard.");
    return tintaro::ExitCannotWrite;
}

// How long the clipboard's keeper may take to say it holds the text (a clipboard manager's
// answer included).
constexpr std::chrono::milliseconds KeeperLimit{5000};

// The colour kept: to the clipboard when asked (before the window goes, so that a desktop with
// no other way can still take it from the window), then on standard output. Without a window,
// the colour came from the running Tintaro, which has set the clipboard from its own window.
int deliver(const std::string& text, tintaro::ClipboardKeeper* keeper, QWidget* window) {
    bool copied = true;
    if (keeper) {
        switch (keeper->keep(text, KeeperLimit)) {
        case tintaro::ClipboardKeeper::Result::Kept:
            break;
        case tintaro::ClipboardKeeper::Result::Unavailable:
            // Only the window's own clipboard is left: it stays after Tintaro if the desktop's
            // clipboard manager takes it.
            if (window)
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            break;
        case tintaro::ClipboardKeeper::Result::Failed:
            copied = false;
            break;
        }
    }
    if (window)
        window->close(); // writes the settings
    int status = tintaro::ExitKept;
    if (!copied) {
        fail("Tintaro : impossible de mettre la couleur dans le presse-papier.");
        status = tintaro::ExitCannotWrite;
    }
    if (!put(stdout, text + '\n')) {
        fail("Tintaro : impossible d'écrire la couleur sur la sortie standard.");
        status = tintaro::ExitCannotWrite;
    }
    return status;
}

// Qt would abort with a long message when there is no display; say it in one line instead.
// Chooses the session's own display: Wayland natively in a Wayland session, X11 in an X11 one;
// a platform the user set wins. Returns false when Tintaro cannot show its window.
bool prepareDisplay() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const tintaro::PlatformChoice choice = tintaro::ChooseWindowPlatform(
        std::getenv("QT_QPA_PLATFORM"), wayland, std::getenv("DISPLAY"),
        tintaro::CanReachWayland(wayland, std::getenv("XDG_RUNTIME_DIR")));
    switch (choice.platform) {
    case tintaro::WindowPlatform::UserChoice:
        return true; // Qt's to check
    case tintaro::WindowPlatform::NoDisplay:
        fail("Tintaro : aucun affichage (WAYLAND_DISPLAY et DISPLAY sont vides) ; lancez-le depuis "
             "une session graphique.");
        return false;
    case tintaro::WindowPlatform::WaylandUnreachable:
        fail(std::string("Tintaro : impossible de joindre l'affichage Wayland « ") + wayland +
             " ».");
        return false;
    case tintaro::WindowPlatform::Wayland:
        break;
    case tintaro::WindowPlatform::X11: {
        const char* display = std::getenv("DISPLAY");
        switch (tintaro::CheckX11Display(display)) {
        case tintaro::DisplayProblem::None:
            break;
        case tintaro::DisplayProblem::NoSuchScreen:
            fail(std::string("Tintaro : l'affichage X11 « ") + display + " » n'a pas cet écran.");
            return false;
        case tintaro::DisplayProblem::Unreachable:
            fail(std::string("Tintaro : impossible de joindre l'affichage X11 « ") + display +
                 " ».");
            return false;
        }
        break;
    }
    }
    setenv("QT_QPA_PLATFORM", std::string(choice.qtPlatform).c_str(), 1);
    return true;
}

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) close the window as its close
// button does, so the settings are written. The handler only passes the signal's number on;
// the window serves it off the GUI thread, which the display server may be holding.
int signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const auto byte = static_cast<unsigned char>(sig);
    const int saved = errno;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void closeOnSignals(TTintaroMain& window) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    window.closeOnSignals(signalPipe[0]);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}
// Qt ends the process when its connection to the display server breaks, with a line in
// English and status 1, which says the user gave up. The line is caught first: the settings
// are written, a French line takes its place, and the status is 3, as for any pick that cannot
// go on. Any thread may be the one that learns it.
std::atomic<TTintaroMain*> windowOnDisplay{nullptr};
QtMessageHandler qtMessages = nullptr;

bool connectionBroke(const QString& message) {
    return message.startsWith(u"The X11 connection broke") ||
           message.startsWith(u"The Wayland connection broke") ||
           message.startsWith(u"The Wayland connection experienced a fatal error");
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && connectionBroke(message)) {
        static std::atomic_flag ending = ATOMIC_FLAG_INIT;
        if (ending.test_and_set()) {
            for (;;) // another thread is ending the process
                ::pause();
        }
        if (TTintaroMain* window = windowOnDisplay.load())
            window->displayLost();
        fail("Tintaro : la connexion à l'affichage est perdue.");
        ::_exit(tintaro::ExitCannotPick);
    }
    if (qtMessages)
        qtMessages(type, context, message);
}

// With TINTARO_PRINT_FIRST_PAINT=1, prints "first-paint <CLOCK_MONOTONIC ns>" on stderr once,
// when the window's first paint has been drawn, so the desktop benchmark can time the start-up.
class FirstPaintStamp final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        // Let the window draw itself first, then stamp, and never again.
        watched->removeEventFilter(this);
        const bool handled = QCoreApplication::sendEvent(watched, event);
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first-paint %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
        return handled;
    }
};

void stampFirstPaint(QWidget* window) {
    const char* wanted = std::getenv("TINTARO_PRINT_FIRST_PAINT");
    if (wanted && std::strcmp(wanted, "1") == 0)
        window->installEventFilter(new FirstPaintStamp(window));
}
} // namespace

int main(int argc, char* argv[]) {
    // A reader that went away makes a write fail (status 4) rather than end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // Help, version and mistakes need no display.
    const tintaro::CommandLine command = tintaro::ParseCommandLine(
        std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
    switch (command.action) {
    case tintaro::CommandLine::Action::Help:
        return answer(tintaro::HelpText());
    case tintaro::CommandLine::Action::Version:
        return answer(tintaro::VersionText());
    case tintaro::CommandLine::Action::Error:
        if (fail(command.error))
            put(stderr, tintaro::UsageText());
        return tintaro::ExitUsage;
    case tintaro::CommandLine::Action::Show:
    case tintaro::CommandLine::Action::Pick:
        break;
    }
    if (!prepareDisplay())
        return tintaro::ExitCannotPick;
    qtMessages = qInstallMessageHandler(onQtMessage);
    // The clipboard's keeper starts now, while this process has one thread.
    std::optional<tintaro::ClipboardKeeper> keeper;
    if (command.copy)
        keeper.emplace();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintaro"));
    tintaro::UseFrenchQtTexts(app);
    // Links the window to its menu entry (the application id + ".desktop").
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tintaro::build::AppId));
    QIcon icon;
    // The window's own icon; larger sizes come from the installed icon theme.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(tintaro::PngPixmap(QStringLiteral(":/icons/tintaro-%1.png").arg(size)));
    QApplication::setWindowIcon(icon);
    // A Tintaro already running on the same settings takes the request.
    tintaro::SingleInstance instance(TTintaroMain::SettingsPath());
    if (const std::optional<int> status = instance.handOver(command)) {
        if (*status != tintaro::ExitKept || command.action != tintaro::CommandLine::Action::Pick)
            return *status;
        // The running Tintaro holds the clipboard itself when it could; else the keeper does.
        return deliver(instance.picked(), keeper && !instance.copied() ? &*keeper : nullptr,
                       nullptr);
    }
    TTintaroMain form;
    windowOnDisplay = &form;
    instance.serve(form);
    closeOnSignals(form);
    stampFirstPaint(&form);
    form.show();
    // With --pick: a session at once; its colour is printed once the settings hold it.
    const bool pick = command.action == tintaro::CommandLine::Action::Pick;
    std::optional<int> picked;
    if (pick)
        QTimer::singleShot(0, &form, [&] {
            tintaro::PickForCaller(
                form, command.form, command.sample,
                [&](tintaro::ExitStatus status, std::string text) {
                    if (status == tintaro::ExitKept) {
                        picked = deliver(text, keeper ? &*keeper : nullptr, &form);
                        return;
                    }
                    form.close(); // writes the settings
                    picked = status;
                });
        });
    const int status = QApplication::exec();
    windowOnDisplay = nullptr;
    // A --pick window closed before the end of its session printed nothing.
    return pick ? picked.value_or(tintaro::ExitCancelled) : status;
}
