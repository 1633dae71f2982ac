#include "platform/portal/FrozenWindow.h"

#include "core/TestEvents.h"
#include "platform/QtPickKey.h"

#include "platform/portal/FrozenDesktop.h"
#include "platform/portal/ShotGeometry.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace tintaro::portal {

namespace {

constexpr QRgb FrameTopGrey = 0xFFA9A9A9; // the centre frame's gradient, as the colour area's
constexpr QRgb FrameBottomWhite = 0xFFFFFFFF;
constexpr QRgb LegendInk = 0xFF00008B;
constexpr QRgb LegendPaper = 0xFFE0E0E0;
constexpr QRgb BoxBorder = 0xFF505050;
constexpr int LegendHeight = 76; // four lines
constexpr int PointerGap = 24;   // between the pointer and the magnifier

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Wayland gives the pointer's place in wl_fixed: 1/256 of a unit, rounded.
constexpr double WaylandPointerStep = 1.0 / 256;

int RoundHalfEven(qreal v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), qreal(-(1 << 30)), qreal(1 << 30)));
}

} // namespace

FrozenWindow::FrozenWindow(QScreen* screen, FrozenDesktop& desktop, const QRect& part, double scale)
    : m_desktop(desktop), m_part(part), m_scale(scale),
      m_pointerStep(OnWayland() ? WaylandPointerStep : 0),
      m_magnifier(MagnifierSize.w, MagnifierSize.h, QImage::Format_RGB32) {
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setScreen(screen);
    setGeometry(screen->geometry());
    setCursor(Qt::CrossCursor);
    setTitle(QStringLiteral("Tintaro"));
    m_magnifier.fill(MagnifierBlack);
}

void FrozenWindow::setLargeZone(bool large) {
    m_zone = large ? LargeZone : SmallZone;
    renderMagnifier();
}

void FrozenWindow::setSampleSize(int n) {
    m_sample = n;
    if (!m_box.isEmpty())
        update(m_box);
}

void FrozenWindow::hideMagnifier() {
    if (m_box.isEmpty())
        return;
    update(m_box);
    m_box = QRect();
    m_pointer = {-1, -1};
}

void FrozenWindow::showEvent(QShowEvent*) {
    // The pointer may already be here before it moves: the magnifier shows at once, where the
    // window system can tell (a Wayland client learns it only from the pointer's enter).
    if (!OnWayland()) {
        const QPoint global = QCursor::pos(screen());
        if (geometry().contains(global))
            pointerAt(QPointF(global - geometry().topLeft()));
    }
    requestActivate();
}

bool FrozenWindow::event(QEvent* event) {
    // The window appears under a still pointer: its enter says where it is, so Return without
    // a move keeps the pixel under it.
    if (event->type() == QEvent::Enter) {
        pointerAt(static_cast<QEnterEvent*>(event)->position());
        TestEvent("frozen-pointer");
    } else if (event->type() == QEvent::FocusIn) {
        TestEvent("frozen-keyboard");
    }
    return QRasterWindow::event(event);
}

void FrozenWindow::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(event->position());
}

void FrozenWindow::mousePressEvent(QMouseEvent* event) {
    pointerAt(event->position());
}

void FrozenWindow::keyPressEvent(QKeyEvent* event) {
    const PickKey key = PickKeyOfEvent(*event);
    if (key == PickKey::None) {
        event->ignore();
        return;
    }
    event->accept();
    // The picture beside the pointer keeps its zone while the session's zone is frozen.
    if (key == PickKey::Space) {
        m_fixed = !m_fixed;
        renderMagnifier();
    }
    emit keyPressed(key);
}

double FrozenWindow::pointerScale() const {
    // The window covers its screen, so the screen's part of the picture spans its width. Where
    // the window system gives the screen's geometry in other units than the window's own
    // (GNOME at a whole scale names a 1600 x 1000 screen for a window of 800 x 500), the width
    // the compositor gave the window tells the picture's pixels per unit of the pointer.
    if (width() > 0 && std::abs(width() * m_scale - m_part.width()) > 1.0)
        return double(m_part.width()) / width();
    return m_scale;
}

