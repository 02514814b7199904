// SPDX-License-Identifier: GPL-3.0-or-later
// tvf results FILE.tvpr [--csv [--excel] | --json]: prints every run of a
// protected result file, one CSV row per run (a header row first), or the
// whole file as JSON.
#include "Commands.h"
#include "platform/Files.h"
#include "results/ProtectedResultReader.h"
#include "text/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tevrix::tool {
namespace {

using Json = nlohmann::ordered_json;

// How the CSV is written. The plain form is RFC 4180 with a decimal point;
// the spreadsheet form is what Excel and LibreOffice Calc with Russian
// settings open by a double click: the byte-order mark tells them UTF-8,
// ';' is their list separator and ',' their decimal sign. There dates in
// "dd.mm.yyyy hh:nn:ss" become dates, and a text that would start a formula
// (a pupil may type any name) gets an apostrophe in front, so it stays text.
struct CsvStyle {
    char Separator;
    char DecimalSign;
    const char* LineEnd;
    bool ForSpreadsheet;
};
constexpr CsvStyle kPlainCsv{',', '.', "\n", false};
constexpr CsvStyle kSpreadsheetCsv{';', ',', "\r\n", true};

struct ResultsOptions {
    std::string Input;
    bool AsJson = false;
    bool AsCsv = false;
    CsvStyle Csv = kPlainCsv;
};

ResultsOptions ParseResultsOptions(const Arguments& args) {
    ResultsOptions options;
    for (const std::string& arg : args) {
        if (arg == "--json")
            options.AsJson = true;
        else if (arg == "--csv")
            options.AsCsv = true;
        else if (arg == "--excel")
            options.Csv = kSpreadsheetCsv;
        else if (options.Input.empty() && !arg.empty() && arg[0] != '-')
            options.Input = arg;
        else
            throw UsageError{"unexpected argument \"" + arg + "\""};
    }
    if (options.Input.empty())
        throw UsageError{"no result file given"};
    if (options.AsJson && (options.AsCsv || options.Csv.ForSpreadsheet))
        throw UsageError{"--json is not CSV: it takes neither --csv nor --excel"};
    return options;
}

struct ProtectedResults {
    ProtectedResultIdentity Identity;
    std::vector<TResultTest> Runs;
};

ProtectedResults ReadResults(const std::string& path) {
    try {
        FileInputStream file(path);
        ProtectedResultReader reader(file);
        if (!reader.ReadSignature())
            throw ToolError{path + " is not a protected result file (no signature)"};
        ProtectedResults results;
        results.Identity = reader.ReadIdentity();
        results.Runs = reader.ReadRecords();
        return results;
    } catch (const IoError& error) {
        throw ToolError{"cannot read " + std::string(error.what())};
    } catch (const FormatError& error) {
        throw ToolError{path + " is damaged: " + error.what()};
    }
}

std::string HexCrc(uint32_t crc) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(crc));
    return buffer;
}

// The fields of a run in record order. `readable` gives the CSV form: dates as
// "dd.mm.yyyy hh:nn:ss", the checksum in hexadecimal, masks as their texts;
// otherwise dates stay OLE numbers and masks arrays, as the file holds them.
Json RunFields(const TResultTest& run, bool readable) {
    const auto date = [&](double value) {
        return readable ? Json(FormatDateTime("dd.mm.yyyy hh:nn:ss", value)) : Json(value);
    };
    Json fields;
    fields["UserName"] = run.UserName;
    fields["UserGroup"] = run.UserGroup;
    fields["ComputerName"] = run.ComputerName;
    fields["ComputerUserName"] = run.ComputerUserName;
    fields["Reserved1"] = run.Reserved1;
    fields["TimeBegin"] = date(run.TimeBegin);
    fields["TimeEnd"] = date(run.TimeEnd);
    fields["Duration"] = run.Duration;
    fields["ResultDate"] = date(run.ResultDate);
    fields["TestTitle"] = run.TestTitle;
    fields["TestFileName"] = run.TestFileName;
    fields["TestFileCRC"] = readable ? Json(HexCrc(run.TestFileCRC)) : Json(run.TestFileCRC);
    fields["TestUId"] = run.TestUId;
    fields["ResultMask"] = readable ? Json(run.ResultMaskText()) : Json(run.ResultMask);
    fields["TimeMask"] = readable ? Json(run.TimeMaskText()) : Json(run.TimeMask);
    fields["AnswerMask"] = readable ? Json(run.AnswerMaskText()) : Json(run.AnswerMask);
    fields["PenaltyMask"] = readable ? Json(run.PenaltyMaskText()) : Json(run.PenaltyMask);
    fields["EndReason"] = static_cast<int>(run.EndReason);
    fields["Mark"] = run.Mark;
    fields["MarkName"] = run.MarkName;
    fields["MarkCount"] = run.MarkCount;
    fields["TaskCount"] = run.TaskCount;
    fields["DoneCount"] = run.DoneCount;
    fields["RightCount"] = run.RightCount;
    fields["WrongCount"] = run.WrongCount;
    fields["NoAnswerCount"] = run.NoAnswerCount;
    fields["PromptCount"] = run.PromptCount;
    fields["MaxScore"] = run.MaxScore;
    fields["Score"] = run.Score;
    fields["Reserved2"] = run.Reserved2;
    return fields;
}

// One CSV field: quoted when it holds the separator, a quote or a line
// break, with quotes doubled.
std::string CsvField(const std::string& text, const CsvStyle& style) {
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

// A value of RunFields as the text of its field.
std::string CsvValue(const Json& value, const CsvStyle& style) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (style.ForSpreadsheet && !text.empty() &&
            std::string_view("=+-@").find(text[0]) != std::string_view::npos)
            text.insert(0, "'");
        return text;
    }
    std::string number = value.dump();
    if (value.is_number_float())
        std::replace(number.begin(), number.end(), '.', style.DecimalSign);
    return number;
}

void PrintCsvRow(const std::vector<std::string>& fields, const CsvStyle& style) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            row += style.Separator;
        row += CsvField(fields[i], style);
    }
    std::fwrite(row.data(), 1, row.size(), stdout);
    std::fputs(style.LineEnd, stdout);
}

void PrintCsv(const ProtectedResults& results, const CsvStyle& style) {
    if (style.ForSpreadsheet)
        std::fputs("\xEF\xBB\xBF", stdout);
    std::vector<std::string> header;
    const Json names = RunFields(TResultTest(), true);
    for (const auto& field : names.items())
        header.push_back(field.key());
    PrintCsvRow(header, style);
    for (const TResultTest& run : results.Runs) {
        const Json fields = RunFields(run, true);
        std::vector<std::string> row;
        for (const auto& field : fields.items())
            row.push_back(CsvValue(field.value(), style));
        PrintCsvRow(row, style);
    }
}

void PrintJson(const ProtectedResults& results) {
    Json json;
    json["UId"] = results.Identity.UId;
    json["ResultKey"] = results.Identity.ResultKey;
    json["Runs"] = Json::array();
    for (const TResultTest& run : results.Runs)
        json["Runs"].push_back(RunFields(run, false));
    std::printf("%s\n", json.dump(2).c_str());
}

} // namespace

int ResultsCommand(const Arguments& args) {
    const ResultsOptions options = ParseResultsOptions(args);
    const ProtectedResults results = ReadResults(options.Input);
    if (options.AsJson)
        PrintJson(results);
    else
        PrintCsv(results, options.Csv);
    return 0;
}

} // namespace tevrix::tool
