#pragma once

#include "platform/KeyCapture.h"

#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tintaro::wayland {

class AreaReader;
struct LiveState;
class LiveScreen;

// The pick session on a compositor with layer-shell, through a Wayland connection of its own: a
// fully transparent layer-shell overlay on every output takes the pointer and the whole keyboard
// while the windows below stay visible, and the screen is read by screencopy (wlroots) or, where
// the compositor has none, by the reader given (KWin's own screenshot interface; see screen()).
// The
// overlay swallows every other key while it lasts; it is gone once the session has ended and
// the keys pressed during it are released (at most a second later: the release of the key that
// ended the session must not reach the window that gets the focus back), or with the connection
// when the program dies.
//
// Its socket is read on the GUI thread (a socket notifier); presses, repeats and failures are
// sent from the event loop, never from inside a call of the owner's.
//
// A key that reaches one of the program's own windows during the session is the session's too
// (the overlay did not have the keyboard yet, or the compositor gave it to the program's window
// shown after it): the six keys count, every key is kept from the window under the overlay.
class LiveCapture final : public KeyCapture {
    Q_OBJECT

public:
    // Gives a reader of the screen for a compositor without screencopy, once it has read
    // `probe` (a logical pixel on an output); null when it cannot.
    using ReaderMaker = std::function<std::unique_ptr<AreaReader>(const QRect& probe)>;

    // Connects to the compositor of WAYLAND_DISPLAY; null when none answers or it lacks
    // layer-shell or a seat, or both screencopy and a reader that reads.
    static std::unique_ptr<LiveCapture> connect(QObject* parent = nullptr,
                                                const ReaderMaker& otherwise = {});
    ~LiveCapture() override;

    bool start() override;
    void stop() override;
    bool isActive() const override { return m_active; }
    // While active: the screen under the overlays.
    ScreenSource* screen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LiveCapture(std::unique_ptr<LiveState> state, QObject* parent);

    // Shows the overlays anew when the keyboard went elsewhere during the session.
    void retakeKeyboard();
    void readSocket();
    void connectionLost();
    void queueKey(PickKey key);
    void sendKeys();
    void repeat();
    void stopRepeat();
    // Takes the overlays away once the session's keys are up, or at once with `now`.
    void closeOverlays(bool now);

    std::unique_ptr<LiveState> m_state;
    std::unique_ptr<LiveScreen> m_screen;
    QSocketNotifier* m_notifier = nullptr;
    std::deque<PickKey> m_waitingKeys;
    bool m_sendQueued = false;
    bool m_failQueued = false;
    QTimer m_repeat;
    PickKey m_repeatKey = PickKey::None;
    std::uint32_t m_repeatCode = 0;
    bool m_active = false;
    int m_retakes = 0; // overlays shown anew in this session for the keyboard
    bool m_closing = false; // the session ended, its overlays wait for the keys to go up
    QTimer m_closeLimit;
};

} // namespace tintaro::wayland
