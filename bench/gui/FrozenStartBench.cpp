// The time from the start of a portal pick session to the frozen windows shown, against the
// fake portal of the tests on a private session bus (started here when there is none), with a
// 1920 x 1080 screenshot. Prints the median and the worst of a few runs. Run on a display:
// scripts/with-xvfb. --shot FILE also saves the screen with the pointer over the frozen window.
#include "platform/portal/FrozenWindow.h"
#include "platform/portal/PortalCapture.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace tintaro;

int main(int argc, char** argv) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") ||
        std::getenv("TINTARO_BENCH_OWN_BUS") == nullptr) {
        // Our own bus, so the fake portal's name is free and nothing of the user's is touched.
        setenv("TINTARO_BENCH_OWN_BUS", "1", 1);
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("dbus-run-session", args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    QGuiApplication app(argc, argv);
    QString shotFile;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--shot")
            shotFile = QString::fromLocal8Bit(argv[i + 1]);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    const QSize size = QGuiApplication::primaryScreen()->size() *
                       QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage shot(size, QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shot.setPixel(x, y,
                          qRgb(x * 255 / size.width(), y * 255 / size.height(),
                               (x / 40 + y / 40) % 2 ? 200 : 60));
    shot.save(png);

    QProcess portal;
    portal.start(QStringLiteral(TINTARO_PYTHON),
                 {QStringLiteral(TINTARO_FAKE_PORTAL), QStringLiteral("--screenshot"),
                  QStringLiteral("png:") + png});
    if (!QTest::qWaitFor([&] { return portal.readAllStandardOutput().contains("ready"); }, 10000)) {
        std::fprintf(stderr, "the fake portal did not start\n");
        return 1;
    }

    portal::PortalCapture capture;
    std::vector<double> ms;
    constexpr int Runs = 7; // the first warms up and is not counted
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        capture.start();
        const bool shown = QTest::qWaitFor(
            [&] {
                const auto windows = capture.frozenWindows();
                return !windows.empty() && std::all_of(windows.begin(), windows.end(),
                                                       [](QWindow* w) { return w->isExposed(); });
            },
            10000);
        const double elapsed = clock.nsecsElapsed() / 1e6;
        if (!shown) {
            std::fprintf(stderr, "no frozen window\n");
            return 1;
        }
        if (run > 0)
            ms.push_back(elapsed);
        if (run == Runs - 1 && !shotFile.isEmpty()) {
            QCursor::setPos(QGuiApplication::primaryScreen(), QPoint(300, 200));
            QTest::qWait(300);
            QGuiApplication::primaryScreen()->grabWindow(0).save(shotFile);
        }
        capture.stop();
        QTest::qWait(50);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("portal start to frozen window shown (%dx%d screenshot, %zu runs): median %.1f ms, "
                "worst %.1f ms\n",
                size.width(), size.height(), ms.size(), ms[ms.size() / 2], ms.back());
    portal.terminate();
    portal.waitForFinished(3000);
    return 0;
}
