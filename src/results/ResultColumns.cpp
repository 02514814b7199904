// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultColumns.h"

#include "text/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace tevrix {
namespace {

// Only the text is set; Kind keeps ResultCell's default.
ResultCell Text(std::string text) {
    ResultCell cell;
    cell.Text = std::move(text);
    return cell;
}

ResultCell Number(ResultCell::Type type, double value) {
    ResultCell cell;
    cell.Kind = type;
    cell.Number = value;
    return cell;
}

// The integer is kept as a double, which holds it exactly up to 2^53.
ResultCell Integer(int64_t value) {
    return Number(ResultCell::Type::Integer, double(value));
}
ResultCell Date(double value) {
    return Number(ResultCell::Type::Date, value);
}

ResultCell IntegerMask(std::string text, const std::vector<int32_t>& entries) {
    ResultCell cell = Text(std::move(text));
    cell.Kind = ResultCell::Type::Mask;
    cell.Integers = entries;
    return cell;
}

ResultCell TextMask(std::string text, const std::vector<std::string>& entries) {
    ResultCell cell = Text(std::move(text));
    cell.Kind = ResultCell::Type::Mask;
    cell.Texts = entries;
    return cell;
}

// Example: 0x1A2B becomes "00001A2B": always eight upper-case hex digits.
std::string HexCrc(uint32_t crc) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(crc));
    return buffer;
}

// The shortest text that reads back as the same double, with ".0" after a
// whole number, as JSON writers print a float.
std::string RealText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Example: 3.0 prints as "3" and becomes "3.0"; "2.5" and "1e+300" are kept; "nan" and "inf"
    // contain 'n' and get no suffix.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string CellText(const ResultCell& cell, const CsvStyle& style) {
    switch (cell.Kind) {
    // The stored double is cast back to int64_t, dropping any fraction.
    case ResultCell::Type::Integer: return std::to_string(int64_t(cell.Number));
    case ResultCell::Type::Real: {
        std::string text = RealText(cell.Number);
        // Example: with DecimalSign ',' the value 2.5 becomes "2,5"; if ',' is also the separator,
        // CsvField then quotes the field.
        std::replace(text.begin(), text.end(), '.', style.DecimalSign);
        return text;
    }
    case ResultCell::Type::Date: return FormatDateTime("dd.mm.yyyy hh:nn:ss", cell.Number);
    default:
        // A leading =, +, - or @ would make a spreadsheet read the cell as a formula; the
        // apostrophe keeps it as text, e.g. "-3" becomes "'-3". Mask cells also take this branch.
        if (style.ForSpreadsheet && !cell.Text.empty() &&
            std::string_view("=+-@").find(cell.Text[0]) != std::string_view::npos)
            return "'" + cell.Text;
        return cell.Text;
    }
}

std::string CsvField(const std::string& text, const CsvStyle& style) {
    // Quotes are added only when the field holds a double quote, CR, LF or the separator. Example:
    // a"b becomes "a""b".
    if (text.find_first_of(std::string("\"\r\n") + style.Separator) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields, const CsvStyle& style) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The separator goes between fields only; LineEnd follows the last.
        if (i)
            row += style.Separator;
        row += CsvField(fields[i], style);
    }
    return row + style.LineEnd;
}

} // namespace

const std::vector<std::string>& ResultColumnNames() {
    // The order must match the cells built by ResultCells, one name per cell; changing one list
    // means changing the other.
    static const std::vector<std::string> names = {
        "UserName",    "UserGroup",     "ComputerName", "ComputerUserName",
        "Reserved1",   "TimeBegin",     "TimeEnd",      "Duration",
        "ResultDate",  "TestTitle",     "TestFileName", "TestFileCRC",
        "TestUId",     "ResultMask",    "TimeMask",     "AnswerMask",
        "PenaltyMask", "EndReason",     "Mark",         "MarkName",
        "MarkCount",   "TaskCount",     "DoneCount",    "RightCount",
        "WrongCount",  "NoAnswerCount", "PromptCount",  "MaxScore",
        "Score",       "Reserved2"};
    return names;
}

std::vector<ResultCell> ResultCells(const TResultTest& run) {
    // Thirty cells, in the order of ResultColumnNames.
    return {Text(run.UserName),
            Text(run.UserGroup),
            Text(run.ComputerName),
            Text(run.ComputerUserName),
            Text(run.Reserved1),
            Date(run.TimeBegin),
            Date(run.TimeEnd),
            Integer(run.Duration),
            Date(run.ResultDate),
            Text(run.TestTitle),
            Text(run.TestFileName),
            Text(HexCrc(run.TestFileCRC)),
            Text(run.TestUId),
            IntegerMask(run.ResultMaskText(), run.ResultMask),
            IntegerMask(run.TimeMaskText(), run.TimeMask),
            TextMask(run.AnswerMaskText(), run.AnswerMask),
            IntegerMask(run.PenaltyMaskText(), run.PenaltyMask),
            Integer(static_cast<int>(run.EndReason)),
            Integer(run.Mark),
            Text(run.MarkName),
            Integer(run.MarkCount),
            Integer(run.TaskCount),
            Integer(run.DoneCount),
            Integer(run.RightCount),
            Integer(run.WrongCount),
            Integer(run.NoAnswerCount),
            Integer(run.PromptCount),
            Integer(run.MaxScore),
            Number(ResultCell::Type::Real, run.Score),
            Text(run.Reserved2)};
}

std::string ResultsCsv(const std::vector<TResultTest>& runs, const CsvStyle& style) {
    // A UTF-8 byte order mark so a spreadsheet detects the encoding; the plain output starts
    // directly with the header row.
    std::string csv = style.ForSpreadsheet ? "\xEF\xBB\xBF" : "";
    csv += CsvRow(ResultColumnNames(), style);
    for (const TResultTest& run : runs) {
        std::vector<std::string> row;
        // Each run is turned into cells first, then into texts in the chosen style, so formatting
        // rules live only in CellText.
        for (const ResultCell& cell : ResultCells(run))
            row.push_back(CellText(cell, style));
        csv += CsvRow(row, style);
    }
    return csv;
}

} // namespace tevrix
