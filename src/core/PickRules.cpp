/*
 * Moves a pick session's PickState from step to step and answers with what the caller must carry
 * out, touching no window itself. TakeKey parks a single key in the state and PickTick consumes
 * it. PrepareStart must come before BeginSession, which leaves the key fields alone, so a key
 * taken between the two still acts.
 */
#include "core/PickRules.h"

namespace tintaro {

const char* const SharedKeyNotice = "Un autre programme a aussi reçu la touche";

PickKey PickKeyOf(std::uint32_t code) {
    // The enum has a fixed underlying type, so casting an unlisted code is well defined: 13 gives
    // Return, 65 matches no case and ends as None.
    switch (PickKey(code)) {
    case PickKey::Backspace:
    case PickKey::Tab:
    case PickKey::Return:
    case PickKey::Escape:
    case PickKey::Space:
    case PickKey::TwoSuperior:
    case PickKey::Grow:
    case PickKey::Shrink:
        return PickKey(code);
    case PickKey::None:
        break;
    }
    return PickKey::None;
}

void PrepareStart(PickState& s) {
    s.key = PickKey::None;
    s.keyShared = false;
    s.showShared = false;
}

void BeginSession(PickState& s, TAlphaColor mainColor) {
    s.running = true;
    s.fixedPick = false;
    s.overArea = false; // the pointer is on the button that started it
    s.saveMainColor = mainColor;
}

void EndSession(PickState& s) {
    s.running = false;
    s.fixedPick = false;
    s.overArea = false;
    s.showShared = false; // what the message line shows stays until the next change
}

void TakeKey(PickState& s, PickKey key, bool shared) {
    // None is refused too, so an unknown code can't wipe a key that already waits.
    if (PickKeyOf(std::uint32_t(key)) == PickKey::None || IsSampleKey(key))
        return;
    s.key = key;
    s.keyShared = shared;
}

PickTickResult PickTick(PickState& s, TAlphaColor mainColor, const std::string& message) {
    PickTickResult r;
    if (!s.running)
        return r;
    // Tested before overArea, so Escape works even while the pointer holds the other keys back.
    if (s.key == PickKey::Escape) {
        r.stop = true;
        r.restore = true;
        if (s.keyShared)
            r.message = SharedKeyNotice;
        EndSession(s);
        return r; // the key stays; the next start clears it
    }
    if (s.overArea)
        return r; // keys wait until the pointer leaves
    if (s.key == PickKey::None) {
        r.capture = true;
        return r;
    }
    const PickKey key = s.key;
    if (key == PickKey::Return || key == PickKey::Backspace) {
        r.stop = true;
        // Clears running and showShared before the notice is handled below: a shared Return says
        // the notice once without keeping it, and an unshared one leaves the message line as it
        // is.
        EndSession(s);
    }
    if (key == PickKey::Tab)
        s.saveMainColor = mainColor;
    else if (key == PickKey::TwoSuperior || key == PickKey::Backspace)
        r.addToPalette = true;
    else if (key == PickKey::Space)
        s.fixedPick = !s.fixedPick;
    // Said last, after what the key did, so that nothing of it hides the notice.
    if (s.keyShared) {
        s.showShared = s.running;
        r.message = SharedKeyNotice;
    } else if (s.showShared) {
        // Blanks the line only if it still shows the notice; any other text stays.
        if (message == SharedKeyNotice)
            r.message = std::string();
        s.showShared = false; // the keys are ours again
    }
    s.keyShared = false;
    s.key = PickKey::None;
    return r;
}

PickTickResult KeepDesktopColour(PickState& s, TAlphaColor mainColor, const std::string& message) {
    if (!s.running)
        return {};
    // Without this, PickTick would return early over the colour area and the session would go on.
    s.overArea = false;
    s.key = PickKey::Return;
    s.keyShared = false;
    return PickTick(s, mainColor, message);
}

PickSampleResult PickSample(const PickState& s, TAlphaColor sampled, TAlphaColor mainColor) {
    PickSampleResult r;
    r.setMainColor = sampled != mainColor;
    r.showNotice = r.setMainColor && s.showShared;
    return r;
}

PickEnterResult PointerEnters(PickState& s) {
    if (!s.running)
        return {};
    s.overArea = true;
    return {true, s.showShared};
}

void PointerLeaves(PickState& s) {
    if (s.running)
        s.overArea = false;
}

} // namespace tintaro
