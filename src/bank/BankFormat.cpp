// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/BankFormat.h"

#include "bank/AikenReader.h"
#include "bank/GiftReader.h"
#include "bank/MoodleXmlReader.h"
#include "text/Cp1251.h"

namespace tevrix {
namespace {

// Each line is checked with its leading spaces and tabs skipped; an all-blank line becomes empty
// rather than failing, because the skip is capped at the line's size.
bool HasLineStarting(std::string_view content, std::string_view prefix) {
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
        if (line.substr(0, prefix.size()) == prefix)
            return true;
        pos = end + 1;
    }
    return false;
}

// The loop relies on DecodeUtf8 moving pos forward. A 0xFFFD result counts as invalid only when
// the bytes at that position differ from the three-byte sequence it is compared with.
bool IsUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        if (DecodeUtf8(text, pos) == 0xFFFD && text.compare(start, 3, "\xEF\xBF\xBD") != 0)
            return false;
    }
    return true;
}

} // namespace

std::string BankTextAsUtf8(std::string content, BankFormat format, bool& recoded) {
    // Moodle XML is never recoded; the other formats are recoded only when the UTF-8 check fails
    // somewhere in the content.
    recoded = format != BankFormat::MoodleXml && !IsUtf8(content);
    return recoded ? Cp1251ToUtf8(content) : content;
}

std::optional<BankFormat> BankFormatNamed(std::string_view name) {
    if (name == "moodle-xml")
        return BankFormat::MoodleXml;
    if (name == "gift")
        return BankFormat::Gift;
    if (name == "aiken")
        return BankFormat::Aiken;
    return std::nullopt;
}

const char* BankFormatName(BankFormat format) {
    switch (format) {
    case BankFormat::MoodleXml: return "moodle-xml";
    case BankFormat::Gift: return "gift";
    case BankFormat::Aiken: return "aiken";
    }
    // Reached only for a value outside the enum.
    return "";
}

// The checks run in a fixed order: XML by its first non-blank characters, then Aiken, then GIFT,
// so an Aiken bank whose text holds a brace is still Aiken. Example: "  <quiz>..." gives
// MoodleXml.
std::optional<BankFormat> DetectBankFormat(std::string_view content) {
    const size_t first = content.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const std::string_view start =
        first == std::string_view::npos ? std::string_view() : content.substr(first);
    if (start.substr(0, 5) == "<?xml" || start.substr(0, 5) == "<quiz")
        return BankFormat::MoodleXml;
    if (HasLineStarting(content, "ANSWER:"))
        return BankFormat::Aiken;
    // A single '{' anywhere in the content is enough for GIFT.
    if (content.find('{') != std::string_view::npos || HasLineStarting(content, "::") ||
        HasLineStarting(content, "$CATEGORY:"))
        return BankFormat::Gift;
    return std::nullopt;
}

BankReading ReadBank(std::string_view content, BankFormat format) {
    switch (format) {
    case BankFormat::MoodleXml: return ReadMoodleXml(content);
    case BankFormat::Gift: return ReadGift(content);
    case BankFormat::Aiken: return ReadAiken(content);
    }
    // An empty reading for a value outside the enum.
    return {};
}

} // namespace tevrix
