// Reads arbitrary bytes as a palette file, checking what an answer must always be, and writes
// slots and a name layout taken from the bytes, checking that the file reads back as them.

#include "core/GimpPalette.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tintaro;

namespace {

void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

bool KnownRefusal(std::string_view R) {
    if (R == "Pas une palette GIMP" || R == "Aucune couleur dans la palette")
        return true;
    for (std::string_view start : {"Nombre hors de 0 à 255 (ligne ", "Ligne incomprise (ligne "})
        if (R.starts_with(start) && R.ends_with(")") && R.size() <= start.size() + 21)
            return true;
    return false;
}

void CheckRead(std::string_view Text) {
    const GimpPaletteRead got = ReadGimpPalette(Text);
    if (!got.refusal.empty()) {
        Require(got.colors.empty() && KnownRefusal(got.refusal));
        return;
    }
    Require(!got.colors.empty() && got.colors.size() <= 9);
    for (std::size_t i = 0; i < got.colors.size(); ++i) {
        Require((got.colors[i] >> 24) == 0xFF && got.colors[i] != EmptyColor);
        Require(std::count(got.colors.begin(), got.colors.end(), got.colors[i]) == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    CheckRead(text);
    // The same bytes behind a header, so the fuzzer reaches the colour lines at once.
    CheckRead(std::string("GIMP Palette\n").append(text));

    // Slots and a name layout from the bytes: the written file gives back the filled slots.
    std::size_t pos = 0;
    auto byte = [&] { return pos < Size ? Data[pos++] : std::uint8_t(0); };
    std::array<TAlphaColor, 9> slots;
    std::vector<TAlphaColor> filled;
    for (TAlphaColor& slot : slots) {
        const std::uint8_t r = byte(), g = byte(), b = byte();
        slot = ComposeColor(r, g, b, 255);
        if (slot != EmptyColor && std::find(filled.begin(), filled.end(), slot) == filled.end())
            filled.push_back(slot);
    }
    ClipboardOptions o;
    auto field = [&] {
        std::string out;
        for (std::size_t n = byte() % 7; n > 0 && pos < Size; --n)
            out += char(byte());
        return out;
    };
    o.rgbHex = {field(), field(), field(), (byte() & 1) != 0};
    const GimpPaletteRead back = ReadGimpPalette(GimpPaletteText(slots, o, field()));
    if (filled.empty())
        Require(back.refusal == "Aucune couleur dans la palette");
    else
        Require(back.refusal.empty() && back.colors == filled);
    return 0;
}
