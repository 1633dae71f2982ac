// Arbitrary bytes as an INI file: parsing keeps it byte for byte; keys written with values
// taken from the input read back exactly after the text is parsed again, and keys not
// written read as before.
#include "core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace tintaro;

namespace {

// Aborting makes the fuzzer record the input as a failure, and unlike assert it still works when
// NDEBUG is set.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// Folds ASCII letters only, so names that differ just in the case of A to Z share one entry in the
// table of expected values.
std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What a written value reads back as: CR, LF and NUL dropped, at most 2047 characters.
std::string expectedRead(std::string_view value) {
    std::string out;
    std::size_t chars = 0;
    for (char c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            continue;
        // UTF-8 continuation bytes are not counted, so a two-byte letter is one character and the
        // cut falls before a lead byte, never inside a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++chars > MaxValueChars)
            break;
        out += c;
    }
    return out;
}

// A small deterministic stream of numbers drawn from the input.
class Draw {
public:
    explicit Draw(std::string_view in) : m_in(in), m_state(0x9E3779B97F4A7C15ull ^ in.size()) {}
    std::size_t next(std::size_t bound) {
        // The input is reread from its start when it runs out, while the running state keeps the
        // numbers from simply repeating.
        const unsigned char b =
            m_in.empty() ? 0 : static_cast<unsigned char>(m_in[m_pos++ % m_in.size()]);
        m_state = (m_state ^ b) * 0x100000001B3ull;
        return bound == 0 ? 0 : static_cast<std::size_t>(m_state >> 17) % bound;
    }
    std::string_view slice(std::size_t maxLen) {
        if (m_in.empty())
            return {};
        const std::size_t at = next(m_in.size());
        // The start lies inside the input, so substr cannot throw; a length past the end is
        // clipped. The + 1 makes maxLen itself reachable.
        return m_in.substr(at, next(maxLen + 1));
    }

private:
    std::string_view m_in;
    std::uint64_t m_state;
    std::size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromString(in);
    check(ini.ToString() == in);

    Draw draw(in);
    static const char* const sections[] = {"Window", "Colors", "Options", "S"};
    static const char* const keys[] = {"Width", "Main", "RGBHSep", "K"};
    std::vector<std::pair<std::string, std::string>> names;
    for (const char* s : sections)
        for (const char* k : keys)
            names.emplace_back(s, k);
    for (int i = 0; i < 4; ++i)
        names.emplace_back(draw.slice(8), draw.slice(8));

    std::map<std::pair<std::string, std::string>, std::optional<std::string>> want;
    for (const auto& [s, k] : names) {
        // Values are recorded before the first write, as the reference for keys that stay
        // untouched.
        const auto v = ini.ReadValue(s, k);
        if (v) {
            check(v->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
            // A value that was read must already be in its final form: filtering and cutting it
            // again changes nothing.
            check(expectedRead(*v) == *v);
        }
        want.emplace(std::pair(folded(s), folded(k)), v);
    }
    const std::size_t writes = draw.next(8);
    for (std::size_t i = 0; i < writes; ++i) {
        const auto& [s, k] = names[draw.next(names.size())];
        // Up to 16 or up to 3000 bytes: the long choice can pass the 2047-character limit and
        // exercise the cut.
        const std::string value(draw.slice(draw.next(2) ? 16 : 3000));
        // The expectation changes only when the write reports success; after a refused write the
        // old value must still be read.
        if (ini.WriteString(s, k, value))
            want[std::pair(folded(s), folded(k))] = expectedRead(value);
    }

    const std::string text = ini.ToString();
    const IniFile again = IniFile::FromString(text);
    check(again.ToString() == text);
    for (const auto& [s, k] : names)
        check(again.ReadValue(s, k) == want.at(std::pair(folded(s), folded(k))));
    return 0;
}
