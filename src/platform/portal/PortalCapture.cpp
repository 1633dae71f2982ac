#include "platform/portal/PortalCapture.h"

#include "platform/DisplayCheck.h"
#include "platform/portal/FrozenWindow.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalScreenshot.h"
#include "platform/portal/ShotGeometry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tintaro::portal {

namespace {

// One channel of the portal's colour (0 .. 1) as 0 .. 255, nearest, halves to even; -1 when
// it is not a number of 0 .. 1: the desktop never showed such a colour.
int Channel(double v) {
    if (!std::isfinite(v) || v < 0.0 || v > 1.0)
        return -1;
    return static_cast<int>(std::nearbyint(v * 255.0));
}

// The colour of a PickColor answer as opaque ARGB; false when it holds none.
bool ColourOf(const QVariantMap& results, quint32& argb) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(ddd)"))
        return false;
    double r = -1, g = -1, b = -1;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    const int cr = Channel(r), cg = Channel(g), cb = Channel(b);
    if (cr < 0 || cg < 0 || cb < 0)
        return false;
    argb = 0xFF000000u | quint32(cr) << 16 | quint32(cg) << 8 | quint32(cb);
    return true;
}

// The logical bounds of every screen together. On X11 they are the root window's: Xwayland
// gives its outputs modes a few units narrower than the compositor's outputs where their logical
// width is not whole (1066.67 at 1600 x 1000 and scale 1.5 shows as a mode 1064 wide), while
// the root, the pointer's range and the portal's picture span the whole output.
QRect DesktopBounds() {
    QRect bounds;
    for (const QScreen* s : QGuiApplication::screens())
        bounds = bounds.united(s->geometry());
    int width = 0, height = 0;
    if (QtX11RootSize(width, height) && QRect(0, 0, width, height).contains(bounds))
        bounds = QRect(0, 0, width, height);
    return bounds;
}

// A screen's logical geometry, its right and lower edges carried to the desktop's where they
// lie on the screens' own bounds: the screen that ends the desktop shows its whole part.
QRect ReachingEdges(QRect screen, const QRect& screens, const QRect& desktop) {
    if (screen.right() == screens.right())
        screen.setRight(desktop.right());
    if (screen.bottom() == screens.bottom())
        screen.setBottom(desktop.bottom());
    return screen;
}

} // namespace

PortalCapture::PortalCapture(QObject* parent, std::unique_ptr<ScreenshotSource> shots)
    : KeyCapture(parent), m_shots(std::move(shots)) {
    if (!m_shots)
        m_shots = std::make_unique<PortalScreenshot>();
    m_shots->setParent(nullptr); // owned here
    connect(m_shots.get(), &ScreenshotSource::taken, this, [this](const QImage& picture) {
        if (m_mode != Mode::Shooting)
            return;
        if (!freeze(picture))
            startPick(ScreenshotSource::wrongSizeNotice());
    });
    // Refused, or a picture that cannot be used: the desktop's own picker still gives a colour.
    connect(m_shots.get(), &ScreenshotSource::refused, this, [this](const QString& notice) {
        if (m_mode == Mode::Shooting)
            startPick(notice.isEmpty() ? oneShotNotice() : notice);
    });
    connect(m_shots.get(), &ScreenshotSource::timedOut, this, [this] {
        if (m_mode == Mode::Shooting)
            fail(noAnswerMessage());
    });
}

PortalCapture::~PortalCapture() {
    m_shots->disconnect(this);
    m_shots->cancel();
    dropRequest();
    closeWindows(true);
}

void PortalCapture::setTimeouts(int screenshotMs, int pickMs) {
    m_screenshotLimit = std::max(screenshotMs, 1);
    m_pickLimit = std::max(pickMs, 1);
}

void PortalCapture::setSampleSize(int n) {
    m_sampleSize = n;
    for (auto& w : m_windows)
        w->setSampleSize(n);
}

void PortalCapture::setLargeZone(bool large) {
    m_largeZone = large;
    for (auto& w : m_windows)
        w->setLargeZone(large);
}

QString PortalCapture::noBusMessage() {
    return QStringLiteral("Capture impossible : pas de bus D-Bus");
}
QString PortalCapture::oneShotNotice() {
    return QStringLiteral("Ni loupe ni touches sur ce bureau");
}
QString PortalCapture::pickCancelledMessage() {
    return QStringLiteral("Capture annulée");
}
QString PortalCapture::noAnswerMessage() {
    return QStringLiteral("Le bureau n'a pas répondu à temps");
}
QString PortalCapture::failedMessage() {
    return QStringLiteral("Capture impossible sur ce bureau");
}

