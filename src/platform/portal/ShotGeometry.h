#pragma once
// Where each screen lies in a screenshot of the whole desktop. The picture is in physical
// pixels: the desktop's logical bounds times one scale (a portal renders every screen at the
// largest scale), whatever the window system told the program about the screens.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace tintaro::portal {

// Physical pixels per logical unit of a picture of the whole desktop, whose logical bounds have
// the size desktop: the step of 1/120 nearest the width's ratio when both sides agree with it
// within a pixel and a logical unit (logical sizes and the picture are rounded at fractional
// scales), else the width's ratio when the height agrees with it (within a pixel and half a
// logical unit); in 0.25 .. 4. 0 when the picture cannot be a screenshot of this desktop (a 1 x 1
// picture, another screen's, an empty one).
double ShotScale(QSize picture, QSize desktop);

// The part of the picture that shows a screen at logical geometry screen, the desktop's logical
// corner being desktopCorner: both edges times scale, rounded, kept inside the picture.
QRect ScreenPart(const QRect& screen, QPoint desktopCorner, double scale, QSize picture);

// The picture's pixel under a pointer at local, logical units from the screen's corner: the
// one that holds the point, floor(local x scale), kept inside the screen's part (the core's
// PixelUnderPointer); the part's corner for a point that is not a number. step is how finely the
// window system gives the pointer's place (a Wayland compositor rounds it to 1/256 of a unit):
// a place less than half a step before a pixel's edge is taken as on the edge, where the pointer
// was before the rounding (at scale 1.25 the last pixel's edge, 1279.2, arrives as 1279.1992).
QPoint PixelUnder(QPointF local, const QRect& part, double scale, double step = 0);

// The largest file a screenshot of a desktop with these logical bounds may be, in bytes: four
// bytes a pixel at the largest scale, and room for the file's own data.
qint64 ShotFileLimit(QSize desktop);

} // namespace tintaro::portal
