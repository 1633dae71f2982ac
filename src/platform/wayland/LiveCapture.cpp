#include "platform/wayland/LiveCapture.h"

#include "core/TestEvents.h"

#include "platform/QtPickKey.h"
#include "platform/wayland/AreaReader.h"
#include "platform/wayland/LiveScreen.h"
#include "platform/wayland/LiveState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

#include <algorithm>

#include <wayland-client.h>

namespace tintaro::wayland {

namespace {

// Never waits longer than this for the compositor's answer when connecting or starting.
constexpr int answerTimeoutMs = 1000;
// The overlays outlive their session at most this long, waiting for its keys to go up.
constexpr int releaseTimeoutMs = 1000;
// New overlays shown at most this many times in a session to take the keyboard back.
constexpr int maxRetakes = 3;

} // namespace

std::unique_ptr<LiveCapture> LiveCapture::connect(QObject* parent, const ReaderMaker& otherwise) {
    auto state = std::make_unique<LiveState>();
    if (!state->connect(answerTimeoutMs))
        return nullptr;
    if (!state->compositor || !state->shm || !state->layerShell || !state->seat)
        return nullptr;
    if (!state->screencopy) {
        const auto first = std::find_if(state->outputs.begin(), state->outputs.end(),
                                        [](const auto& o) { return !o->logicalRect().isEmpty(); });
        if (!otherwise || first == state->outputs.end())
            return nullptr;
        state->areaReader = otherwise(QRect((*first)->logicalRect().topLeft(), QSize(1, 1)));
        if (!state->areaReader)
            return nullptr;
    }
    return std::unique_ptr<LiveCapture>(new LiveCapture(std::move(state), parent));
}

LiveCapture::LiveCapture(std::unique_ptr<LiveState> state, QObject* parent)
    : KeyCapture(parent), m_state(std::move(state)),
      m_screen(std::make_unique<LiveScreen>(*m_state)) {
    m_notifier =
        new QSocketNotifier(wl_display_get_fd(m_state->display), QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, &LiveCapture::readSocket);
    m_repeat.setSingleShot(false);
    QObject::connect(&m_repeat, &QTimer::timeout, this, &LiveCapture::repeat);
    m_closeLimit.setSingleShot(true);
    m_closeLimit.setInterval(releaseTimeoutMs);
    QObject::connect(&m_closeLimit, &QTimer::timeout, this, [this] { closeOverlays(true); });

    // Called while the connection is read, possibly inside a grab: queued for the event loop.
    m_state->keyPressed = [this](PickKey key, std::uint32_t code) {
        queueKey(key);
        m_repeatKey = key;
        m_repeatCode = code;
        if (m_state->repeatRate > 0)
            m_repeat.start(std::max(1, m_state->repeatDelay));
        else
            m_repeat.stop();
    };
    m_state->keyReleased = [this](std::uint32_t code) {
        if (code == m_repeatCode)
            stopRepeat();
        if (m_closing && m_state->heldKeys.empty())
            QMetaObject::invokeMethod(
                this, [this] { closeOverlays(false); }, Qt::QueuedConnection);
    };
    m_state->keyboardLeft = [this] {
        stopRepeat();
        if (m_closing)
            QMetaObject::invokeMethod(
                this, [this] { closeOverlays(false); }, Qt::QueuedConnection);
        else if (m_active)
            QMetaObject::invokeMethod(this, &LiveCapture::retakeKeyboard, Qt::QueuedConnection);
    };
    m_state->overlayClosed = [this] {
        if (m_active && !m_failQueued) {
            m_failQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_failQueued = false;
                    if (!m_active)
                        return;
                    stop();
                    emit failed(QStringLiteral("Le compositeur a fermé la loupe"));
                },
                Qt::QueuedConnection);
        }
    };
}

LiveCapture::~LiveCapture() {
    stop();
    if (m_closing) {
        // The program ends with a key still down: its release is waited for here, bounded, so
        // that it does not reach the window that gets the focus back.
        m_state->keyPressed = nullptr;
        m_state->keyReleased = nullptr;
        m_state->keyboardLeft = nullptr;
        m_state->overlayClosed = nullptr;
        m_state->waitFor([this] { return m_state->heldKeys.empty(); }, releaseTimeoutMs);
        closeOverlays(true);
    }
    delete m_notifier; // before the connection it watches
    m_notifier = nullptr;
}

