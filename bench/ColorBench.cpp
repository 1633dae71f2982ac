/*
 * Times the conversions between packed colours and HSL, with an input that changes at each
 * iteration.
 */
#include "core/Color.h"

#include <benchmark/benchmark.h>

using namespace tintaro;

static void BM_ColorToHsl(benchmark::State& state) {
    TAlphaColor c = 0xFF000000u;
    for (auto _ : state) {
        float h, s, l;
        ColorToHsl(c, h, s, l);
        benchmark::DoNotOptimize(h + s + l);
        // Steps red by 1, green by 3, blue by 7, with carries; the mask keeps alpha at FF.
        c = 0xFF000000u | ((c + 0x010307u) & 0xFFFFFFu);
    }
}
BENCHMARK(BM_ColorToHsl);

static void BM_HslToColor(benchmark::State& state) {
    float h = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HslToColor(h, 0.65f, 0.4f));
        h += 0.001f;
        if (h > 1)
            h = 0;
    }
}
BENCHMARK(BM_HslToColor);
