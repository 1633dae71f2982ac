#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

using namespace tintaro;

TTintaroMain::TTintaroMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TintaroMain"));
    setWindowTitle(QStringLiteral("Tintaro"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
    setAutoFillBackground(true);
    FormCreate();
}

void TTintaroMain::FormCreate() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowPlace place =
        StartPlace(0, {}, {}, x(), y(), screen.width(), screen.height());
    const SizeF size = AdjustSize({double(place.width), double(place.height)});
    setGeometry(place.left, place.top, int(size.w), int(size.h));
}
