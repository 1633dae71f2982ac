#pragma once
// The sample of a pick: the pixel under the pointer, or the mean of the N x N square of
// physical pixels centred on it. The mean is taken in linear light: each channel is decoded
// from sRGB to the light it stands for, averaged, and encoded back. Averaging the encoded
// values instead darkens every mix: a black and white dither would give #808080, where the eye
// sees #BCBCBC from a distance.

#include "core/CaptureLayout.h"
#include "core/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tintaro {

// The sizes a sample can have: 1 (the pixel alone), 3, 5, 7, 9 and 11.
inline constexpr int SmallestSample = 1;
inline constexpr int LargestSample = 11;
bool IsSampleSize(long long n);
// The next size up or down, kept within 1 .. 11.
int GrownSample(int n);
int ShrunkSample(int n);
// A size as typed (decimal digits only, no sign, no spaces); nullopt for anything else or a
// size outside 1 .. 11 odd.
std::optional<int> ParseSampleSize(std::string_view text);

// The light a channel's 8-bit sRGB value stands for, 0 .. 1 (the exact sRGB transfer
// function), and back: the nearest 8-bit value whose light that is, a light outside 0 .. 1
// kept to it.
double LinearOfChannel(std::uint8_t encoded);
std::uint8_t ChannelOfLinear(double linear);

// The mean in linear light of opaque pixels (0xAARRGGBB, alpha ignored), made opaque; nullopt
// for no pixel.
std::optional<TAlphaColor> MeanInLinearLight(std::span<const std::uint32_t> pixels);

// The N x N square centred on screen pixel `centre`: its pixels that lie in `grabbed` (whose
// pixel (0, 0) is screen pixel `origin`) and on one of `screens` (the monitors, in the same
// screen pixels), each counted once, averaged in linear light. nullopt when none does, or for a
// size outside 1 .. 11 odd.
std::optional<TAlphaColor> SquareMean(PixelView grabbed, IPoint origin, IPoint centre, int n,
                                      std::span<const IRect> screens);

} // namespace tintaro
