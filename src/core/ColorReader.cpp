/*
 * Turns free text into a colour or a refusal. ReadColorText draws up to three numbers from one
 * NumberScanner, whose position and last token carry over between calls, so the calls must come in
 * the order red, green, blue or hue, saturation, lightness. The scanner refuses oversized bytes
 * itself, while the percentage limit is checked outside it, because the first HSL number is a hue
 * and has no such limit. Two small helpers serve the palette: one finds the slot that holds a
 * colour, the other words the message about it.
 */
#include "core/ColorReader.h"

#include <cstdint>

namespace tintaro {

namespace {

constexpr std::size_t MaxDigits = 9;
// The results that are not numbers are all negative and NoNumber is the highest of them, so a test
// for "< NoNumber" catches TooLarge and ColorGroup together.
constexpr long long NoNumber = -1;
constexpr long long TooLarge = -2;
constexpr long long ColorGroup = -6;

int DigitValue(char c, bool IsHex) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!IsHex)
        return -1;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string TooLargeMessage(const std::string& Token) {
    return "Nombre trop grand (" + Token + ")";
}

// Walks the text once; each call reads the next number. Position only moves forward.
class NumberScanner {
public:
    NumberScanner(std::string_view Text, bool IsHex, bool IsRGB)
        : m_text(Text), m_isHex(IsHex), m_isRGB(IsRGB) {}

    // A number of 0 or more, or NoNumber, TooLarge (message set) or ColorGroup (Token holds
    // six hex digits).
    long long Next(ReadOutcome& Outcome) {
        while (m_pos < m_text.size() && DigitValue(m_text[m_pos], m_isHex) < 0)
            ++m_pos;
        if (m_pos >= m_text.size())
            return NoNumber;
        m_token.clear();
        // A longer run is split, not refused: outside RGB mode "1234567890" reads as 123456789,
        // then 0. The limit also keeps the sum below within long long, as nine hex digits reach at
        // most 68719476735.
        do {
            m_token += m_text[m_pos++];
        } while (m_pos < m_text.size() && DigitValue(m_text[m_pos], m_isHex) >= 0 &&
                 m_token.size() < MaxDigits);

        if (m_isHex) {
            if (m_token.size() == 3) {
                // Each digit is doubled, "f80" becoming "ff8800", so that HexPair can read both
                // lengths at the same offsets.
                m_token = {m_token[0], m_token[0], m_token[1], m_token[1], m_token[2], m_token[2]};
                return ColorGroup;
            }
            if (m_token.size() == 6)
                return ColorGroup;
        }
        long long value = 0;
        for (char c : m_token)
            value = value * (m_isHex ? 16 : 10) + DigitValue(c, m_isHex);
        // The mark goes in after the value is computed, since "$" is not a digit. Hexadecimal
        // "1234" is 4660, above 255, and is reported as "$1234".
        if (m_isHex)
            m_token.insert(0, 1, '$');
        if (m_isRGB && value > 255) {
            Outcome.change = MessageChange::Show;
            Outcome.message = TooLargeMessage(m_token);
            return TooLarge;
        }
        return value;
    }

    const std::string& Token() const { return m_token; }

private:
    std::string_view m_text;
    bool m_isHex, m_isRGB;
    std::size_t m_pos = 0;
    std::string m_token;
};

int HexPair(const std::string& Token, std::size_t At) {
    return DigitValue(Token[At], true) * 16 + DigitValue(Token[At + 1], true);
}

// Shows the too-large message when an HSL percentage exceeds 100.
bool PercentTooLarge(long long Value, bool IsRGB, const NumberScanner& Scanner,
                     ReadOutcome& Outcome) {
    if (IsRGB || Value <= 100)
        return false;
    Outcome.change = MessageChange::Show;
    Outcome.message = TooLargeMessage(Scanner.Token());
    return true;
}

} // namespace

ReadOutcome ReadColorText(std::string_view Text, bool IsHex, bool IsRGB) {
    if (IsHex)
        IsRGB = true;
    ReadOutcome outcome;
    NumberScanner scanner(Text, IsHex, IsRGB);

    auto done = [&outcome](TAlphaColor Value) {
        outcome.color = Value;
        outcome.change = MessageChange::Clear;
        outcome.message.clear();
        return outcome;
    };

    const long long a = scanner.Next(outcome);
    if (a == TooLarge)
        return outcome;
    if (a == NoNumber) {
        outcome.change = MessageChange::Show;
        outcome.message = "Pas de nombres";
        return outcome;
    }
    if (a == ColorGroup) {
        const std::string& t = scanner.Token();
        return done(ComposeColor(HexPair(t, 0), HexPair(t, 2), HexPair(t, 4), 255));
    }

    long long b = scanner.Next(outcome);
    long long c = 0;
    // TooLarge has already put its message in outcome. A later colour group has set nothing, so
    // the outcome goes back without a colour and with MessageChange::Leave.
    if (b < NoNumber)
        return outcome;
    if (b == NoNumber) {
        b = 0;
    } else {
        if (PercentTooLarge(b, IsRGB, scanner, outcome))
            return outcome;
        c = scanner.Next(outcome);
        if (c < NoNumber)
            return outcome;
        // A missing third number is still -1 here and passes the percentage check; it becomes 0
        // just after.
        if (PercentTooLarge(c, IsRGB, scanner, outcome))
            return outcome;
        if (c == NoNumber)
            c = 0;
    }

    // The casts lose nothing: in RGB mode the scanner has already refused values above 255.
    if (IsRGB)
        return done(ComposeColor(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                 static_cast<std::uint8_t>(c), 255));
    // Every hue means its angle: one turn and beyond are brought back into 0..360, while
    // 360 itself stays a full turn (H = 1).
    const long long hue = a > 360 ? a % 360 : a;
    return done(HslToColor(HueFraction(hue), PercentFraction(b), PercentFraction(c)));
}

int PaletteSlotOf(const std::array<TAlphaColor, 9>& Slots, TAlphaColor Value) {
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i] == Value)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string DuplicateColorMessage(int Slot) {
    return "Couleur déjà dans la palette (" + std::to_string(Slot) + ")";
}

} // namespace tintaro
