// The capture step of a live Wayland pick session: 100 grabs of the zone around the pointer
// (15x13, then 29x25) through screencopy, on the compositor of WAYLAND_DISPLAY (headless sway:
// scripts/with-sway build/bench/livebench_grab). Prints the median and the worst, in ms.
#include "platform/wayland/LiveCapture.h"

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
            const QImage image = screen->grab(rect);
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
    return 0;
}
