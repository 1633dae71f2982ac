/*
 * Times the reading of colours from text and the building of clipboard and palette texts. The two
 * flags given to the reader and the builder choose hexadecimal or decimal, then RGB or HSL. Short
 * texts measure the usual paste, megabyte texts show how the cost grows with length, and all input
 * text is prepared before the timed loop.
 */
#include "core/ColorReader.h"
#include "core/ColorText.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tintaro;

static void BM_ReadTypicalText(benchmark::State& state) {
    const std::string text = "rgb(255, 128, 0)";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadColorText(text, false, true));
}
BENCHMARK(BM_ReadTypicalText);

static void BM_ReadHexText(benchmark::State& state) {
    const std::string text = "#FF8000";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadColorText(text, true, true));
}
BENCHMARK(BM_ReadHexText);

// A megabyte in which the three numbers come last: the whole text is walked once.
static void BM_ReadMegabyteOfSeparators(benchmark::State& state) {
    std::string text(1 << 20, ' ');
    for (std::size_t i = 0; i < text.size(); i += 7)
        text[i] = ',';
    text += "12 34 56";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadColorText(text, false, false));
    // Only this benchmark reports a byte rate: the others read a few characters, or stop long
    // before the end of their text.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadMegabyteOfSeparators);

// A megabyte of digits and separators: the reader stops after the third number.
static void BM_ReadMegabyteOfDigits(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20))
        text += "0001, 002; 3 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadColorText(text, true, true));
}
BENCHMARK(BM_ReadMegabyteOfDigits);

static void BM_BuildColorText(benchmark::State& state) {
    ClipboardOptions o;
    o.hsl = {"hsl(", ", ", ")", false};
    o.hslUnits = true;
    TAlphaColor c = 0xFF000000u;
    for (auto _ : state) {
        // One iteration builds three texts, decimal RGB, hexadecimal RGB and HSL, so the reported
        // time is their sum.
        benchmark::DoNotOptimize(BuildColorText(c, false, true, o));
        benchmark::DoNotOptimize(BuildColorText(c, true, true, o));
        benchmark::DoNotOptimize(BuildColorText(c, false, false, o));
        c = 0xFF000000u | ((c + 0x010307u) & 0xFFFFFFu);
    }
}
BENCHMARK(BM_BuildColorText);

static void BM_PaletteText(benchmark::State& state) {
    const ClipboardOptions o;
    std::array<TAlphaColor, 9> slots;
    // Nine distinct opaque colours; the last product, 0x118A025, overflows 24 bits, but the OR
    // absorbs the extra bit and gives 0xFF18A025.
    for (unsigned i = 0; i < 9; ++i)
        slots[i] = 0xFF000000u | (0x1F2E3Du * (i + 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(PaletteText(slots, true, o));
}
BENCHMARK(BM_PaletteText);
