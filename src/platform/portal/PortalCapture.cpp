#include "platform/portal/PortalCapture.h"

#include "platform/portal/FrozenWindow.h"
#include "platform/kwin/KWinScreenshot.h"
#include "platform/portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tintaro::portal {

namespace {

// One channel of the portal's colour (0 .. 1) as 0 .. 255, nearest, halves to even; -1 when
// it is not a number.
int Channel(double v) {
    if (!std::isfinite(v))
        return -1;
    return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0));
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

// The screenshot a Screenshot answer points to; null when it cannot be read.
QImage PictureOf(const QVariantMap& results) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
        return {};
    QImageReader reader(uri.toLocalFile());
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

PortalCapture::PortalCapture(QObject* parent) : KeyCapture(parent) {}

PortalCapture::~PortalCapture() {
    dropKWin();
    dropRequest();
    closeWindows(true);
}

void PortalCapture::setTimeouts(int screenshotMs, int pickMs) {
    m_screenshotLimit = std::max(screenshotMs, 1);
    m_pickLimit = std::max(pickMs, 1);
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
    // KWin's own screenshot first, without the cursor the portal's would hold; where KWin is
    // absent or does not trust this program, the portal's.
    m_kwin = new kwin::KWinScreenshot(bus, this);
    connect(m_kwin, &kwin::KWinScreenshot::captured, this, [this](const QImage& picture) {
        dropKWin();
        if (!freeze(picture))
            askPortal();
    });
    connect(m_kwin, &kwin::KWinScreenshot::failed, this, [this] {
        dropKWin();
        askPortal();
    });
    if (!m_kwin->captureWorkspace(std::min(m_screenshotLimit, kwin::KWinScreenshot::Limit))) {
        dropKWin();
        askPortal();
    }
    return true;
}

void PortalCapture::askPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_request = new PortalRequest(bus, this);
    connect(m_request, &PortalRequest::answered, this, &PortalCapture::screenshotAnswered);
    // No such interface or method (a portal without a screenshot backend): the one-shot picker.
    connect(m_request, &PortalRequest::callFailed, this, [this] { startPick(); });
    connect(m_request, &PortalRequest::timedOut, this, [this] { fail(noAnswerMessage()); });
    m_request->call(QStringLiteral("Screenshot"), {{QStringLiteral("interactive"), false}},
                    m_screenshotLimit);
}

void PortalCapture::dropKWin() {
    if (!m_kwin)
        return;
    m_kwin->cancel();
    m_kwin->disconnect(this);
    m_kwin->deleteLater();
    m_kwin = nullptr;
}

void PortalCapture::screenshotAnswered(uint response, const QVariantMap& results) {
    // Refused, or a picture that cannot be read: the desktop's own picker still gives a colour.
    if (response != 0 || !freeze(PictureOf(results)))
        startPick();
    else
        dropRequest();
}

bool PortalCapture::freeze(const QImage& picture) {
    if (picture.isNull())
        return false;
    m_desktop.setPicture(picture);
    // Each screen shows its part of the picture, whose pixels are physical: a screen's corner
    // lies at its logical offset from the desktop's corner times its scale.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        m_desktop.clear();
        return false;
    }
    const QPoint desktopCorner = screens.first()->virtualGeometry().topLeft();
    m_mode = Mode::Frozen;
    for (QScreen* s : screens) {
        const QPointF offset =
            QPointF(s->geometry().topLeft() - desktopCorner) * s->devicePixelRatio();
        auto window = std::make_unique<FrozenWindow>(s, m_desktop, offset.toPoint());
        window->setLargeZone(m_largeZone);
        connect(window.get(), &FrozenWindow::keyPressed, this, &KeyCapture::keyPressed);
        connect(window.get(), &FrozenWindow::pointerHere, this, [this](FrozenWindow* here) {
            for (auto& w : m_windows)
                if (w.get() != here)
                    w->hideMagnifier();
        });
        m_windows.push_back(std::move(window));
    }
    for (auto& w : m_windows)
        w->showFullScreen();
    // Keys and pointer to our windows even where the desktop would give them elsewhere.
    if (!m_windows.empty()) {
        m_windows.front()->setKeyboardGrabEnabled(true);
        m_windows.front()->requestActivate();
    }
    return true;
}

void PortalCapture::startPick() {
    dropRequest();
    m_desktop.clear();
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_mode = Mode::Picking;
    m_request = new PortalRequest(bus, this);
    connect(m_request, &PortalRequest::answered, this, &PortalCapture::pickAnswered);
    connect(m_request, &PortalRequest::callFailed, this, [this] { fail(failedMessage()); });
    connect(m_request, &PortalRequest::timedOut, this, [this] { fail(noAnswerMessage()); });
    m_request->call(QStringLiteral("PickColor"), {}, m_pickLimit);
    emit notice(oneShotNotice());
}

void PortalCapture::pickAnswered(uint response, const QVariantMap& results) {
    quint32 argb = 0;
    if (response == 1) {
        fail(pickCancelledMessage());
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
        // A key press may be what stops the session: its window goes once the press returns.
        if (!now)
            w.release()->deleteLater();
    }
    m_windows.clear();
}

void PortalCapture::stop() {
    dropKWin();
    dropRequest();
    closeWindows(false);
    m_desktop.clear();
    m_mode = Mode::Idle;
}

} // namespace tintaro::portal
