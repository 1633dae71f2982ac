/*
 * Splits an INI text into sections of line spans, looks values up, edits them and writes the text
 * back with untouched lines as they were. A span is an offset and a size into m_text, which only
 * grows: an edit appends the new line there, then redirects an old span or inserts a new one, and
 * the replaced bytes simply stay unreferenced. ToString follows the spans in section order to
 * rebuild the file. Section 0 holds what comes before the first header; it is written back but not
 * searched.
 */
#include "core/IniFile.h"

#include "core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace tintaro {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds A to Z only, whatever the locale, so accented letters in a name must match byte for byte.
char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

// The line end at the close of a line: "\r\n", "\n", "\r" or nothing.
std::string_view lineEnd(std::string_view line) {
    if (line.ends_with("\r\n"))
        return line.substr(line.size() - 2);
    if (line.ends_with('\n') || line.ends_with('\r'))
        return line.substr(line.size() - 1);
    return {};
}

// What a line means: its text without its line end, up to a NUL.
std::string_view content(std::string_view line) {
    line.remove_suffix(lineEnd(line).size());
    return line.substr(0, line.find('\0'));
}

// A header's name, or nullopt when the line is not a header.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view c = content(line);
    const std::size_t open = c.find_first_not_of(" \t\r\v\f");
    if (open == std::string_view::npos || c[open] != '[')
        return std::nullopt;
    // The last ']' closes the name and what follows it is ignored: "[a]b] x" gives "a]b".
    const std::size_t close = c.rfind(']');
    if (close == std::string_view::npos || close < open)
        return std::nullopt;
    return trim(c.substr(open + 1, close - open - 1));
}

// Takes the line without its end. A line with no '=' is not a key line: it is kept and written
// back, but lookups pass over it.
bool isKeyLine(std::string_view c) {
    const std::size_t first = c.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos || c[first] == ';' || c[first] == '#')
        return false;
    return c.find('=') != std::string_view::npos;
}

std::string_view keyName(std::string_view keyLine) {
    const std::string_view c = content(keyLine);
    return trim(c.substr(0, c.find('=')));
}

// Cuts s after its first n characters, a character being a byte that does not continue a
// UTF-8 sequence.
std::string_view firstChars(std::string_view s, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The count moves only on bytes that start a character, so the cut falls before character
        // n + 1 and not inside a sequence: n = 2 on "aéb" gives "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n)
            return s.substr(0, i);
    }
    return s;
}

// The order matters: outer blanks go first, then one pair of matching quotes, so blanks inside the
// quotes survive and a lone quote stays. The length is cut last, so the quotes do not count
// towards it.
std::string_view readRule(std::string_view raw) {
    std::string_view v = trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return firstChars(v, MaxValueChars);
}

// The text to write after '=' for a value: CR, LF and NUL dropped, and inside double
// quotes when the reading rule would otherwise strip something.
std::string encodeValue(std::string_view value) {
    std::string v;
    v.reserve(value.size() + 2);
    for (char c : value)
        if (c != '\r' && c != '\n' && c != '\0')
            v += c;
    const auto strippable = [](char c) { return isBlank(c) || c == '"' || c == '\''; };
    // A value with a quote at either end is wrapped too: 'a' written bare would come back as a,
    // because readRule strips one pair.
    if (!v.empty() && (strippable(v.front()) || strippable(v.back())))
        v = '"' + v + '"';
    return v;
}

// Blanks at the ends are refused because reading trims names, so such a name would not be found
// again. The explicit length 3 keeps the NUL in the searched set, where a plain literal would stop
// before it.
bool validName(std::string_view name) {
    return !name.empty() && trim(name).size() == name.size() &&
           name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool validSection(std::string_view name) {
    return validName(name) && name.find(']') == std::string_view::npos;
}

// A key starting with '[', ';' or '#' could be read back as a header or a comment, and one holding
// '=' would be cut there.
bool validKey(std::string_view name) {
    return validName(name) && name.find('=') == std::string_view::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != '#';
}

} // namespace

