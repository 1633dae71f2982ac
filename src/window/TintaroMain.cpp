#include "window/TintaroMain.h"

#include "widgets/ColorArea.h"
#include "widgets/ColorEdit.h"

#include <QCheckBox>
#include <QIcon>
#include <QRadioButton>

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

TTintaroMain::~TTintaroMain() {
    // The controls outlive this part of the window: their last signals (the focus leaving a
    // field, the pointer leaving a slot) must not reach its handlers any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// The option controls are the settings: every copy reads them as they stand.
tintaro::ClipboardOptions TTintaroMain::clipboardOptions() const {
    const auto t = [](const tintaro::ColorEdit* ed) { return ed->text().toStdString(); };
    tintaro::ClipboardOptions o;
    o.rgb = {t(optRGBHeader), t(optRGBSep), t(optRGBFooter), optRGBZeros->isChecked()};
    o.rgbHex = {t(optRGBHHeader), t(optRGBHSep), t(optRGBHFooter), optRGBHZeros->isChecked()};
    o.hsl = {t(optHSLHeader), t(optHSLSep), t(optHSLFooter), optHSLZeros->isChecked()};
    o.hslUnits = optHSLUnits->isChecked();
    o.paletteHeader = t(optPaletteHeader);
    o.paletteSep = t(optPaletteSep);
    o.paletteFooter = t(optPaletteFooter);
    o.paletteVoid = optPaletteVoid->isChecked();
    return o;
}

bool TTintaroMain::zoom29() const { return optZoom29_25->isChecked(); }
