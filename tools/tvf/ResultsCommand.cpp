// SPDX-License-Identifier: GPL-3.0-or-later
// tvf results FILE.tvpr [--csv [--excel] | --json | --xlsx FILE.xlsx]: prints
// every run of a protected result file, one CSV row per run (a header row
// first), or the whole file as JSON; with --xlsx FILE it writes the runs as a
// spreadsheet instead.
#include "Commands.h"
#include "platform/Files.h"
#include "results/ProtectedResultReader.h"
#include "results/ResultColumns.h"
#include "spreadsheet/ResultsWorkbook.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace tevrix::tool {
namespace {

using Json = nlohmann::ordered_json;

// AsCsv records an explicit --csv. Csv holds the CSV style, which --excel changes. An empty Xlsx
// means no spreadsheet.
struct ResultsOptions {
    std::string Input;
    bool AsJson = false;
    bool AsCsv = false;
    CsvStyle Csv = kPlainCsv;
    std::string Xlsx;
};

ResultsOptions ParseResultsOptions(const Arguments& args) {
    ResultsOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json")
            options.AsJson = true;
        else if (arg == "--csv")
            options.AsCsv = true;
        else if (arg == "--excel")
            options.Csv = kSpreadsheetCsv;
        else if (arg == "--xlsx" && i + 1 < args.size() && !args[i + 1].empty())
            options.Xlsx = args[++i];
        else if (arg == "--xlsx")
            throw UsageError{"--xlsx needs the spreadsheet file to write"};
        else if (options.Input.empty() && !arg.empty() && arg[0] != '-')
            options.Input = arg;
        else
            throw UsageError{"unexpected argument \"" + arg + "\""};
    }
    if (options.Input.empty())
        throw UsageError{"no result file given"};
    // --excel counts as asking for CSV through the style's ForSpreadsheet flag. This lets it clash
    // with --json and --xlsx just as --csv does.
    const bool asCsv = options.AsCsv || options.Csv.ForSpreadsheet;
    if (options.AsJson && asCsv)
        throw UsageError{"--json is not CSV: it takes neither --csv nor --excel"};
    // With no format option at all, the output is CSV in the plain style. After these checks at
    // most one of xlsx, json and csv is in force.
    if (!options.Xlsx.empty() && (options.AsJson || asCsv))
        throw UsageError{"--xlsx writes a spreadsheet: it takes neither --json, --csv nor --excel"};
    return options;
}

// The file's identity, with its runs in the order the reader returns them.
struct ProtectedResults {
    ProtectedResultIdentity Identity;
    std::vector<TResultTest> Runs;
};

ProtectedResults ReadResults(const std::string& path) {
    try {
        FileInputStream file(path);
        ProtectedResultReader reader(file);
        // The reader goes through the stream in sequence: the signature, then the identity, then
        // the records. The calls must keep this order.
        if (!reader.ReadSignature())
            throw ToolError{path + " is not a protected result file (no signature)"};
        ProtectedResults results;
        results.Identity = reader.ReadIdentity();
        results.Runs = reader.ReadRecords();
        // Read failures are reported as "cannot read"; format failures mark the file as damaged.
        return results;
    } catch (const IoError& error) {
        throw ToolError{"cannot read " + std::string(error.what())};
    } catch (const FormatError& error) {
        throw ToolError{path + " is damaged: " + error.what()};
    }
}

// The fields of a run in record order, as the file holds them: dates as OLE
// numbers, masks as arrays.
Json RunFields(const TResultTest& run) {
    // ordered_json keeps insertion order, so the keys come out in the record order set here.
    // EndReason is written as its integer value.
    Json fields;
    fields["UserName"] = run.UserName;
    fields["UserGroup"] = run.UserGroup;
    fields["ComputerName"] = run.ComputerName;
    fields["ComputerUserName"] = run.ComputerUserName;
    fields["Reserved1"] = run.Reserved1;
    fields["TimeBegin"] = run.TimeBegin;
    fields["TimeEnd"] = run.TimeEnd;
    fields["Duration"] = run.Duration;
    fields["ResultDate"] = run.ResultDate;
    fields["TestTitle"] = run.TestTitle;
    fields["TestFileName"] = run.TestFileName;
    fields["TestFileCRC"] = run.TestFileCRC;
    fields["TestUId"] = run.TestUId;
    fields["ResultMask"] = run.ResultMask;
    fields["TimeMask"] = run.TimeMask;
    fields["AnswerMask"] = run.AnswerMask;
    fields["PenaltyMask"] = run.PenaltyMask;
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

void PrintCsv(const ProtectedResults& results, const CsvStyle& style) {
    // CSV text is written as raw bytes with nothing added; the header row and the line ends come
    // from ResultsCsv.
    const std::string csv = ResultsCsv(results.Runs, style);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
}

void PrintJson(const ProtectedResults& results) {
    Json json;
    json["UId"] = results.Identity.UId;
    json["ResultKey"] = results.Identity.ResultKey;
    // Runs is set to an empty array first, so a file with no runs still shows "Runs": [] and not
    // null.
    json["Runs"] = Json::array();
    for (const TResultTest& run : results.Runs)
        json["Runs"].push_back(RunFields(run));
    std::printf("%s\n", json.dump(2).c_str());
}

// The spreadsheet replaces FILE whole or not at all.
void WriteXlsx(const ProtectedResults& results, const std::string& path) {
    try {
        // A write failure names the target path along with the I/O error.
        WriteFileAtomically(path, ResultsWorkbook(results.Runs, "Results"));
    } catch (const IoError& error) {
        throw ToolError{"cannot write " + path + ": " + error.what()};
    }
}

} // namespace

// Reads the file once, then produces exactly one output. The spreadsheet is checked first, then
// JSON, and CSV is the fallback; parsing already refused any combination.
int ResultsCommand(const Arguments& args) {
    const ResultsOptions options = ParseResultsOptions(args);
    const ProtectedResults results = ReadResults(options.Input);
    if (!options.Xlsx.empty())
        WriteXlsx(results, options.Xlsx);
    else if (options.AsJson)
        PrintJson(results);
    else
        PrintCsv(results, options.Csv);
    return 0;
}

} // namespace tevrix::tool
