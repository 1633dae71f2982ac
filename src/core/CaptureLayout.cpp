/*
 * Works out which screen pixels the magnifier shows and draws them enlarged. ZoneOrigin turns the
 * pointer into the zone's corner, LayoutCapture divides the picture into one copy rectangle and
 * black bands, and RenderMagnifier fills the picture from that layout. SampleMagnifier then reads
 * the middle pixel's colour, while SampledScreenPixel finds its screen position by repeating the
 * renderer's mapping, so the two formulas must change together. No state is kept between calls.
 */
#include "core/CaptureLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace tintaro {

namespace {

constexpr long long PhysicalLimit = 1LL << 30;

int ToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Gives every empty rectangle the same all-zero form, so layouts that differ only in the position
// of an empty band compare equal.
IRect Normalized(IRect r) {
    return r.empty() ? IRect{} : r;
}

// The band for `missing` columns or rows: Round(cell * missing), within 0 .. room; all of the
// room when nothing of the zone is left in that direction.
long long Band(long double cell, long long missing, long long left, long long room) {
    // Taking all the room leaves the copy no width or height, which LayoutCapture reads as nothing
    // to copy. Otherwise, with cells of 30.4 and 2 missing, 60.8 gives a band of 61.
    if (left <= 0)
        return room;
    return std::clamp(RoundHalfEven(cell * missing), 0LL, room);
}

bool Usable(PixelView v) {
    return v.pixels != nullptr && v.width > 0 && v.height > 0 && v.stride >= v.width;
}

} // namespace

int ToPhysical(float logical, float scale) {
    // The product of two floats needs at most 48 significant bits, so long double holds it exactly
    // and the only rounding is the one to an integer.
    const long long v = RoundHalfEven(static_cast<long double>(logical) * scale);
    return static_cast<int>(std::clamp(v, -PhysicalLimit, PhysicalLimit));
}

IPoint ZoneOrigin(IPoint pointer, ZoneSize zone) {
    // Halving drops the remainder: 15 columns put the corner 7 to the left, so a pointer at x = 3
    // gives -4.
    return {ToInt(static_cast<long long>(pointer.x) - std::max(zone.cols, 1) / 2),
            ToInt(static_cast<long long>(pointer.y) - std::max(zone.rows, 1) / 2)};
}

RectF CenterFrame(float areaW, float areaH, ZoneSize zone) {
    const long double cols = std::max(zone.cols, 1), rows = std::max(zone.rows, 1);
    // An area 457 wide with 15 columns gives a cell of 30.4, left = (456 - 30.4) / 2 = 212.8, and
    // a frame at 211.8 that is 34.4 wide.
    const float cw = (static_cast<long double>(areaW) - 1) / cols;
    const float ch = (static_cast<long double>(areaH) - 1) / rows;
    const float left = ((static_cast<long double>(areaW) - 1) - cw) / 2;
    const float top = ((static_cast<long double>(areaH) - 1) - ch) / 2;
    return {static_cast<float>(static_cast<long double>(left) - 2 + 1),
            static_cast<float>(static_cast<long double>(top) - 2 + 1),
            static_cast<float>(static_cast<long double>(cw) + 4),
            static_cast<float>(static_cast<long double>(ch) + 4)};
}

RectF SampleFrame(float areaW, float areaH, ZoneSize zone, int n) {
    const RectF centre = CenterFrame(areaW, areaH, zone);
    const long double cols = std::max(zone.cols, 1), rows = std::max(zone.rows, 1);
    const long double cw = (static_cast<long double>(areaW) - 1) / cols;
    const long double ch = (static_cast<long double>(areaH) - 1) / rows;
    // Whole cells added on each side: N = 5 gives 2, so the 34.4 wide frame at 211.8 becomes 156
    // wide at 151.
    const int side = std::clamp(n, 1, std::min(zone.cols, zone.rows)) / 2;
    return {static_cast<float>(centre.x - side * cw), static_cast<float>(centre.y - side * ch),
            static_cast<float>(centre.w + 2 * side * cw),
            static_cast<float>(centre.h + 2 * side * ch)};
}

