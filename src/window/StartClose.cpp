// Start and close: the settings file, where the window goes, and everything brought back
// from the last run and written at close.
#include "window/Keeper.h"

#include "core/MainColorRules.h"
#include "core/Settings.h"
#include "core/WindowGeometry.h"
#include "panels/Panels.h"
#include "window/TintaroMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <climits>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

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

namespace {
// Whether the platform reads and sets the window's place: not on Wayland, where the
// compositor places the window.
bool placeKnown(std::optional<bool> known) {
    return known.value_or(QGuiApplication::platformName() != QLatin1String("wayland"));
}
} // namespace

void TTintaroMain::makeKeeper(const QString& Path, std::optional<bool> PlaceKnown) {
    m_keeper =
        new Keeper(*this, Path.isEmpty() ? SettingsPath() : QFile::encodeName(Path).toStdString(),
                   placeKnown(PlaceKnown));
}

void TTintaroMain::FormCreate() {
    const Settings s = m_keeper->load();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WindowPlace place =
        StartPlace(s.width, s.left, s.top, x(), y(), screen.width(), screen.height());
    const SizeF size = AdjustSize({double(place.width), double(place.height)});
    place.width = int(size.w);
    place.height = int(size.h);
    // Settings from another screen setup (a monitor gone, another scale) must leave no part of
    // the window out of reach. Where the compositor places the window, only its size has to
    // fit, on the screen Qt gives a new window: the primary one.
    const QList<QScreen*> screens = placeKnown(m_world.placeKnown)
                                        ? QGuiApplication::screens()
                                        : QList<QScreen*>{QGuiApplication::primaryScreen()};
    std::vector<WindowPlace> areas;
    for (const QScreen* one : screens) {
        const QRect a = one->availableGeometry();
        areas.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    place = KeepOnScreens(place, areas);
    setGeometry(place.left, place.top, place.width, place.height);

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
    m_state.sampleSize = s.sampleSize;
    m_panels->drawOptions();
    optZoomChange();
    m_keeper->start();
}

TTintaroMain::Keeper::Keeper(TTintaroMain& Window, std::string Path, bool PlaceKnown)
    : QObject(&Window), m_window(Window), m_path(std::move(Path)), m_placeKnown(PlaceKnown) {}

TTintaroMain::Keeper::~Keeper() {
    qApp->removeEventFilter(this);
    m_writer.reset(); // its thread posts to this object no more
}

Settings TTintaroMain::Keeper::load() {
    const Settings s = LoadSettingsFile(m_path);
    m_storedLeft = s.left;
    m_storedTop = s.top;
    return s;
}

void TTintaroMain::Keeper::fill(Settings& s) const {
    const TintaroState& state = m_window.m_state;
    // Qt cannot read a Wayland window's place: the stored one is kept, never replaced by 0, 0.
    const WindowEdges edges =
        EdgesToSave(m_placeKnown, m_window.x(), m_window.y(), {m_storedLeft, m_storedTop});
    s.top = edges.top;
    s.left = edges.left;
    s.width = m_window.width();
    // A session's colour is the main colour only once kept: until then the one before it is.
    s.mainColor = (state.pick.running ? state.pick.saveMainColor : state.main.color) | 0xFF000000u;
    s.palette = state.palette.colors;
    // Written only while the mixer is on: otherwise the file keeps the slot of an earlier run.
    s.gradient = state.palette.mixerSlot;
    s.isRGB = state.main.isRGB;
    s.clipboard = state.clipboard;
    s.clipboard.hslUnits = false; // not kept: off at each start
    s.zoom29 = state.zoom29;
    s.sampleSize = state.sampleSize;
}

void TTintaroMain::Keeper::start() {
    fill(m_handed);
    m_writer.emplace(m_path, m_handed, std::chrono::milliseconds(AutoSaveDelayMs));
    // The state changes only in the GUI thread's handlers. The window says when its colours
    // and palette change, before it draws them; for every other change (an option, the
    // window's place) the state is looked at before each event is handled, so that it is
    // handed over before a paint the display server may hold, and whenever the event loop has
    // nothing left to do.
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &Keeper::look);
}

bool TTintaroMain::Keeper::eventFilter(QObject*, QEvent*) {
    look();
    return false;
}

void TTintaroMain::Keeper::look() {
    if (!m_writer || m_closed)
        return;
    fill(m_now);
    // A pick session changes the main colour ten times a second: nothing is written while it
    // runs, and what it leaves is written once it has ended.
    const bool held = m_window.state().pick.running;
    if (m_now == m_handed && held == m_heldHanded)
        return;
    std::swap(m_handed, m_now);
    m_heldHanded = held;
    m_writer->hand(m_handed, held);
}

void TTintaroMain::Keeper::save() {
    look();
    if (m_writer && !m_closed && !m_window.state().pick.running)
        m_writer->writeNow();
}

void TTintaroMain::Keeper::close() {
    if (m_closed)
        return;
    look();
    m_closed = true;
    // Written whatever the file holds: it may have been broken or removed meanwhile.
    if (m_writer && !m_writer->writeNow(true)) {
        if (m_window.m_world.beep)
            m_window.m_world.beep();
        else
            QApplication::beep();
    }
}

void TTintaroMain::Keeper::serveSignals(int fd) {
    if (!m_writer)
        return;
    // Posted to the GUI thread: dropped if the window is gone by then.
    m_writer->serveSignals(
        fd,
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { m_window.close(); }, Qt::QueuedConnection);
        },
        std::chrono::milliseconds(SignalGraceMs));
}

void TTintaroMain::Keeper::displayLost() {
    if (!m_writer)
        return;
    // The state is the GUI thread's: from another thread, what was last handed is written.
    if (QThread::currentThread() == thread())
        look();
    m_writer->writeNow();
}

void TTintaroMain::displayLost() {
    m_keeper->displayLost();
}

void TTintaroMain::saveSettingsNow() {
    m_keeper->save();
}

void TTintaroMain::closeOnSignals(int fd) {
    m_keeper->serveSignals(fd);
}

void TTintaroMain::stateChanged() {
    if (m_keeper)
        m_keeper->look();
}

void TTintaroMain::dropKeeper() {
    delete m_keeper;
    m_keeper = nullptr;
}

void TTintaroMain::closeEvent(QCloseEvent* event) {
    m_keeper->close();
    QWidget::closeEvent(event);
}
