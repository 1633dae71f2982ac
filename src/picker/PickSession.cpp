// The frame around the pointer's magnified pixel, and the test that spares the colour area a
// picture it already shows.
#include "picker/PickSession.h"

#include "widgets/ControlLook.h"
#include "widgets/ScaledLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr unsigned FrameTop = tintaro::look::FrameGrey;
constexpr unsigned FrameBottom = 0xFFFFFFFF;
} // namespace

namespace tintaro {

PickFrame::PickFrame(QWidget* parent) : QWidget(parent) {
    // The frame lies over the colour area; without this, presses and moves on it would not reach
    // the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PickFrame::paintEvent(QPaintEvent*) {
    // Two design units wide whatever the area's size.
    qreal factor = 1;
    // Without a ScaledLayout as parent the factor stays 1. The smaller factor keeps all four sides
    // equally thick: 2.0 across and 1.5 down give a border of 3.
    if (const auto* layout = qobject_cast<const ScaledLayout*>(parentWidget()))
        factor = std::min(layout->widthFactor(), layout->heightFactor());
    const qreal border = 2 * factor;
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor::fromRgba(FrameTop));
    shade.setColorAt(1, QColor::fromRgba(FrameBottom));
    QPainterPath ring;
    ring.addRect(QRectF(rect()));
    ring.addRect(QRectF(rect()).adjusted(border, border, -border, -border));
    // A point in the inner rectangle lies in both, an even count, so it stays unpainted and the
    // magnified pixel shows through.
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, shade);
}

// Two null pictures count as different.
bool SamePicture(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.isNull() || b.isNull())
        return false;
    if (a.constBits() == b.constBits())
        return true;
    // Compares only a row's pixels, as the padding after them may hold anything: 29 pixels of 32
    // bits are 116 bytes.
    const auto bytes =
        static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

} // namespace tintaro