std::vector<FrozenWindow*> PortalCapture::frozenWindows() const {
    std::vector<FrozenWindow*> out;
    for (const auto& w : m_windows)
        out.push_back(w.get());
    return out;
}

bool PortalCapture::start() {
    if (isActive())
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_unavailable = true;
        setErrorString(noBusMessage());
        return false;
    }
    m_unavailable = false;
    setErrorString({});
    m_mode = Mode::Shooting;
    m_shots->request(DesktopBounds().size(), m_screenshotLimit);
    return true;
}

bool PortalCapture::freeze(const QImage& picture) {
    // The picture's pixels are physical: its size against the screens' logical bounds gives the
    // scale, and each screen shows its own part of it.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect bounds = DesktopBounds();
    QRect screensBounds;
    for (const QScreen* s : screens)
        screensBounds = screensBounds.united(s->geometry());
    const double scale = picture.isNull() ? 0 : ShotScale(picture.size(), bounds.size());
    if (screens.isEmpty() || scale <= 0)
        return false;
    m_desktop.setPicture(picture);
    m_mode = Mode::Frozen;
    std::vector<QRect> parts;
    for (QScreen* s : screens) {
        const QRect part = ScreenPart(ReachingEdges(s->geometry(), screensBounds, bounds),
                                      bounds.topLeft(), scale, picture.size());
        parts.push_back(part);
        auto window = std::make_unique<FrozenWindow>(s, m_desktop, part, scale);
        window->setLargeZone(m_largeZone);
        window->setSampleSize(m_sampleSize);
        connect(window.get(), &FrozenWindow::keyPressed, this, &KeyCapture::keyPressed);
        connect(window.get(), &FrozenWindow::pointerHere, this, [this](FrozenWindow* here) {
            for (auto& w : m_windows)
                if (w.get() != here)
                    w->hideMagnifier();
        });
        m_windows.push_back(std::move(window));
    }
    m_desktop.setScreens(std::move(parts));
    for (auto& w : m_windows)
        w->showFullScreen();
    // Keys and pointer to our windows even where the desktop would give them elsewhere.
    if (!m_windows.empty()) {
        m_windows.front()->setKeyboardGrabEnabled(true);
        m_windows.front()->requestActivate();
    }
    return true;
}

void PortalCapture::startPick(const QString& why) {
    m_shots->cancel();
    dropRequest();
    m_desktop.clear();
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_mode = Mode::Picking;
    m_request = new PortalRequest(bus, this);
    connect(m_request, &PortalRequest::answered, this, &PortalCapture::pickAnswered);
    connect(m_request, &PortalRequest::callFailed, this, [this] { fail(failedMessage()); });
    connect(m_request, &PortalRequest::timedOut, this, [this] { fail(noAnswerMessage()); });
    m_request->call(QStringLiteral("PickColor"), {}, m_pickLimit);
    emit notice(why);
}

void PortalCapture::pickAnswered(uint response, const QVariantMap& results) {
    quint32 argb = 0;
    if (response == 1) {
        stop();
        emit cancelled(pickCancelledMessage());
    } else if (response != 0 || !ColourOf(results, argb)) {
        fail(failedMessage());
    } else {
        stop();
        emit picked(argb);
    }
}

void PortalCapture::fail(const QString& message) {
    stop();
    emit failed(message);
}

void PortalCapture::dropRequest() {
    if (!m_request)
        return;
    m_request->disconnect(this);
    // Destroyed once its own signal returns; closes a request still waiting on the portal.
    m_request->deleteLater();
    m_request = nullptr;
}

void PortalCapture::closeWindows(bool now) {
    for (auto& w : m_windows) {
        w->disconnect(this);
        w->setKeyboardGrabEnabled(false);
        w->hide();
    }
    // A key press may be what stops the session: its window goes once the press returns, and
    // with the capture at the latest (the windows draw its picture).
    if (!now && !m_windows.empty()) {
        for (auto& w : m_windows)
            m_retired.push_back(std::move(w));
        QTimer::singleShot(0, this, [this] { m_retired.clear(); });
    }
    m_windows.clear();
    if (now)
        m_retired.clear();
}

void PortalCapture::stop() {
    m_shots->cancel();
    dropRequest();
    closeWindows(false);
    m_desktop.clear();
    m_mode = Mode::Idle;
}

} // namespace tintaro::portal