void FrozenWindow::pointerAt(QPointF local) {
    const double scale = pointerScale();
    m_desktop.setPointer(QPointF(PixelUnder(local, m_part, scale, m_pointerStep)), scale);
    m_pointer = local;
    emit pointerHere(this);
    renderMagnifier();
}

void FrozenWindow::renderMagnifier() {
    if (m_pointer.x() < 0)
        return;
    const QImage& picture = m_desktop.picture();
    if (!m_fixed) {
        const QPointF p = m_desktop.pointerPosition();
        m_zonePos = ZoneOrigin({RoundHalfEven(p.x()), RoundHalfEven(p.y())}, m_zone);
    }
    const RectF frame = CenterFrame(float(MagnifierSize.w), float(MagnifierSize.h), m_zone);
    const CaptureLayout layout = LayoutCapture(
        m_zonePos, m_zone, {picture.width(), picture.height()}, MagnifierSize, frame.w, frame.h);
    m_zonePos = layout.pickPos;
    PixelView view;
    if (picture.format() == QImage::Format_RGB32)
        view = {reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture.width(),
                picture.height(), static_cast<int>(picture.bytesPerLine() / 4)};
    RenderMagnifier(layout, view, {0, 0},
                    {reinterpret_cast<std::uint32_t*>(m_magnifier.bits()), m_magnifier.width(),
                     m_magnifier.height(), static_cast<int>(m_magnifier.bytesPerLine() / 4)});
    const QRect box = boxFor(m_pointer);
    update(m_box.united(box));
    m_box = box;
}

QRect FrozenWindow::boxFor(QPointF local) const {
    const QSize size(MagnifierSize.w + 2, MagnifierSize.h + 2 + LegendHeight);
    const int px = int(local.x()), py = int(local.y());
    int x = px + PointerGap, y = py + PointerGap;
    if (x + size.width() > width())
        x = px - PointerGap - size.width();
    if (y + size.height() > height())
        y = py - PointerGap - size.height();
    x = std::clamp(x, 0, std::max(0, width() - size.width()));
    y = std::clamp(y, 0, std::max(0, height() - size.height()));
    return QRect(QPoint(x, y), size);
}

void FrozenWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The screen's part of the screenshot over the whole window: one picture pixel per device
    // pixel when the screenshot's scale is the window's.
    painter.drawImage(QRectF(0, 0, width(), height()), m_desktop.picture(), QRectF(m_part));
    if (m_box.isEmpty() || !event->rect().intersects(m_box))
        return;

    painter.setPen(QColor::fromRgba(BoxBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(m_box).adjusted(0.5, 0.5, -0.5, -0.5));
    const QRect area(m_box.topLeft() + QPoint(1, 1), QSize(MagnifierSize.w, MagnifierSize.h));
    painter.drawImage(area, m_magnifier);

    // The frame around the sample's cells (the pointer's own alone for the pixel), two units
    // wide.
    const RectF f = SampleFrame(float(MagnifierSize.w), float(MagnifierSize.h), m_zone, m_sample);
    const QRectF ringRect(area.x() + f.x, area.y() + f.y, f.w, f.h);
    QLinearGradient shade(ringRect.topLeft(), ringRect.bottomLeft());
    shade.setColorAt(0, QColor::fromRgba(FrameTopGrey));
    shade.setColorAt(1, QColor::fromRgba(FrameBottomWhite));
    QPainterPath ring;
    ring.addRect(ringRect);
    ring.addRect(ringRect.adjusted(2, 2, -2, -2));
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, shade);

    const QRect legend(area.left(), area.bottom() + 1, area.width(), LegendHeight);
    painter.fillRect(legend, QColor::fromRgba(LegendPaper));
    painter.setPen(QColor::fromRgba(LegendInk));
    painter.drawText(legend.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Entrée : garder    Échap : annuler    Espace : figer\n"
                                    "Retour arrière : garder et mettre en palette\n"
                                    "² : mettre en palette    Tab : couleur de retour\n"
                                    "+ et − : %1")
                         .arg(m_sample > 1 ? QStringLiteral("moyenne de %1 × %1 pixels").arg(m_sample)
                                           : QStringLiteral("pixel seul")));
}

} // namespace tintaro::portal
