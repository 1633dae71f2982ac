/*
 * Picks a font by asking the font database which of the wanted families is installed, then gives
 * it a pixel size.
 */
#include "widgets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <initializer_list>

namespace tintaro {

namespace {
// The first of the families that is installed, else the fallback hint.
QFont firstFont(std::initializer_list<const char*> families, QFont::StyleHint fallback) {
    const QStringList installed = QFontDatabase::families();
    for (const char* f : families)
        if (installed.contains(QString::fromLatin1(f), Qt::CaseInsensitive))
            return QFont(QString::fromLatin1(f));
    QFont font;
    font.setStyleHint(fallback);
    // An empty family leaves the choice to the style hint.
    font.setFamily(fallback == QFont::Monospace ? QStringLiteral("monospace") : QString());
    return font;
}
} // namespace

QFont titleFont(int pixelSize) {
    QFont font = firstFont({"Cascadia Code", "Fira Code"}, QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

QFont fieldFont() {
    QFont font = firstFont({"Trebuchet MS", "DejaVu Sans"}, QFont::SansSerif);
    // firstFont returns the spelling asked for, not the installed one, so this comparison holds
    // even when the system writes the name in another case.
    font.setPixelSize(font.family() == QLatin1String("Trebuchet MS") ? 16 : 12);
    return font;
}

} // namespace tintaro
