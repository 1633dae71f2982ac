#pragma once
// A full-screen window over one screen that shows the desktop's screenshot unchanged, takes the
// pointer and the pick session's keys, and draws the magnified zone beside the pointer with
// the key legend.

#include "core/CaptureLayout.h"
#include "core/PickKey.h"

#include <QImage>
#include <QPoint>
#include <QRasterWindow>
#include <QRect>

class QScreen;

namespace tintaro::portal {

class FrozenDesktop;

class FrozenWindow final : public QRasterWindow {
    Q_OBJECT

public:
    // part: the screen's part of the screenshot, in its pixels; scale: the screenshot's pixels
    // per logical unit.
    FrozenWindow(QScreen* screen, FrozenDesktop& desktop, const QRect& part, double scale);

    // The zone shown: 29 x 25 when true, else 15 x 13.
    void setLargeZone(bool large);
    // The sample's size: the frame holds its N x N cells, the legend says it.
    void setSampleSize(int n);
    // The magnifier follows the pointer again (a new session, or another window took it).
    void hideMagnifier();

signals:
    void keyPressed(tintaro::PickKey key);
    // The pointer is over this window now.
    void pointerHere(tintaro::portal::FrozenWindow* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void pointerAt(QPointF local);
    // The picture's pixels per unit of the pointer's position in this window.
    double pointerScale() const;
    void renderMagnifier();
    // Where the magnifier and its legend go for the pointer, in the window's units.
    QRect boxFor(QPointF local) const;

    FrozenDesktop& m_desktop;
    QRect m_part;
    double m_scale;
    double m_pointerStep;      // how finely the window system gives the pointer's place
    ZoneSize m_zone = SmallZone;
    int m_sample = 1;
    bool m_fixed = false;      // Space froze the zone where it was
    IPoint m_zonePos;          // the zone's corner, as the session keeps it
    QImage m_magnifier;        // MagnifierSize, drawn for the pointer's place
    QPointF m_pointer{-1, -1}; // local, logical; negative: not over this window
    QRect m_box;               // where the magnifier is drawn; empty: not drawn
};

} // namespace tintaro::portal
