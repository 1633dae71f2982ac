// kwin-shot: one screenshot through KWin's own interface with Tintaro's client, for the tests
// and the benchmark.
//   kwin-shot workspace FILE          every screen, written as a PNG
//   kwin-shot area X Y W H FILE       a rectangle of the desktop (logical coordinates)
//   kwin-shot time X Y W H N          N captures of the rectangle, one after the other; prints
//                                     each one's time from the call to the picture, in ms
// Exit status 0 once done, 1 with KWin's reason on standard error when it refused or failed.
#include "platform/kwin/KWinScreenshot.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <cstdio>

using tintaro::kwin::KWinScreenshot;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    QRect area;
    QString file;
    int repeat = 1;
    if (mode == QLatin1String("workspace") && args.size() == 2) {
        file = args[1];
    } else if ((mode == QLatin1String("area") || mode == QLatin1String("time")) && args.size() == 6) {
        area = QRect(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
        if (mode == QLatin1String("area"))
            file = args[5];
        else
            repeat = std::max(args[5].toInt(), 1);
    } else {
        std::fprintf(stderr, "usage: kwin-shot workspace FILE | area X Y W H FILE | time X Y W H N\n");
        return 2;
    }

    KWinScreenshot shot(QDBusConnection::sessionBus());
    QElapsedTimer clock;
    int done = 0;
    int status = 0;
    auto next = [&] {
        clock.start();
        const bool started = area.isNull() ? shot.captureWorkspace() : shot.captureArea(area);
        if (!started) {
            std::fprintf(stderr, "kwin-shot: the capture could not start\n");
            status = 1;
            app.quit();
        }
    };
    QObject::connect(&shot, &KWinScreenshot::failed, [&](const QString& reason) {
        std::fprintf(stderr, "kwin-shot: %s\n", qPrintable(reason));
        status = 1;
        app.quit();
    });
    QObject::connect(&shot, &KWinScreenshot::captured, [&](const QImage& picture) {
        if (mode == QLatin1String("time")) {
            std::printf("%.2f\n", double(clock.nsecsElapsed()) / 1e6);
            if (++done < repeat) {
                QTimer::singleShot(0, next);
                return;
            }
        } else if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "kwin-shot: cannot write %s\n", qPrintable(file));
            status = 1;
        }
        app.quit();
    });
    QTimer::singleShot(0, next);
    app.exec();
    return status;
}
