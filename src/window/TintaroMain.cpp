#include "window/TintaroMain.h"

#include "widgets/ColorArea.h"

#include <QIcon>

TTintaroMain::TTintaroMain(const QString& settingsPath, QWidget* parent)
    : QWidget(parent), m_settingsPath(settingsPath.isEmpty() ? SettingsPath() : settingsPath) {
    setObjectName(QStringLiteral("TintaroMain"));
    setWindowTitle(QStringLiteral("Tintaro"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor::fromRgba(0xFFE0E0E0)));
    setAutoFillBackground(true);
    BuildControls();
    FormCreate();
}

TTintaroMain::~TTintaroMain() = default;

tintaro::ClipboardOptions TTintaroMain::clipboardOptions() const {
    const tintaro::Settings& s = m_settings;
    tintaro::ClipboardOptions o;
    o.rgb = {s.rgbHeader, s.rgbSep, s.rgbFooter, s.rgbZeros};
    o.rgbHex = {s.rgbhHeader, s.rgbhSep, s.rgbhFooter, s.rgbhZeros};
    o.hsl = {s.hslHeader, s.hslSep, s.hslFooter, s.hslZeros};
    o.hslUnits = false;
    o.paletteHeader = s.paletteHeader;
    o.paletteSep = s.paletteSep;
    o.paletteFooter = s.paletteFooter;
    o.paletteVoid = s.paletteVoid;
    return o;
}

bool TTintaroMain::zoom29() const {
    return m_settings.zoom29;
}
