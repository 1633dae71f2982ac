/*
 * Times the enlargement of a screen zone into the magnifier picture, and the layout computation
 * ahead of it, on a synthetic screen held in memory. LayoutFor turns a pointer and a zone size
 * into a layout. The two render benchmarks compute it once before their loop, so only pixel work
 * is timed, while the layout benchmark recomputes it at each iteration. Both renderers report the
 * picture's pixel count as items, which makes their rates comparable.
 */
#include "core/CaptureLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tintaro;

namespace {

constexpr ISize Screen{1920, 1080};

std::vector<std::uint32_t> ScreenPixels() {
    std::vector<std::uint32_t> px(std::size_t(Screen.w) * Screen.h);
    // The multiplication scatters the colours, so neighbours differ: pixel 1 is 0xFF9E3779, pixel
    // 2 is 0xFF3C6EF3. The OR forces the top byte to FF.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    return px;
}

CaptureLayout LayoutFor(IPoint pointer, ZoneSize zone) {
    const RectF frame = CenterFrame(MagnifierSize.w, MagnifierSize.h, zone);
    return LayoutCapture(ZoneOrigin(pointer, zone), zone, Screen, MagnifierSize, frame.w, frame.h);
}

// One tick's enlargement into the 457 x 395 picture; the pointer in the middle or on the
// top-left corner (bands and a partial copy), both zone sizes.
void BM_RenderMagnifier(benchmark::State& state) {
    const ZoneSize zone = state.range(0) == 15 ? SmallZone : LargeZone;
    const IPoint pointer = state.range(1) ? IPoint{0, 0} : IPoint{960, 540};
    // Static, so the 8 MB screen is filled once and shared by the four argument pairs.
    static const std::vector<std::uint32_t> screen = ScreenPixels();
    std::vector<std::uint32_t> picture(std::size_t(MagnifierSize.w) * MagnifierSize.h);
    const CaptureLayout layout = LayoutFor(pointer, zone);
    for (auto _ : state) {
        RenderMagnifier(layout, {screen.data(), Screen.w, Screen.h, Screen.w}, {0, 0},
                        {picture.data(), MagnifierSize.w, MagnifierSize.h, MagnifierSize.w});
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * MagnifierSize.w * MagnifierSize.h);
}
BENCHMARK(BM_RenderMagnifier)->ArgsProduct({{15, 29}, {0, 1}});

// The same picture with one division per pixel: the baseline the row reuse is measured against.
void BM_RenderNaive(benchmark::State& state) {
    static const std::vector<std::uint32_t> screen = ScreenPixels();
    std::vector<std::uint32_t> picture(std::size_t(MagnifierSize.w) * MagnifierSize.h);
    const CaptureLayout l = LayoutFor({960, 540}, SmallZone);
    const IRect &s = l.source, &d = l.dest;
    for (auto _ : state) {
        for (int y = 0; y < MagnifierSize.h; ++y)
            for (int x = 0; x < MagnifierSize.w; ++x) {
                std::uint32_t p = MagnifierBlack;
                // Outside the destination the pixel stays black. Inside, the offset is below d.w
                // and d.h, so the source index stays within the zone.
                if (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) {
                    // Multiplying before dividing keeps the fraction: with s.w 15 and d.w 450,
                    // offsets 0 to 29 read column 0 and offset 30 reads column 1.
                    const long long sx = s.x + (long long)(x - d.x) * s.w / d.w;
                    const long long sy = s.y + (long long)(y - d.y) * s.h / d.h;
                    p = screen[std::size_t(sy) * Screen.w + std::size_t(sx)];
                }
                picture[std::size_t(y) * MagnifierSize.w + x] = p;
            }
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * MagnifierSize.w * MagnifierSize.h);
}
BENCHMARK(BM_RenderNaive);

void BM_LayoutCapture(benchmark::State& state) {
    int x = -20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutFor({x, x / 2}, SmallZone));
        // The pointer sweeps from -20 to 1941, so positions beyond the left, top and right edges
        // are timed too.
        x = x > 1940 ? -20 : x + 1;
    }
}
BENCHMARK(BM_LayoutCapture);

} // namespace
