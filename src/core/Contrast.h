#pragma once
// The WCAG 2 contrast between two colours: the relative luminance of each, their ratio,
// and the line the slot's info bubble shows ("Contraste 4,5:1 AA").

#include "core/Color.h"

#include <string>

namespace tintaro {

// The relative luminance of C's red, green and blue (alpha ignored), 0 (black) to 1
// (white): each channel linearised as sRGB does (c / 12.92 up to 0.04045, else
// ((c + 0.055) / 1.055)^2.4), weighted 0.2126, 0.7152, 0.0722.
double RelativeLuminance(TAlphaColor C);

// (L1 + 0.05) / (L2 + 0.05), the lighter colour's luminance over the darker's: 1 to 21,
// the same whichever way round A and B are given.
double ContrastRatio(TAlphaColor A, TAlphaColor B);

// What a ratio reaches for normal text, judged on the exact ratio as WCAG asks (no
// rounding: 4.499 is not AA): AA at 4.5 or more, AAA at 7 or more.
enum class ContrastLevel { None, AA, AAA };
ContrastLevel LevelOf(double Ratio);

// The ratio in tenths as shown: the nearest tenth (a half to the even one), except that it
// is never rounded up onto a WCAG threshold the ratio misses (3 for large text and non-text
// contrast, 4.5, 7): 2.96 shows 29, not 30, 4.48 shows 44, and 6.96 shows 69. So "3,0"
// always means at least 3, "4,5" AA, and the text never contradicts its level.
long long ShownContrastTenths(double Ratio);

// "Contraste 4,4:1" for 4.48, "Contraste 4,5:1 AA" for 4.54, "Contraste 21,0:1 AAA": the
// shown tenths with a decimal comma, then the level reached if any.
std::string ContrastText(double Ratio);

// The bubble over a palette slot: "Vide" for an empty slot, else the slot colour's three
// info lines (ColorInfoText) and, on a fourth, its contrast with the main colour.
std::string SlotInfoText(TAlphaColor Slot, TAlphaColor Main);

} // namespace tintaro
