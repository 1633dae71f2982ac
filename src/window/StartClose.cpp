// Start and close: the settings file, where the window goes, and everything brought back
// from the last run and written at close.
#include "window/TintaroMain.h"

#include "core/MainColorRules.h"
#include "core/Settings.h"
#include "core/WindowGeometry.h"
#include "panels/Panels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <climits>
#include <optional>
#include <unistd.h>
#include <utility>

using namespace tintaro;

std::string TTintaroMain::SettingsPath() {
    // The executable's path as the system gives it, byte for byte: a folder name that is no
    // UTF-8 would not survive a round trip through QString.
    std::string exe;
    char link[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link);
    if (n > 0 && std::size_t(n) < sizeof link) {
        exe.assign(link, std::size_t(n));
        // The program's file replaced while it runs (a rebuild, an upgrade).
        const std::string deleted = " (deleted)";
        if (exe.size() > deleted.size() && exe.ends_with(deleted) &&
            ::access(exe.c_str(), F_OK) != 0)
            exe.resize(exe.size() - deleted.size());
    } else
        exe = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    if (const auto beside = SettingsBesideExecutable(exe))
        return *beside;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return QFile::encodeName(dir).toStdString() + "/tintaro.ini";
}

// The settings file of the window: loaded at start, written about a second after the last
// change, so that nothing is lost when the program can't close normally (the X server gone,
// the window killed), and once more at close.
class TTintaroMain::Keeper final : public QObject {
public:
    Keeper(TTintaroMain& Window, std::string Path, bool PlaceKnown)
        : QObject(&Window), m_window(Window), m_path(std::move(Path)), m_placeKnown(PlaceKnown) {}

    Settings load() {
        const Settings s = LoadSettingsFile(m_path);
        m_storedLeft = s.left;
        m_storedTop = s.top;
        return s;
    }
    void start();
    void save();
    void close();

private:
    static constexpr int AutoSaveDelayMs = 1000;
    Settings current() const;

    TTintaroMain& m_window;
    std::string m_path; // bytes, as the system names the file
    // Whether the platform reads the window's place, and the edges loaded at start, written
    // back unchanged where it cannot (Wayland).
    bool m_placeKnown;
    std::optional<long long> m_storedLeft, m_storedTop;
    QTimer* m_saveTimer = nullptr;
    Settings m_written; // what the file holds since the last automatic save
    bool m_closed = false;
};

void TTintaroMain::makeKeeper(const QString& Path, std::optional<bool> PlaceKnown) {
    m_keeper = new Keeper(
        *this, Path.isEmpty() ? SettingsPath() : QFile::encodeName(Path).toStdString(),
        PlaceKnown.value_or(QGuiApplication::platformName() != QLatin1String("wayland")));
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
    const Settings s = m_keeper->load();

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

    for (int n = 1; n <= 9; ++n) {
        m_state.palette.colors[std::size_t(n - 1)] = s.palette[n - 1];
        drawPalette();
    }
    SetMainColor(s.mainColor, true);
    m_state.main.isRGB = !s.isRGB;
    SwapMainMode(m_state.main);
    showMainColor();
    if (s.gradient > 0 && s.gradient < 10 &&
        m_state.main.color != m_state.palette.colors[std::size_t(s.gradient - 1)])
        SetMixerSlot(int(s.gradient));
    m_state.clipboard = s.clipboard;
    m_state.zoom29 = s.zoom29;
    m_panels->drawOptions();
    optZoomChange();
    m_keeper->start();
}

Settings TTintaroMain::Keeper::current() const {
    const TintaroState& state = m_window.m_state;
    Settings s;
    // Qt cannot read a Wayland window's place: the stored one is kept, never replaced by 0, 0.
    const WindowEdges edges =
        EdgesToSave(m_placeKnown, m_window.x(), m_window.y(), {m_storedLeft, m_storedTop});
    s.top = edges.top;
    s.left = edges.left;
    s.width = m_window.width();
    s.mainColor = state.main.color | 0xFF000000u;
    s.palette = state.palette.colors;
    // Written only while the mixer is on: otherwise the file keeps the slot of an earlier run.
    s.gradient = state.palette.mixerSlot;
    s.isRGB = state.main.isRGB;
    s.clipboard = state.clipboard;
    s.clipboard.hslUnits = false; // not kept: off at each start
    s.zoom29 = state.zoom29;
    return s;
}

void TTintaroMain::Keeper::close() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_saveTimer)
        m_saveTimer->stop();
    if (!SaveSettingsFile(m_path, current())) {
        if (m_window.m_world.beep)
            m_window.m_world.beep();
        else
            QApplication::beep();
    }
}

namespace {
// Restarts the save timer on what the user does in the window (a button released, a key
// released, the wheel) and when the window moves or changes size: every change of the
// settings follows one of these. Pointer moves alone change nothing kept.
class SaveTrigger final : public QObject {
public:
    SaveTrigger(QWidget* window, QTimer* timer)
        : QObject(timer), m_window(window), m_timer(timer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (watched->isWidgetType() && isOurs(static_cast<QWidget*>(watched)))
                m_timer->start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == m_window)
                m_timer->start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window itself or any widget of it, its menus (windows of their own) included.
    bool isOurs(const QWidget* w) const {
        for (; w; w = w->parentWidget())
            if (w == m_window)
                return true;
        return false;
    }

    QWidget* m_window;
    QTimer* m_timer;
};
} // namespace

void TTintaroMain::Keeper::start() {
    m_written = current();
    m_saveTimer = new QTimer(&m_window);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(AutoSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &Keeper::save);
    qApp->installEventFilter(new SaveTrigger(&m_window, m_saveTimer));
}

void TTintaroMain::Keeper::save() {
    if (m_closed)
        return;
    // A pick session changes the main colour ten times a second: nothing is written while it
    // runs, and what it leaves is written once it has ended.
    if (m_window.pickRunning()) {
        m_saveTimer->start();
        return;
    }
    const Settings s = current();
    if (s == m_written)
        return;
    // A failure is told at close, which tries again.
    if (SaveSettingsFile(m_path, s))
        m_written = s;
}

void TTintaroMain::saveSettingsNow() {
    m_keeper->save();
}

void TTintaroMain::closeEvent(QCloseEvent* event) {
    m_keeper->close();
    QWidget::closeEvent(event);
}
