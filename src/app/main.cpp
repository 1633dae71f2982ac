#include "core/BuildInfo.h"
#include "core/CommandLine.h"
#include "platform/DisplayCheck.h"
#include "platform/PlatformChoice.h"
#include "widgets/Png.h"
#include "app/QtTexts.h"
#include "app/SingleInstance.h"
#include "window/TintaroMain.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
void fail(const char* line) {
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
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
        std::fprintf(stderr, "Tintaro : impossible de joindre l'affichage Wayland « %s ».\n",
                     wayland);
        return false;
    case tintaro::WindowPlatform::Wayland:
        break;
    case tintaro::WindowPlatform::X11: {
        const char* display = std::getenv("DISPLAY");
        switch (tintaro::CheckX11Display(display)) {
        case tintaro::DisplayProblem::None:
            break;
        case tintaro::DisplayProblem::NoSuchScreen:
            std::fprintf(stderr, "Tintaro : l'affichage X11 « %s » n'a pas cet écran.\n", display);
            return false;
        case tintaro::DisplayProblem::Unreachable:
            std::fprintf(stderr, "Tintaro : impossible de joindre l'affichage X11 « %s ».\n",
                         display);
            return false;
        }
        break;
    }
    }
    setenv("QT_QPA_PLATFORM", std::string(choice.qtPlatform).c_str(), 1);
    return true;
}

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) close the window as its close
// button does, so the settings are written.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

void closeOnSignals(QWidget* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, notifier] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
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
    // Help, version and mistakes need no display.
    const tintaro::CommandLine command = tintaro::ParseCommandLine(
        std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
    switch (command.action) {
    case tintaro::CommandLine::Action::Help:
        std::fputs(tintaro::HelpText().c_str(), stdout);
        return 0;
    case tintaro::CommandLine::Action::Version:
        std::fputs(tintaro::VersionText().c_str(), stdout);
        return 0;
    case tintaro::CommandLine::Action::Error:
        fail(command.error.c_str());
        std::fputs(tintaro::UsageText().c_str(), stderr);
        return 2;
    case tintaro::CommandLine::Action::Show:
    case tintaro::CommandLine::Action::Pick:
        break;
    }
    if (!prepareDisplay())
        return 1;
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
    if (const std::optional<int> status = instance.handOver(command))
        return *status;
    TTintaroMain form;
    instance.serve(form);
    closeOnSignals(&form);
    stampFirstPaint(&form);
    form.show();
    // With --pick: a session at once; its colour is printed once the settings hold it.
    const bool pick = command.action == tintaro::CommandLine::Action::Pick;
    std::optional<int> picked;
    if (pick)
        QTimer::singleShot(0, &form, [&] {
            tintaro::PickForCaller(form, command.form, [&](std::optional<std::string> text) {
                form.close(); // writes the settings
                if (text) {
                    std::fputs(text->c_str(), stdout);
                    std::fputc('\n', stdout);
                    std::fflush(stdout);
                }
                picked = text ? 0 : 1;
            });
        });
    const int status = QApplication::exec();
    // A --pick window closed before the end of its session printed nothing.
    return pick ? picked.value_or(1) : status;
}
