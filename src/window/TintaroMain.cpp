#include "window/TintaroMain.h"

#include "picker/PickController.h"
#include "platform/ClipboardReader.h"
#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorEdit.h"
#include "widgets/ControlLook.h"

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QRadioButton>

TTintaroMain::Outside::Outside() = default;
TTintaroMain::Outside::Outside(Outside&&) noexcept = default;
TTintaroMain::Outside& TTintaroMain::Outside::operator=(Outside&&) noexcept = default;
TTintaroMain::Outside::~Outside() = default;

TTintaroMain::TTintaroMain(const QString& settingsPath, Outside World, QWidget* parent)
    : QWidget(parent), beep(std::move(World.beep)), openUrl(std::move(World.openUrl)),
      criticalBox(std::move(World.criticalBox)), m_clipboard(std::move(World.clipboard)),
      m_settingsPath(settingsPath.isEmpty() ? SettingsPath()
                                            : QFile::encodeName(settingsPath).toStdString()) {
    setObjectName(QStringLiteral("TintaroMain"));
    setWindowTitle(QStringLiteral("Tintaro"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor::fromRgba(tintaro::look::WindowFace)));
    setAutoFillBackground(true);
    BuildControls();
    m_pick->setPlatform(std::move(World.screen), std::move(World.keys));
    FormCreate();
}

TTintaroMain::~TTintaroMain() {
    // The controls outlive this part of the window: their last signals (the focus leaving a
    // field, the pointer leaving a slot) must not reach its handlers any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// The options as they stand, in the controls once the options panel is built: every copy
// reads them.
tintaro::ClipboardOptions TTintaroMain::clipboardOptions() const {
    tintaro::Settings s = m_settings;
    saveOptions(s);
    tintaro::ClipboardOptions o;
    o.rgb = {s.rgbHeader, s.rgbSep, s.rgbFooter, s.rgbZeros};
    o.rgbHex = {s.rgbhHeader, s.rgbhSep, s.rgbhFooter, s.rgbhZeros};
    o.hsl = {s.hslHeader, s.hslSep, s.hslFooter, s.hslZeros};
    o.hslUnits = optHSLUnits && optHSLUnits->isChecked(); // never stored: off at each start
    o.paletteHeader = s.paletteHeader;
    o.paletteSep = s.paletteSep;
    o.paletteFooter = s.paletteFooter;
    o.paletteVoid = s.paletteVoid;
    return o;
}

bool TTintaroMain::zoom29() const {
    return optZoom29_25 ? optZoom29_25->isChecked() : m_settings.zoom29;
}
