// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultColumns.h"

#include "text/DateTime.h"

#include <charconv>
#include <cstdio>

namespace tevrix {
namespace {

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
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string CellText(const ResultCell& cell) {
    switch (cell.Kind) {
    case ResultCell::Type::Integer: return std::to_string(int64_t(cell.Number));
    case ResultCell::Type::Real: return RealText(cell.Number);
    case ResultCell::Type::Date: return FormatDateTime("dd.mm.yyyy hh:nn:ss", cell.Number);
    default: return cell.Text;
    }
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

template <typename Texts> std::string CsvRow(const Texts& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i ? "," : "") + CsvField(fields[i]);
    return row + "\n";
}

} // namespace

const std::vector<std::string>& ResultColumnNames() {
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

std::string ResultsCsv(const std::vector<TResultTest>& runs) {
    std::string csv = CsvRow(ResultColumnNames());
    for (const TResultTest& run : runs) {
        std::vector<std::string> row;
        for (const ResultCell& cell : ResultCells(run))
            row.push_back(CellText(cell));
        csv += CsvRow(row);
    }
    return csv;
}

} // namespace tevrix