// Accepts one sign, then decimal digits, or hexadecimal ones after "$" or "0x": "-$1F" gives -31.
// Blanks, a bare prefix and a value out of range all give nullopt; nothing is clamped.
std::optional<long long> ParseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    // The magnitude is gathered unsigned because the negative side reaches one further: 2^63 is
    // accepted only after a minus.
    const unsigned long long limit =
        negative ? 1ull << 63
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    unsigned long long magnitude = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && fold(c) >= 'a' && fold(c) <= 'f')
            digit = static_cast<unsigned>(fold(c) - 'a' + 10);
        else
            return std::nullopt;
        // Tests before multiplying, so nothing overflows. For 9223372036854775808 without a sign,
        // the last digit compares 922337203685477580 with (9223372036854775807 - 8) / 10 =
        // 922337203685477579 and refuses.
        if (magnitude > (limit - digit) / base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    if (!negative)
        return static_cast<long long>(magnitude);
    // 2^63 does not fit a long long, so it cannot be converted and then negated like the others.
    return magnitude == (1ull << 63) ? std::numeric_limits<long long>::min()
                                     : -static_cast<long long>(magnitude);
}

IniFile IniFile::FromString(std::string_view input) {
    IniFile f;
    f.m_text.assign(input);
    // Views the stored copy, not input, so that each pos is a valid offset into m_text.
    std::string_view all(f.m_text);
    std::size_t pos = 0;
    // The mark stays in m_text but outside the spans; ToString puts it back from m_bom.
    if (all.starts_with("\xEF\xBB\xBF")) {
        f.m_bom = true;
        pos = 3;
    }
    bool eolSeen = false;
    while (pos < all.size()) {
        std::size_t end = all.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = all.size();
        else
            end += (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1;
        const std::string_view line = all.substr(pos, end - pos);
        // The first line end met is the one used for lines added later, even if the file mixes
        // several.
        if (!eolSeen && !lineEnd(line).empty()) {
            f.m_eol.assign(lineEnd(line));
            eolSeen = true;
        }
        const Span span{pos, line.size(), false};
        if (const auto name = headerName(line)) {
            Section s;
            s.header = span;
            s.name.assign(*name);
            f.m_sections.push_back(std::move(s));
        } else {
            // Lines before any header land here too, so m_sections must already hold a section
            // when the loop starts.
            auto& lines = f.m_sections.back().lines;
            // Runs of other lines can share a span because lines are read in order and so lie side
            // by side in m_text.
            if (isKeyLine(content(line)))
                lines.push_back({pos, line.size(), true});
            else if (!lines.empty() && !lines.back().key)
                lines.back().size += line.size(); // one span for a run of other lines
            else
                lines.push_back(span);
        }
        pos = end;
    }
    return f;
}

IniFile IniFile::Load(const std::string& path) {
    // lstat looks at the link itself, where stat would follow it. Links owned by the effective
    // user or by root are accepted.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != ::geteuid() &&
        link.st_uid != 0) {
        // Planted by another user: what it points to is none of our settings.
        IniFile f;
        f.m_loadFailed = true;
        return f;
    }
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO; the S_ISREG test
    // below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        IniFile f;
        // A file that does not exist counts as empty settings; other errors set m_loadFailed.
        f.m_loadFailed = errno != ENOENT;
        return f;
    }
    std::string text;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                text.append(buf, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                // n is 0 at the end of the file. After a read error the part already read is
                // dropped, so a truncated text is not parsed as the whole.
                ok = n == 0;
                break;
            }
        }
    }
    ::close(fd);
    if (!ok) {
        IniFile f;
        f.m_loadFailed = true;
        return f;
    }
    return FromString(text);
}