CaptureLayout LayoutCapture(IPoint zonePos, ZoneSize zone, ISize screen, ISize picture,
                            float frameW, float frameH) {
    CaptureLayout r;
    // CenterFrame makes its frame 4 larger than a cell; taking that off gives the cell size back.
    const long double cellW = static_cast<long double>(frameW) - 4;
    const long double cellH = static_cast<long double>(frameH) - 4;
    const long long screenW = std::max(screen.w, 0), screenH = std::max(screen.h, 0);
    long long px = zonePos.x, py = zonePos.y;
    long long sw = std::max(zone.cols, 1), sh = std::max(zone.rows, 1);
    long long dx = 1, dy = 1;
    // Column 0 and row 0 are not drawn, hence the start at 1 and the size less one.
    long long dw = std::max(picture.w - 1, 0), dh = std::max(picture.h - 1, 0);

    // Columns: a zone over the left edge starts at column 0 and a band stands for the missing
    // columns, so the pixels on the screen keep their place in the picture.
    if (px < 0) {
        // With the corner at -4, 15 columns and a picture 457 wide, 11 columns remain, the band is
        // 121.6 rounded to 122, and the copy starts at 123 with 334 columns.
        const long long o = -px;
        sw -= o;
        px = 0;
        const long long w = Band(cellW, o, sw, dw);
        r.left = {1, 1, ToInt(w), ToInt(dh)};
        dx = w + 1;
        dw -= w;
    }
    // Checked after the left edge too: a screen narrower than the zone loses both sides.
    if (const long long o = px + sw - screenW; o > 0) {
        sw -= o;
        const long long w = Band(cellW, o, sw, dw);
        // The copy is narrowed first, so dx + dw is the first column after it, where the right
        // band begins.
        dw -= w;
        r.right = {ToInt(dx + dw), 1, ToInt(w), ToInt(dh)};
    }

    // Rows, between the side bands.
    if (py < 0) {
        const long long o = -py;
        sh -= o;
        py = 0;
        const long long h = Band(cellH, o, sh, dh);
        // Uses the copy's final dx and dw, so the columns must be settled before the rows;
        // otherwise the top band would overlap the side bands.
        r.top = {ToInt(dx), 1, ToInt(dw), ToInt(h)};
        dy = h + 1;
        dh -= h;
    }
    if (const long long o = py + sh - screenH; o > 0) {
        sh -= o;
        const long long h = Band(cellH, o, sh, dh);
        dh -= h;
        r.bottom = {ToInt(dx), ToInt(dy + dh), ToInt(dw), ToInt(h)};
    }

    // Only negative coordinates are changed. A corner near the right or bottom edge is kept, so
    // laying it out again gives the same band there.
    r.pickPos = {ToInt(px), ToInt(py)};
    if (sw > 0 && sh > 0 && dw > 0 && dh > 0) {
        r.source = {ToInt(px), ToInt(py), ToInt(sw), ToInt(sh)};
        r.dest = {ToInt(dx), ToInt(dy), ToInt(dw), ToInt(dh)};
    }
    r.left = Normalized(r.left);
    r.right = Normalized(r.right);
    r.top = Normalized(r.top);
    r.bottom = Normalized(r.bottom);
    return r;
}

