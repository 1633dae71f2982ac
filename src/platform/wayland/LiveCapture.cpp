#include "platform/wayland/LiveCapture.h"

#include "platform/wayland/LiveScreen.h"
#include "platform/wayland/LiveState.h"

#include <QSocketNotifier>

#include <wayland-client.h>

namespace tintaro::wayland {

namespace {

// Never waits longer than this for the compositor's answer when connecting or starting.
constexpr int answerTimeoutMs = 1000;

} // namespace

std::unique_ptr<LiveCapture> LiveCapture::connect(QObject* parent) {
    auto state = std::make_unique<LiveState>();
    if (!state->connect(answerTimeoutMs))
        return nullptr;
    if (!state->compositor || !state->shm || !state->layerShell || !state->screencopy ||
        !state->seat)
        return nullptr;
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
    };
    m_state->keyboardLeft = [this] { stopRepeat(); };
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
    stopRepeat();
    m_waitingKeys.clear();
    m_state->destroyOverlays();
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
