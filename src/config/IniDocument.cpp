// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniDocument.h"

#include "text/Cp1251.h"
#include "text/Strings.h"

namespace tevrix {
namespace {

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind Kind = LineKind::Other;
    std::string Name;
    std::optional<std::string> Value; // the raw text after '=', trimmed
};

// The line is trimmed first. A '[' line without any ']' falls through and is parsed as a key.
// Example: "  Name = x " gives Key "Name" with Value "x"; "Flag" gives Key "Flag" with no Value.
ParsedLine ParseLine(std::string_view line) {
    const std::string text = Trim(line);
    if (text.empty() || text.front() == ';')
        return {};
    if (text.front() == '[') {
        // rfind takes the last ']', so "[a]b]" names the section "a]b".
        const size_t close = text.rfind(']');
        if (close != std::string::npos)
            return {LineKind::Section, Trim(std::string_view(text).substr(1, close - 1)), {}};
    }
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return {LineKind::Key, text, {}};
    const std::string_view view(text);
    return {LineKind::Key, Trim(view.substr(0, equals)), Trim(view.substr(equals + 1))};
}

// Names match by their upper-case forms, so "Main" and "MAIN" are one section.
bool SameName(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

// A lone quote character or mismatched quotes do not count, so they are read as part of the value.
bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && value.front() == value.back() &&
           (value.front() == '"' || value.front() == '\'');
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(std::string_view text, size_t count) {
    // This relies on DecodeUtf8 moving pos past one whole character, so the cut never splits a
    // multi-byte sequence.
    size_t pos = 0;
    for (size_t taken = 0; taken < count && pos < text.size(); ++taken)
        DecodeUtf8(text, pos);
    return std::string(text.substr(0, pos));
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count)
        DecodeUtf8(text, pos);
    return count;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Outer blanks would be trimmed away by ParseLine, and a line break would split the line, so
// either would keep the name from matching on reading back.
bool IsWritableName(std::string_view name) {
    return !name.empty() && Trim(name) == name && !HasLineBreak(name);
}

// An '=' would split the key; a leading '[' or ';' could make the line read as a section header or
// a comment.
bool IsWritableKey(std::string_view key) {
    return IsWritableName(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';';
}

// The value as it goes into the file, or nothing when it would not read back.
std::optional<std::string> EncodeValue(std::string_view value) {
    // Longer values would come back cut by ReadValue, so they are refused.
    if (HasLineBreak(value) || CharacterCount(value) > IniDocument::kMaxValueLength)
        return std::nullopt;
    // " a " is written as "\" a \""; reading trims nothing inside the quotes, strips them, and
    // returns " a ". "'x'" is written as "\"'x'\"" and reads back as 'x'.
    if (Trim(value) != value || IsQuoted(value))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file of pure ASCII stays Windows-1251: its bytes are the same in both encodings, and writing
// may later add Cyrillic text.
bool HasNonAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

// A BOM is checked first, then valid UTF-8 with at least one non-ASCII byte; anything else is
// converted from Windows-1251.
IniDocument IniDocument::FromBytes(std::string_view bytes) {
    IniDocument document;
    std::string text;
    if (bytes.starts_with(kByteOrderMark)) {
        document.m_encoding = Encoding::Utf8WithBom;
        text = bytes.substr(kByteOrderMark.size());
    } else if (HasNonAscii(bytes) && IsValidUtf8(bytes)) {
        document.m_encoding = Encoding::Utf8;
        text = bytes;
    } else {
        text = Cp1251ToUtf8(bytes);
    }
    size_t start = 0;
    // A final newline adds no empty line, because the loop stops when start reaches the size.
    // "a\n\nb" gives "a", "", "b", and empty input gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        document.m_lines.push_back(std::move(line));
        start = end + 1;
    }
    return document;
}

std::string IniDocument::ToBytes() const {
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\r\n";
    switch (m_encoding) {
    case Encoding::Utf8WithBom: return std::string(kByteOrderMark) + text;
    case Encoding::Utf8: return text;
    case Encoding::Windows1251: break;
    }
    return Utf8ToCp1251(text);
}

bool IniDocument::Holds(std::string_view text) const {
    return m_encoding == Encoding::Windows1251 ? FitsCp1251(text) : IsValidUtf8(text);
}

// Only the first section of the name is found. Its range runs to the next section header or the
// end, so comments and blank lines after its last key belong to it.
std::optional<IniDocument::SectionRange> IniDocument::FindSection(std::string_view section) const {
    for (size_t header = 0; header < m_lines.size(); ++header) {
        const ParsedLine parsed = ParseLine(m_lines[header]);
        if (parsed.Kind != LineKind::Section || !SameName(parsed.Name, section))
            continue;
        size_t end = header + 1;
        while (end < m_lines.size() && ParseLine(m_lines[end]).Kind != LineKind::Section)
            ++end;
        return SectionRange{header, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(const SectionRange& range, std::string_view key) const {
    for (size_t index = range.Header + 1; index < range.End; ++index) {
        const ParsedLine parsed = ParseLine(m_lines[index]);
        if (parsed.Kind == LineKind::Key && SameName(parsed.Name, key))
            return index;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::ReadValue(std::string_view section,
                                                  std::string_view key) const {
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    // A key line without '=' has no Value and reads as missing.
    const std::optional<std::string> value = ParseLine(m_lines[*index]).Value;
    if (!value)
        return std::nullopt;
    std::string_view text(*value);
    // The quotes are stripped after ParseLine's trimming, so blanks inside them survive. The cut
    // to kMaxValueLength counts characters, not bytes.
    if (IsQuoted(text))
        text = text.substr(1, text.size() - 2);
    return FirstCharacters(text, kMaxValueLength);
}

// Keys without '=' are included, along with duplicates, each with its name as written in the file.
std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto range = FindSection(section);
    if (!range)
        return names;
    for (size_t index = range->Header + 1; index < range->End; ++index) {
        ParsedLine parsed = ParseLine(m_lines[index]);
        if (parsed.Kind == LineKind::Key)
            names.push_back(std::move(parsed.Name));
    }
    return names;
}

bool IniDocument::WriteValue(std::string_view section, std::string_view key,
                             std::string_view value) {
    const std::optional<std::string> encoded = EncodeValue(value);
    // Every check runs before anything is changed, so a refusal leaves the lines untouched.
    if (!IsWritableName(section) || !IsWritableKey(key) || !encoded || !Holds(section) ||
        !Holds(key) || !Holds(value))
        return false;
    // Windows-1251 bytes of a few letters can happen to form valid UTF-8
    // ("Сі" is D1 B3): a file that would read back as UTF-8 keeps its old text.
    const std::vector<std::string> before = m_lines;
    PlaceLine(section, key, *encoded);
    const std::string bytes = ToBytes();
    if (m_encoding == Encoding::Windows1251 && HasNonAscii(bytes) && IsValidUtf8(bytes)) {
        m_lines = before;
        return false;
    }
    return true;
}

void IniDocument::PlaceLine(std::string_view section, std::string_view key,
                            const std::string& encoded) {
    const auto range = FindSection(section);
    if (!range) {
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(std::string(key) + "=" + encoded);
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        // An existing key keeps its name as spelled in the file, but the blanks around '=' are
        // dropped: "Colour = red" becomes "Colour=blue".
        m_lines[*index] = ParseLine(m_lines[*index]).Name + "=" + encoded;
        return;
    }
    // The key goes after the section's last key, ahead of any trailing comments or blank lines. A
    // section without keys gets it right after its header.
    size_t insertAt = range->Header + 1;
    for (size_t index = range->Header + 1; index < range->End; ++index) {
        if (ParseLine(m_lines[index]).Kind == LineKind::Key)
            insertAt = index + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   std::string(key) + "=" + encoded);
}

void IniDocument::EraseSection(std::string_view section) {
    // FindSection only finds the first match, so the search repeats until no section of that name
    // is left. Each erase stops at the next header, so neighbouring sections stay.
    while (const auto range = FindSection(section)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->Header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range->End));
    }
}

bool IniDocument::EraseKey(std::string_view section, std::string_view key) {
    const auto range = FindSection(section);
    // Only the first key of that name in the first section of that name is removed.
    const auto index = range ? FindKey(*range, key) : std::nullopt;
    if (!index)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

} // namespace tevrix