void RenderMagnifier(const CaptureLayout& layout, PixelView screen, IPoint screenOrigin,
                     PixelBuffer picture) {
    // An unusable picture is left untouched, whereas an unusable screen still gives a fully black
    // picture.
    if (!Usable(picture.view()))
        return;
    const int W = picture.width, H = picture.height;
    const IRect& s = layout.source;
    const IRect& d = layout.dest;
    // Without a copy all four limits are 0, so every row takes the black path and the divisions by
    // d.w and d.h are not reached.
    const bool copy = !s.empty() && !d.empty();
    // The part of the destination rectangle that lies in the picture.
    const int x0 = copy ? ToInt(std::clamp<long long>(d.x, 0, W)) : 0;
    const int x1 = copy ? ToInt(std::clamp<long long>(static_cast<long long>(d.x) + d.w, 0, W)) : 0;
    const int y0 = copy ? ToInt(std::clamp<long long>(d.y, 0, H)) : 0;
    const int y1 = copy ? ToInt(std::clamp<long long>(static_cast<long long>(d.y) + d.h, 0, H)) : 0;
    const bool haveScreen = Usable(screen);

    // Each destination column's column in `screen`, -1 where the screen buffer has none.
    std::vector<int> columns(static_cast<std::size_t>(std::max(x1 - x0, 0)));
    bool allColumns = haveScreen;
    for (int x = x0; x < x1; ++x) {
        // Multiplies before dividing, to keep the fraction until the floor. With 15 columns over
        // 456 from d.x = 1, x = 31 gives 450 / 456 = 0 and x = 32 gives 465 / 456 = 1.
        const long long c = static_cast<long long>(s.x) +
                            (static_cast<long long>(x) - d.x) * s.w / d.w - screenOrigin.x;
        const bool inside = haveScreen && c >= 0 && c < screen.width;
        columns[x - x0] = inside ? static_cast<int>(c) : -1;
        allColumns = allColumns && inside;
    }

    const std::size_t rowBytes = sizeof(std::uint32_t) * static_cast<std::size_t>(W);
    // Both pointers refer to rows already written in the picture itself; the stride is at least
    // the width, so copied rows do not overlap.
    const std::uint32_t* blackRow = nullptr;
    const std::uint32_t* previous = nullptr;
    long long previousRow = 0;
    for (int y = 0; y < H; ++y) {
        std::uint32_t* out = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        if (y < y0 || y >= y1) {
            if (blackRow != nullptr) {
                std::memcpy(out, blackRow, rowBytes);
            } else {
                std::fill(out, out + W, MagnifierBlack);
                blackRow = out;
            }
            continue;
        }
        const long long row = static_cast<long long>(s.y) +
                              (static_cast<long long>(y) - d.y) * s.h / d.h - screenOrigin.y;
        // A zone row covers some thirty picture rows: build it once, copy it after.
        if (previous != nullptr && row == previousRow) {
            std::memcpy(out, previous, rowBytes);
            continue;
        }
        // The side bands are painted as whatever lies outside the copy; the layout's band
        // rectangles are not read here.
        std::fill(out, out + x0, MagnifierBlack);
        std::fill(out + x1, out + W, MagnifierBlack);
        std::uint32_t* cell = out + x0;
        if (!haveScreen || row < 0 || row >= screen.height) {
            std::fill(cell, out + x1, MagnifierBlack);
        } else {
            const std::uint32_t* in =
                screen.pixels + static_cast<std::ptrdiff_t>(row) * screen.stride;
            const int n = x1 - x0;
            // No column is -1 in this case, so the test per pixel can be left out.
            if (allColumns) {
                for (int i = 0; i < n; ++i)
                    cell[i] = in[columns[i]];
            } else {
                for (int i = 0; i < n; ++i)
                    cell[i] = columns[i] < 0 ? MagnifierBlack : in[columns[i]];
            }
        }
        previous = out;
        previousRow = row;
    }
}

std::optional<IPoint> SampledScreenPixel(const CaptureLayout& layout, ISize picture) {
    const IRect& d = layout.dest;
    const IRect& s = layout.source;
    // For a 457 wide picture x is 228, and 227 * 15 / 456 gives 7, the middle of 15 columns. This
    // must stay the pixel SampleMagnifier reads.
    const long long x = picture.w / 2, y = picture.h / 2;
    if (d.empty() || s.empty() || x < d.x || y < d.y || x - d.x >= d.w || y - d.y >= d.h)
        return std::nullopt;
    // The column and row RenderMagnifier copies there.
    return IPoint{static_cast<int>(s.x + (x - d.x) * s.w / d.w),
                  static_cast<int>(s.y + (y - d.y) * s.h / d.h)};
}

TAlphaColor SampleMagnifier(PixelView picture) {
    if (!Usable(picture))
        return EmptyColor;
    const std::ptrdiff_t at =
        static_cast<std::ptrdiff_t>(picture.height / 2) * picture.stride + picture.width / 2;
    return picture.pixels[at] | 0xFF000000u;
}

} // namespace tintaro
