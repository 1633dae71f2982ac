#pragma once
// A pick session: its 100 ms timer, its state, the screen it reads and the keys it takes. The
// rules are the core's (core/PickRules.h); what shows is the host's.

#include "core/PickRules.h"
#include "core/TintaroState.h"
#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

namespace tintaro {

class PickHost;

// The message line's words when the desktop's own picker, which gives a single pixel, took the
// colour of a session asked to average a square.
extern const char* const DesktopPixelNotice;

class PickController final : public QObject {
    Q_OBJECT

public:
    // How a session ended.
    enum class Outcome {
        Kept,      // on the colour it reached (Return, Backspace, the desktop's own picker)
        Cancelled, // back to the colour it started from, by the user (Escape, the button again,
                   // the desktop's picker cancelled)
        Failed,    // back to that colour, the session could not go on (a refusal, no answer,
                   // the compositor gone)
    };
    Q_ENUM(Outcome)

    static constexpr int Interval = 100; // ms between two ticks

    // state: where the session's state is kept (the window's); the controller is its only
    // writer. Both outlive the controller.
    PickController(PickHost& host, PickState& state, QObject* parent = nullptr);
    ~PickController() override;

    // Hands the platform objects in; either may be null to keep the one already there (or to let
    // the first session make it with PlatformFactory). Call it between sessions.
    void setPlatform(std::unique_ptr<ScreenSource> screen, std::unique_ptr<KeyCapture> keys);

    // Starts a session, or cancels the one that runs (back to the colour to return to).
    void toggle();
    // The next session's sample size instead of the host's (a command line's --sample); 0
    // gives the choice back to the host.
    void setNextSample(int size) { m_nextSample = size; }
    // One tick: the waiting key, else a capture. Nothing outside a session.
    void tick();
    // A key taken from the desktop; shared: another program got it too. Acted on at the next
    // tick; + and - change the sample at once.
    void takeKey(PickKey key, bool shared = false);
    // The pointer enters or leaves the colour area.
    void pointerEntered();
    void pointerLeft();

    bool running() const { return m_state.running; }
    const PickState& state() const { return m_state; }
    // The tick's timer: active exactly while a session runs.
    QTimer* timer() { return &m_timer; }

signals:
    // A session has ended, once all it asked of the host is done.
    void ended(tintaro::PickController::Outcome outcome);

private:
    void stop();
    // Does what a tick's rules asked, in order.
    void apply(const PickTickResult& r);
    void capture();
    // The source the session reads: the capture's own, else the platform's.
    ScreenSource* source();
    // Reads the desktop's size and scale from the source.
    void measure(ScreenSource& screen);
    // The capture's answers that end the session from outside a tick; the last goes back to
    // the colour the session started from and puts message on the message line.
    void pickedByDesktop(TAlphaColor colour);
    void endedOutside(const QString& message, Outcome outcome);
    // Tells that the session ended (ended()), once all it asked of the host is done.
    void finish(Outcome outcome);

    PickHost& m_host;
    PickState& m_state;
    QTimer m_timer;
    std::unique_ptr<ScreenSource> m_screen;
    std::unique_ptr<KeyCapture> m_keys;
    // The desktop's size and scale have been read for this session.
    bool m_measured = false;
    // The magnifier's picture: made at the start of a session, dropped at its end.
    QImage m_picture;
    // The last picture handed to the host, which keeps showing it after the session.
    QImage m_shown;
    bool m_keyWaited = false; // the waiting key was pressed over the colour area
    int m_nextSample = 0;     // setNextSample's
    // The monitors on the desktop (physical pixels), read with its size: only their pixels
    // count in a sample.
    std::vector<IRect> m_screens;
    // Grows or shrinks the sample.
    void resizeSample(PickKey key);
};

} // namespace tintaro
