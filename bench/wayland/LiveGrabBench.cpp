// The capture step of a live Wayland pick session: 100 grabs of the zone around a moving pointer
// (15x13, then 29x25, one pixel aside at every grab) through screencopy, on the compositor of
// WAYLAND_DISPLAY (headless sway: scripts/with-sway build/bench/livebench_grab). Prints the
// median and the worst, in ms; then how many captures 100 ticks of a still pointer read.
#include "platform/wayland/LiveCapture.h"
#include "platform/wayland/LiveScreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using tintaro::wayland::LiveCapture;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto capture = LiveCapture::connect();
    if (!capture || !capture->start()) {
        std::fprintf(stderr, "livebench_grab: no live capture here%s\n",
                     capture ? qPrintable(": " + capture->errorString()) : "");
        return 77;
    }
    tintaro::ScreenSource* screen = capture->screen();
    const QSize desktop = screen->desktopSize();
    const QPoint centre(desktop.width() / 2, desktop.height() / 2);
    for (const QSize zone : {QSize(15, 13), QSize(29, 25)}) {
        const QRect rect(centre - QPoint(zone.width() / 2, zone.height() / 2), zone);
        std::vector<double> ms;
        for (int i = 0; i < 101; ++i) {
            QElapsedTimer clock;
            clock.start();
            const QImage image = screen->grab(rect.translated(i % 2, 0));
            const double elapsed = clock.nsecsElapsed() / 1e6;
            if (image.isNull()) {
                std::fprintf(stderr, "livebench_grab: a grab failed\n");
                return 1;
            }
            if (i > 0) // the first one makes the buffer
                ms.push_back(elapsed);
            QCoreApplication::processEvents();
        }
        std::sort(ms.begin(), ms.end());
        std::printf("live grab %dx%d: median %.2f ms, worst %.2f ms (100 grabs)\n", zone.width(),
                    zone.height(), ms[ms.size() / 2], ms.back());
    }
    // A still pointer: 100 ticks of 100 ms on the same zone.
    auto* live = dynamic_cast<tintaro::wayland::LiveScreen*>(screen);
    const QRect still(centre - QPoint(7, 6), QSize(15, 13));
    const auto before = live ? live->capturesRead() : 0;
    for (int i = 0; i < 100; ++i) {
        if (screen->grab(still).isNull()) {
            std::fprintf(stderr, "livebench_grab: a grab failed\n");
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 100) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    if (live)
        std::printf("live still pointer: %llu captures read in 100 ticks\n",
                    static_cast<unsigned long long>(live->capturesRead() - before));
    return 0;
}
