#pragma once
// Geometry shared by the painted controls: rectangles with some corners rounded, and the
// mapping from a control's design units to its pixels.

#include <QFlags>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QTransform>

namespace tintaro {

enum class Corner { TopLeft = 0x1, TopRight = 0x2, BottomLeft = 0x4, BottomRight = 0x8 };
Q_DECLARE_FLAGS(Corners, Corner)
Q_DECLARE_OPERATORS_FOR_FLAGS(Corners)

inline constexpr Corners AllCorners{Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                                    Corner::BottomRight};

// A closed path around Rect with the listed corners rounded by Radius (clamped to half the
// shorter side) and the others square.
QPainterPath roundedRectPath(const QRectF& Rect, qreal Radius, Corners Rounded);

// Strokes Path with a solid line of Width, sharp at square corners and centred on the path.
// (Filled as an outline shape: the painter's own thin-line stroker cuts square corners.)
void strokeOutline(QPainter& Painter, const QPainterPath& Path, QRgb Colour, qreal Width);

// Scales design units to pixels, each axis by its own factor; identity when Design is empty.
QTransform designTransform(const QSizeF& Actual, const QSizeF& Design);

} // namespace tintaro
