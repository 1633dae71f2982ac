// Reads arbitrary bytes as a colour text in the three modes, and builds clipboard and
// palette texts with option fields taken from the bytes, checking what must always hold.

#include "core/ColorReader.h"
#include "core/ColorText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tintaro;

namespace {

void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <class Pred> bool HasAny(std::string_view Text, Pred P) {
    for (char c : Text)
        if (P(c))
            return true;
    return false;
}

template <class Pred> bool FieldsFree(const FormatOptions& F, Pred P) {
    return !HasAny(F.header, P) && !HasAny(F.sep, P) && !HasAny(F.footer, P);
}

// Hands out the input's bytes front to back; zeros once it runs dry.
class Bytes {
public:
    Bytes(const std::uint8_t* Data, std::size_t Size) : m_data(Data), m_size(Size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // An option field: up to six bytes, as the options panel allows.
    std::string Field() {
        const std::size_t n = Byte() % 7;
        std::string out;
        for (std::size_t i = 0; i < n && m_pos < m_size; ++i)
            out += static_cast<char>(m_data[m_pos++]);
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

void CheckRead(std::string_view Text, bool IsHex, bool IsRGB) {
    const ReadOutcome got = ReadColorText(Text, IsHex, IsRGB);
    const bool anyNumber = HasAny(Text, IsHex ? IsHexDigit : IsDecimal);
    if (got.color) {
        Require((*got.color >> 24) == 0xFF);
        Require(got.change == MessageChange::Clear && got.message.empty());
        return;
    }
    switch (got.change) {
    case MessageChange::Clear:
        Require(false);
        break;
    case MessageChange::Leave: // only a later colour group in hexadecimal
        Require(IsHex && got.message.empty());
        break;
    case MessageChange::Show:
        if (got.message == "Pas de nombres") {
            Require(!anyNumber);
        } else {
            const std::string_view m = got.message;
            Require(m.starts_with("Nombre trop grand (") && m.ends_with(")"));
            Require(m.size() <= 19 + 1 + 9 + 1); // "$" and nine characters at most
        }
        break;
    }
    if (!anyNumber)
        Require(got.change == MessageChange::Show && got.message == "Pas de nombres");
}

TAlphaColor ShownHslColor(TAlphaColor C) {
    float h, s, l;
    ColorToHsl(C, h, s, l);
    const ShownHsl sh = ShowHsl(h, s, l);
    return HslToColor(HueFraction(sh.hue), PercentFraction(sh.saturation),
                      PercentFraction(sh.lightness));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    CheckRead(text, false, true);
    CheckRead(text, true, true);
    CheckRead(text, false, false);

    Bytes in(Data, Size);
    const std::uint8_t flags = in.Byte();
    const TAlphaColor color = ComposeColor(in.Byte(), in.Byte(), in.Byte(), 255);

    // Texts written with the default options read back.
    const ClipboardOptions defaults;
    Require(ReadColorText(BuildColorText(color, false, true, defaults), false, true).color ==
            color);
    Require(ReadColorText(BuildColorText(color, true, true, defaults), true, true).color == color);
    Require(ReadColorText(HexText(color), true, true).color == color);
    Require(ReadColorText(DecimalRgbText(color), false, true).color == color);
    const TAlphaColor hslBack = ShownHslColor(color);
    Require(ReadColorText(BuildColorText(color, false, false, defaults), false, false).color ==
            hslBack);

    // Options typed by the user: whatever they hold, texts without digits in the fields
    // and with a separator between the numbers read back.
    ClipboardOptions o;
    for (FormatOptions* f : {&o.rgb, &o.rgbHex, &o.hsl}) {
        f->header = in.Field();
        f->sep = in.Field();
        f->footer = in.Field();
    }
    o.rgb.zeros = flags & 1;
    o.rgbHex.zeros = flags & 2;
    o.hsl.zeros = flags & 4;
    o.hslUnits = flags & 8;
    o.paletteVoid = flags & 16;
    o.paletteHeader = in.Field();
    o.paletteSep = in.Field();
    o.paletteFooter = in.Field();

    const std::string rgbText = BuildColorText(color, false, true, o);
    if (FieldsFree(o.rgb, IsDecimal) && !o.rgb.sep.empty())
        Require(ReadColorText(rgbText, false, true).color == color);
    const std::string hexText = BuildColorText(color, true, true, o);
    if (FieldsFree(o.rgbHex, IsHexDigit) && (!o.rgbHex.sep.empty() || o.rgbHex.zeros))
        Require(ReadColorText(hexText, true, true).color == color);
    const std::string hslText = BuildColorText(color, false, false, o);
    if (FieldsFree(o.hsl, IsDecimal) && !o.hsl.sep.empty())
        Require(ReadColorText(hslText, false, false).color == hslBack);

    std::array<TAlphaColor, 9> slots;
    const unsigned emptyMask = in.Byte() | (in.Byte() << 8);
    for (unsigned i = 0; i < 9; ++i)
        slots[i] = (emptyMask >> i) & 1 ? EmptyColor
                                        : 0xFF000000u | ((color + 0x2F1D3Bu * (i + 1)) & 0xFFFFFFu);
    const std::string frame =
        ExpandLineEscapes(o.paletteHeader) + ExpandLineEscapes(o.paletteFooter);
    for (bool isHex : {false, true}) {
        const std::string palette = PaletteText(slots, isHex, o);
        if (o.paletteVoid && (emptyMask & 0x1FF) == 0x1FF)
            Require(palette == frame);
    }
    // Read as a colour, the palette text gives its first kept slot (when something stands
    // between its last number and the next slot's first).
    std::size_t first = 0;
    while (o.paletteVoid && first < slots.size() && slots[first] == EmptyColor)
        ++first;
    if (first < slots.size() &&
        !HasAny(o.paletteHeader + o.paletteSep + o.paletteFooter, IsDecimal) &&
        FieldsFree(o.rgb, IsDecimal) && !o.rgb.sep.empty() &&
        !(o.rgb.footer + o.paletteSep).empty())
        Require(ReadColorText(PaletteText(slots, false, o), false, true).color == slots[first]);
    return 0;
}
