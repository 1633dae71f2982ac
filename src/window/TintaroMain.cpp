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
#include <QGuiApplication>
#include <QIcon>
#include <QRadioButton>

TTintaroMain::Outside::Outside() = default;
TTintaroMain::Outside::Outside(Outside&&) noexcept = default;
TTintaroMain::Outside& TTintaroMain::Outside::operator=(Outside&&) noexcept = default;
TTintaroMain::Outside::~Outside() = default;

TTintaroMain::TTintaroMain(const QString& settingsPath, Outside World, QWidget* parent)
    : QWidget(parent), beep(std::move(World.beep)), openUrl(std::move(World.openUrl)),
      criticalBox(std::move(World.criticalBox)), saveFileName(std::move(World.saveFileName)),
      openFileName(std::move(World.openFileName)), m_clipboard(std::move(World.clipboard)),
      m_placeKnown(
          World.placeKnown.value_or(QGuiApplication::platformName() != QLatin1String("wayland"))),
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