ScreenSource* LiveCapture::screen() {
    return m_active ? m_screen.get() : nullptr;
}

bool LiveCapture::start() {
    if (m_active)
        return true;
    setErrorString({});
    closeOverlays(true); // what an ended session left
    if (m_state->isDead()) {
        setErrorString(QStringLiteral("La connexion au compositeur Wayland est perdue."));
        return false;
    }
    QString error;
    if (!m_state->showOverlays(answerTimeoutMs, error)) {
        m_state->destroyOverlays();
        setErrorString(error);
        return false;
    }
    m_active = true;
    m_state->active = true;
    m_retakes = 0;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // What came with the overlays (the pointer's enter) is read now rather than at the next
    // turn of the event loop.
    m_state->dispatchAvailable();
    return true;
}

void LiveCapture::stop() {
    if (!m_active)
        return;
    m_active = false;
    m_state->active = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    stopRepeat();
    m_waitingKeys.clear();
    m_screen->forget();
    m_closing = true;
    if (m_state->heldKeys.empty() || m_state->isDead())
        closeOverlays(true);
    else
        m_closeLimit.start();
}

void LiveCapture::closeOverlays(bool now) {
    if (!m_closing || (!now && !m_state->heldKeys.empty()))
        return;
    m_closing = false;
    m_closeLimit.stop();
    m_state->heldKeys.clear();
    m_state->destroyOverlays();
    m_state->flush();
    TestEvent("overlay-closed");
}

bool LiveCapture::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!m_active)
            break;
        const PickKey key = PickKeyOfEvent(*static_cast<QKeyEvent*>(event));
        if (key != PickKey::None)
            queueKey(key);
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (m_active)
            return true;
        break;
    default:
        break;
    }
    return KeyCapture::eventFilter(watched, event);
}

void LiveCapture::retakeKeyboard() {
    m_state->dispatchAvailable(); // an enter that came meanwhile
    if (!m_active || m_closing || m_state->keyboardOnOverlay)
        return;
    // KWin gives the keyboard to a window activated after the overlays showed (the program's
    // own, shown with a session started at once): new overlays take it back. A compositor that
    // keeps giving it away ends the session rather than leave the screen covered by overlays
    // no key reaches.
    QString error;
    if (++m_retakes <= maxRetakes) {
        m_state->destroyOverlays();
        if (m_state->showOverlays(answerTimeoutMs, error)) {
            m_state->dispatchAvailable();
            return;
        }
    }
    stop();
    closeOverlays(true);
    emit failed(QStringLiteral("Le compositeur a donné le clavier à une autre fenêtre"));
}

void LiveCapture::readSocket() {
    if (!m_state->dispatchAvailable())
        connectionLost();
}

void LiveCapture::connectionLost() {
    m_notifier->setEnabled(false);
    if (!m_active)
        return;
    stop();
    QMetaObject::invokeMethod(
        this, [this] { emit failed(QStringLiteral("Connexion au compositeur perdue")); },
        Qt::QueuedConnection);
}

void LiveCapture::queueKey(PickKey key) {
    m_waitingKeys.push_back(key);
    if (m_sendQueued)
        return;
    m_sendQueued = true;
    QMetaObject::invokeMethod(this, &LiveCapture::sendKeys, Qt::QueuedConnection);
}

void LiveCapture::sendKeys() {
    m_sendQueued = false;
    while (m_active && !m_waitingKeys.empty()) {
        const PickKey key = m_waitingKeys.front();
        m_waitingKeys.pop_front();
        emit keyPressed(key); // the receiver may stop this capture
    }
}

void LiveCapture::repeat() {
    if (!m_active || m_repeatKey == PickKey::None || m_state->repeatRate <= 0) {
        stopRepeat();
        return;
    }
    m_repeat.start(std::max(1, 1000 / m_state->repeatRate));
    queueKey(m_repeatKey);
}

void LiveCapture::stopRepeat() {
    m_repeat.stop();
    m_repeatKey = PickKey::None;
    m_repeatCode = 0;
}

} // namespace tintaro::wayland
