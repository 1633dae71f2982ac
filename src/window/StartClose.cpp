// Start and close: the settings file, where the window goes, and everything brought back
// from the last run and written at close.
#include "window/TintaroMain.h"

#include "core/Settings.h"
#include "core/WindowGeometry.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

using namespace tintaro;

QString TTintaroMain::SettingsPath() {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(exe).absolutePath();
    // The file is replaced as a whole at each close, so its folder must be writable. An
    // installed program (its menu entry beside it, under ../share) keeps the settings with
    // the user's, even when root could write into the program's folder.
    const bool installed = QFileInfo::exists(
        folder + QStringLiteral("/../share/applications/org.tintaro.Tintaro.desktop"));
    if (!installed && QFileInfo(folder).isWritable())
        return QString::fromStdString(SettingsPathFor(exe.toStdString()));
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/tintaro.ini");
}

namespace {
// True when some screen shows enough of a title bar at r to grab it with the pointer.
bool titleBarReachable(const QRect& r) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->geometry().intersected(r);
        if (seen.width() >= 40 && seen.height() >= 8)
            return true;
    }
    return false;
}
} // namespace

void TTintaroMain::FormCreate() {
    // The palette buttons are in Palette by slot number since BuildControls.
    m_settings = LoadSettingsFile(m_settingsPath.toStdString());
    const Settings& s = m_settings;

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WindowPlace place =
        StartPlace(s.width, s.left, s.top, x(), y(), screen.width(), screen.height());
    const SizeF size = AdjustSize({double(place.width), double(place.height)});
    QRect frame(place.left, place.top, int(size.w), int(size.h));
    const QRect titleBar(frame.left(), frame.top(), frame.width(),
                         std::max(1, frame.height() * 20 / DesignHeight));
    if (!titleBarReachable(titleBar)) {
        // A monitor that is gone would leave the window where nobody can reach it.
        frame.moveTo(int(RoundHalfEven(screen.width()) / 4) + screen.left(),
                     int(RoundHalfEven(screen.height()) / 4) + screen.top());
    }
    setGeometry(frame);

    for (int n = 1; n <= 9; ++n)
        Palette[n]->setColor(s.palette[n - 1]);
    SetMainColor(s.mainColor, true);
    IsRGB = !s.isRGB;
    cbSwapClick();
    if (s.gradient > 0 && s.gradient < 10 &&
        rMainColor->fillColor() != Palette[s.gradient]->color())
        SetMixerSlot(int(s.gradient));
    loadOptions();
}

void TTintaroMain::FormClose() {
    Settings& s = m_settings;
    s.top = y();
    s.left = x();
    s.width = width();
    s.mainColor = rMainColor->fillColor() | 0xFF000000u;
    for (int n = 1; n <= 9; ++n)
        s.palette[n - 1] = Palette[n]->color();
    // Written only while the mixer is on: otherwise the file keeps the slot of an earlier run.
    s.gradient = rPaletteNum2->number();
    s.isRGB = IsRGB;
    saveOptions(s);
    if (!SaveSettingsFile(m_settingsPath.toStdString(), s)) {
        if (beep)
            beep();
        else
            QApplication::beep();
    }
}

void TTintaroMain::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QWidget::closeEvent(event);
}