// The first match in file order wins. The search goes on through later sections of the same name,
// so a key is found even when its section is repeated.
std::optional<IniFile::Found> IniFile::find(std::string_view section, std::string_view key) const {
    for (std::size_t s = 1; s < m_sections.size(); ++s) {
        if (!sameName(m_sections[s].name, section))
            continue;
        const auto& lines = m_sections[s].lines;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].key && sameName(keyName(text(lines[i])), key))
                return Found{s, i};
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::ReadValue(std::string_view section,
                                              std::string_view key) const {
    const auto at = find(section, key);
    if (!at)
        return std::nullopt;
    const std::string_view c = content(text(m_sections[at->section].lines[at->line]));
    // There is an '=' to find, because find returns only lines marked as keys and isKeyLine
    // requires one.
    return std::string(readRule(c.substr(c.find('=') + 1)));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    auto v = ReadValue(section, key);
    return v ? std::move(*v) : std::string(def);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key,
                               long long def) const {
    const auto v = ReadValue(section, key);
    // A missing value and one that is not an integer both give def.
    return v ? ParseIniInteger(*v).value_or(def) : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any integer but 0 is true; a word such as "true" does not parse and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The span comes back with key false. A caller adding a key line must set it, or find will pass
// over the line.
IniFile::Span IniFile::append(std::string_view s) {
    const Span span{m_text.size(), s.size(), false};
    m_text.append(s);
    return span;
}

// Changes memory only; Save writes the file. A refused name returns false before anything is
// touched.
bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!validSection(section) || !validKey(key))
        return false;
    const std::string encoded = encodeValue(value);
    if (const auto at = find(section, key)) {
        Span& old = m_sections[at->section].lines[at->line];
        const std::string_view line = text(old);
        const std::string_view c = content(line);
        // The key as spelt there, and the blanks around the '=', stay.
        std::string rewritten(c.substr(0, c.find_first_not_of(" \t", c.find('=') + 1)));
        // When only spaces and tabs follow the '=', the search above gives npos and all of them
        // are kept before the new value.
        rewritten += encoded;
        rewritten += lineEnd(line);
        // append may move m_text's buffer, which leaves line and c dangling, so the new text is
        // complete before this call.
        old = append(rewritten);
        old.key = true;
        return true;
    }
    const std::string keyLine = std::string(key) + '=' + encoded + m_eol;
    for (std::size_t s = 1; s < m_sections.size(); ++s) {
        auto& sec = m_sections[s];
        if (!sameName(sec.name, section))
            continue;
        // The new key goes just after the section's last key line, so blank lines and comments
        // before the next header stay below it. Without any key it goes right under the header.
        std::size_t at = 0;
        for (std::size_t i = 0; i < sec.lines.size(); ++i)
            if (sec.lines[i].key)
                at = i + 1;
        std::string line = keyLine;
        if (m_eol == "\r" && at < sec.lines.size() && text(sec.lines[at]).starts_with('\n'))
            line += '\n'; // a lone CR before an LF line would swallow it
        Span span = append(line);
        span.key = true;
        sec.lines.insert(sec.lines.begin() + static_cast<std::ptrdiff_t>(at), span);
        return true;
    }
    // No section has this name, so a new one is added at the end. ToString supplies the line end
    // if the text before it lacks one.
    Section sec;
    sec.header = append("[" + std::string(section) + "]" + m_eol);
    sec.name.assign(section);
    Span span = append(keyLine);
    span.key = true;
    sec.lines.push_back(span);
    m_sections.push_back(std::move(sec));
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::ToString() const {
    std::string out;
    out.reserve(m_text.size());
    if (m_bom)
        out += "\xEF\xBB\xBF";
    // Only the file's last line can lack a line end; one is added when something follows.
    bool open = false;
    const auto put = [&](Span s) {
        if (open)
            out += m_eol;
        const std::string_view t = text(s);
        out += t;
        // Lets the next span start on its own line: adding b=2 after a final "a=1" would otherwise
        // give "a=1b=2".
        open = !t.empty() && lineEnd(t).empty();
    };
    for (const auto& sec : m_sections) {
        if (sec.header)
            put(*sec.header);
        for (const Span& s : sec.lines)
            put(s);
    }
    return out;
}

// The object is not changed, so a save that returns false can be tried again.
bool IniFile::Save(const std::string& path) const {
    return WriteFileAtomically(path, ToString());
}

} // namespace tintaro
