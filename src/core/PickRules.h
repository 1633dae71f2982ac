#pragma once
// The rules of a pick session over plain data: what a start, a taken key, a tick, a sample and
// the pointer's visits to the colour area do to the session's state, and what the window must
// then do (end the session, set the main colour, store it, say something). Whoever runs the
// session applies the answers in the order of their fields.

#include "core/Color.h"
#include "core/TintaroState.h"

#include <optional>
#include <string>

namespace tintaro {

// What the message line says once a key reached another program as well as the session; short
// enough for the line at every window size.
extern const char* const SharedKeyNotice;

// Before the keys are taken: no key waits and nothing is shared, whether or not the start then
// succeeds.
void PrepareStart(PickState& s);
// The keys are taken: the session runs, unfrozen, with mainColor as the colour to return to.
void BeginSession(PickState& s, TAlphaColor mainColor);
// The session ends: not running, unfrozen, the notice no longer kept. The colour to return to, the
// waiting key and the zone's position stay.
void EndSession(PickState& s);

// A key taken from the desktop (shared: another program got it too). It waits for the next tick
// and replaces any key that waits. Codes other than the six keys are ignored, and so are + and
// -, which change the sample at once.
void TakeKey(PickState& s, PickKey key, bool shared);

// What a tick asks of the window, done in this order.
struct PickTickResult {
    bool stop = false;                  // end the session (EndSession has been applied)
    bool restore = false;               // the colour to return to becomes the main colour
    bool addToPalette = false;          // the main colour goes to the palette
    bool capture = false;               // no key waits: read the zone and sample it
    std::optional<std::string> message; // what the message line says now, said last
};
// The key part of a tick. mainColor is the current main colour, message the message line's text.
// Escape ends the session at once; over the colour area other keys wait; otherwise the waiting
// key acts once and no capture happens; with no key, the tick captures.
PickTickResult PickTick(PickState& s, TAlphaColor mainColor, const std::string& message);
// The desktop's own picker gave a colour, already made the main colour: the session ends at once
// keeping it, as Return would at a tick, wherever the pointer is (the desktop's picker had it, so
// the colour area cannot hold it back). Any key that waited is dropped.
PickTickResult KeepDesktopColour(PickState& s, TAlphaColor mainColor, const std::string& message);

// What a tick's sample asks of the window.
struct PickSampleResult {
    bool setMainColor = false; // the sampled colour differs from the main colour
    bool showNotice = false;   // the new colour cleared the message line: the notice comes back
};
PickSampleResult PickSample(const PickState& s, TAlphaColor sampled, TAlphaColor mainColor);

// The pointer enters the colour area; during a session the colour to return to is shown as the
// main colour, and the kept notice is said again (a new colour clears the message line).
struct PickEnterResult {
    bool restore = false;
    bool showNotice = false;
};
PickEnterResult PointerEnters(PickState& s);
// The pointer leaves the colour area: sampling goes on at the next tick.
void PointerLeaves(PickState& s);

} // namespace tintaro
