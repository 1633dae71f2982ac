/*
 * Answers geometry questions from Qt's screens, turning logical units into physical pixels, while
 * pixels and keys are refused without trying. The pointer's position and the scale both depend on
 * the screen found under the pointer.
 */
#include "platform/Unsupported.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tintaro {

namespace {

QScreen* screenUnderPointer() {
    // No screen is found when the pointer lies in a gap between them; the primary one stands in,
    // and may itself be null.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

QSize UnsupportedScreenSource::desktopSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // A virtual desktop of 1920 x 1080 at ratio 1.25 gives 2400 x 1350.
    const QSizeF size = QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio();
    return size.toSize();
}

QPointF UnsupportedScreenSource::pointerPosition() const {
    return QPointF(QCursor::pos()) * scale();
}

qreal UnsupportedScreenSource::scale() const {
    const QScreen* screen = screenUnderPointer();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage UnsupportedScreenSource::grab(const QRect&) const {
    return {};
}

bool UnsupportedKeyCapture::start() {
    setErrorString(QStringLiteral("La capture du clavier n'est possible que sur un bureau X11 "
                                  "(plateforme graphique actuelle : « %1 »).")
                       .arg(QGuiApplication::platformName()));
    return false;
}

} // namespace tintaro
