#pragma once
// An INI settings file: "[Section]" lines, then "Key=Value" lines. Reading follows the
// profile-string rules users of such files know; writing changes only the lines it must,
// and saving replaces the file atomically.
//
// Reading:
// - Sections and keys match without regard to ASCII case. A header is a line whose first
//   non-blank character is '[' and that holds a ']'; its name lies between the '[' and the
//   last ']', blanks around it dropped. Lines whose first non-blank character is ';' or '#'
//   are comments. Other lines with an '=' are keys, named by the blank-trimmed text before
//   the first '='. Every other line is kept as it is and means nothing.
// - Lines end at LF, CR LF or a lone CR; a NUL ends a line's meaning (the rest of that line
//   is kept on write but not read). A UTF-8 byte-order mark at the start is skipped.
// - Keys before any section belong to none: they are kept but never read.
// - The first occurrence of a key wins. A section that appears twice is one section whose
//   keys are looked up in file order.
// - A value loses its surrounding blanks (space, tab, CR, VT, FF), then one pair of
//   matching single or double quotation marks around it; a key present with an empty
//   value reads as the empty text, not the default. At most 2047 characters are read
//   (UTF-8 sequences count as one character and are never cut).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

inline constexpr std::size_t MaxValueChars = 2047;

// A whole integer value: an optional '+' or '-', then decimal digits, or "$", "0x" or "0X"
// followed by hexadecimal digits ("-$10" is -16). It must fit a signed 64-bit integer.
// Anything else (empty, blanks or other characters around the digits, overflow) is nullopt.
std::optional<long long> ParseIniInteger(std::string_view text);

class IniFile final {
public:
    IniFile() = default;

    // Parses text; FromString(t).ToString() == t for any t.
    static IniFile FromString(std::string_view text);

    // Reads the file at path. A missing file is an empty one; a file that exists but can't
    // be read (no permission, a folder, a device, a pipe, a symbolic link of another user
    // than this one or root) is empty too and LoadFailed().
    static IniFile Load(const std::string& path);
    bool LoadFailed() const { return m_loadFailed; }

    // The value as read (rules above), or nullopt when the key is absent.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // def when the key is absent or its value is not a whole integer (ParseIniInteger).
    long long ReadInteger(std::string_view section, std::string_view key, long long def) const;
    // The value read as an integer, true when not 0; def when absent or not a number.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Sets a key. An existing key's line keeps everything up to its '=' and its line end;
    // a new key goes after the last key of its section (after the header when it has none);
    // a new section goes at the end of the file. A value that begins or ends with a blank or
    // a quotation mark is written inside double quotes, so every value reads back exactly,
    // up to the 2047-character limit. CR, LF and NUL can't be stored and are dropped.
    // Returns false, changing nothing, for a name that could not be read back: empty, with
    // surrounding blanks, CR, LF or NUL; a section name holding ']'; a key holding '=' or
    // beginning with '[', ';' or '#'.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, long long value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // The whole file text, every untouched line byte for byte as it was.
    std::string ToString() const;

    // Replaces the file at path with ToString() atomically (WriteFileAtomically): on any
    // failure the old file stays whole and false is returned.
    bool Save(const std::string& path) const;

private:
    // A span of m_text: a header line, a key line, or a run of other lines, each with its
    // line end (only the file's last line may lack one).
    struct Span {
        std::size_t begin = 0, size = 0;
        bool key = false;
    };
    struct Section {
        std::optional<Span> header; // none for the lines before the first header
        std::string name;           // as written, blanks dropped
        std::vector<Span> lines;
    };
    struct Found {
        std::size_t section, line;
    };

    std::string_view text(Span s) const { return std::string_view(m_text).substr(s.begin, s.size); }
    Span append(std::string_view s);
    std::optional<Found> find(std::string_view section, std::string_view key) const;

    std::string m_text; // the file as read, then every line written since
    bool m_bom = false;
    bool m_loadFailed = false;
    std::string m_eol = "\n"; // line end for new lines: the file's first one
    std::vector<Section> m_sections = std::vector<Section>(1); // [0]: before any header
};

} // namespace tintaro
