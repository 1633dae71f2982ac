#pragma once
// What the form tests start from and look at besides the window: a few colours, settings
// with given slots, and the system clipboard.

#include "core/Settings.h"

#include <QString>

#include <initializer_list>

namespace tintaro::test {

inline constexpr TAlphaColor Red = 0xFFFF0000;
inline constexpr TAlphaColor Green = 0xFF00FF00;
inline constexpr TAlphaColor Blue = 0xFF0000FF;
inline constexpr TAlphaColor Orange = 0xFFFF8000;
inline constexpr TAlphaColor Black = EmptyColor;

// Settings with these slot colours (slot 1 first, the rest empty), main colour and mixer slot.
Settings Saved(std::initializer_list<TAlphaColor> colors, TAlphaColor main = 0xFFABCDEF,
               long long gradient = 0);

void setClipboardText(const QString& text);
QString clipboardText();
// Something that is not text: a picture.
void setClipboardPicture();

} // namespace tintaro::test
