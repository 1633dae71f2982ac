#pragma once
// Everything the window shows and keeps, as plain data: the main colour and its HSL view, the
// nine palette slots and the mixer, the message line, the clipboard options and the capture
// size, and the pick session's part. The window draws from it and never reads a control to
// know it; the rules that change it are the core's functions beside each part.

#include "core/CaptureLayout.h"
#include "core/Color.h"
#include "core/ColorText.h"
#include "core/PickKey.h"

#include <array>
#include <string>

namespace tintaro {

// The main colour as the editor shows it; its rules are in MainColorRules.h.
struct MainColorState {
    // The colour area's fill before the settings give a colour: a saved colour equal to it is
    // no change, so the badge is not looked for at start.
    TAlphaColor color = 0xFFFFEBCD;
    bool isRGB = true;
    // The HSL sliders' fractions: kept apart from the colour, since a grey or black has no hue
    // or saturation of its own and the sliders keep their places. Stale after a change made in
    // RGB mode, until the colour is next set with its sliders in HSL mode.
    float h = 0, s = 0, l = 0;
    // Where the hue (0..360), saturation and lightness (0..100) sliders stand, in half steps.
    // Their spin boxes show these rounded half to even. The RGB sliders always stand at
    // 255 - channel, so they need no place of their own.
    std::array<double, 3> hslSliders{0, 0, 0};
};

// The nine slots and the mixer.
struct PaletteState {
    std::array<TAlphaColor, 9> colors{
        EmptyColor, EmptyColor, EmptyColor, EmptyColor, EmptyColor,
        EmptyColor, EmptyColor, EmptyColor, EmptyColor}; // slot 1 first
    int mixerSlot = 0;     // the mixer's end slot, 1..9; 0 when the mixer is off
    TAlphaColor blend = 0; // the mixer's colour under the pointer; 0 before the first move
    // The gradient's end colour: the slot's colour when the mixer is set on it, then changed
    // only by a delete or a paste on that slot (a blend still reads the slot itself).
    TAlphaColor mixerEnd = EmptyColor;
};

// The pick session's part; the rules that change it are in core/PickRules.h.
struct PickState {
    bool running = false;
    TAlphaColor saveMainColor = 0; // the colour an Escape goes back to
    bool fixedPick = false;        // Space froze the zone
    // The last key taken that no tick has handled yet.
    PickKey key = PickKey::None;
    // The waiting key reached another program as well, because that program held the whole
    // keyboard.
    bool keyShared = false;
    // Once a key reached another program too, the message line says so; it keeps saying it while
    // the session runs, until a key is taken again.
    bool showShared = false;
    // The pointer is over the colour area: sampling pauses and keys other than Escape wait.
    bool overArea = false;
    // The zone's top-left corner on the screen; never negative after a capture, and kept from one
    // session to the next.
    IPoint pickPos;
    // The desktop in physical pixels and the physical pixels per logical unit, read at each start.
    ISize screenSize;
    float screenScale = 1.0f;
    // The sample's size, N of the N x N square whose mean is the sampled colour (1: the pixel
    // alone); set at each start, changed by + and -.
    int sample = 1;
};

struct TintaroState {
    MainColorState main;
    PaletteState palette;
    std::string message; // the message line; empty when it shows nothing
    ClipboardOptions clipboard;
    bool zoom29 = false; // the 29 x 25 capture size; 15 x 13 otherwise
    int sampleSize = 1;  // the option: the size a session's sample starts with
    PickState pick;
};

} // namespace tintaro
