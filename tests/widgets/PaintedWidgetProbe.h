#pragma once
// Small helpers for the painted-control tests: render a widget to a plain image, compare
// colours with a tolerance, and host a control in a shown window so that pointer events
// go through Qt's real hit-testing.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace probe {

// The widget and its children at one pixel per unit, over transparency (no window
// background), so whatever the widget leaves unpainted stays transparent. A widget with a
// parent is drawn through it, as on screen, so its graphics effect applies; Margin widens
// the picture to the right and below to take in a shadow.
inline QImage render(QWidget& Widget, int Margin = 0) {
    QImage image(Widget.size() + QSize(Margin, Margin), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (QWidget* parent = Widget.parentWidget())
        parent->render(&image, QPoint(), QRegion(Widget.geometry().adjusted(0, 0, Margin, Margin)),
                       QWidget::DrawChildren);
    else
        Widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// True when every channel of A and B differs by at most Tolerance.
inline bool near(QRgb A, QRgb B, int Tolerance = 2) {
    return std::abs(qAlpha(A) - qAlpha(B)) <= Tolerance &&
           std::abs(qRed(A) - qRed(B)) <= Tolerance &&
           std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

inline bool dark(QRgb C) {
    return qAlpha(C) > 200 && qGray(C) < 100;
}

// A shown top-level window with a solid background, exposed before it is returned.
inline std::unique_ptr<QWidget> host(QSize Size, QRgb Background = 0xFF3366CC) {
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(Background));
    window->setPalette(palette);
    window->resize(Size);
    return window;
}

inline bool showAndWait(QWidget& Window) {
    Window.show();
    return QTest::qWaitForWindowExposed(&Window);
}

} // namespace probe
