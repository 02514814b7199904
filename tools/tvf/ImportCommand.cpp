// SPDX-License-Identifier: GPL-3.0-or-later
// tvf import BANK -o TEST.tvf [--format F] [--title T] [--password P]
// [--settings FILE] [--report]: a question bank (Moodle XML, GIFT, Aiken)
// as a test file, with a report of what became of every question.
#include "Commands.h"
#include "TestJson.h"
#include "bank/BankFormat.h"
#include "bank/BankImport.h"
#include "bank/MoodleXmlReader.h"
#include "platform/Files.h"
#include "text/Cp1251.h"
#include "text/Guid.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tevrix::tool {
namespace {

// A bank larger than this is no bank a teacher wrote.
constexpr uintmax_t kMaxBankSize = 512u << 20;

// Format and Title stay unset unless given. An empty Settings means no settings file. Report asks
// for every question, not just the troubled ones.
struct ImportOptions {
    std::string Input;
    std::string Output;
    std::optional<BankFormat> Format;
    std::optional<std::string> Title;
    std::optional<std::string> Password;
    std::string Settings;
    bool Report = false;
};

ImportOptions ParseImportOptions(const Arguments& args) {
    ImportOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) {
            options.Output = args[++i];
        } else if (args[i] == "--format" && hasValue) {
            // An unknown format name gives no value and is refused with the list of accepted
            // names. A repeated option keeps the last value.
            options.Format = BankFormatNamed(args[++i]);
            if (!options.Format)
                throw UsageError{"unknown format \"" + args[i] +
                                 "\" (formats: moodle-xml, gift, aiken)"};
        } else if (args[i] == "--title" && hasValue) {
            options.Title = args[++i];
        } else if (args[i] == "--password" && hasValue) {
            options.Password = args[++i];
        } else if (args[i] == "--settings" && hasValue) {
            options.Settings = args[++i];
        } else if (args[i] == "--report") {
            options.Report = true;
        } else if (options.Input.empty() && !args[i].empty() && args[i][0] != '-') {
            options.Input = args[i];
        } else {
            throw UsageError{"unexpected argument \"" + args[i] + "\""};
        }
    }
    if (options.Input.empty() || options.Output.empty())
        throw UsageError{options.Input.empty() ? "no question bank given"
                                               : "no output file given (-o)"};
    return options;
}

std::string ReadBankFile(const std::string& path) {
    std::error_code error;
    // The size check runs only when the size could be read. If it could not, ReadFileBytes meets
    // the same problem and reports it. The limit, 512u << 20, is 536870912 bytes.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxBankSize)
        throw ToolError{path + ": too large for a question bank"};
    try {
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        // The bytes are copied into the string one for one. Decoding happens later in
        // BankTextAsUtf8.
        return std::string(bytes.begin(), bytes.end());
    } catch (const IoError& failure) {
        throw ToolError{failure.what()};
    }
}

// The test-wide options of the JSON form, from the --settings file. Tasks,
// themes and files come from the bank.
void ApplySettings(const std::string& path, TTest& test) {
    std::ifstream file(path, std::ios::binary);
    // JSON parse errors, and errors from TestFromJson, are prefixed with the settings file's path
    // so the teacher knows which file is at fault.
    if (!file)
        throw ToolError{"cannot open " + path};
    Json json;
    try {
        json = Json::parse(file);
    } catch (const nlohmann::json::parse_error& failure) {
        throw ToolError{path + ": " + failure.what()};
    }
    // Tasks, themes and files must come from the bank. A settings object that names any of them is
    // refused, not silently ignored.
    for (const char* key : {"Tasks", "Themes", "Files"})
        if (json.is_object() && json.contains(key))
            throw ToolError{path + ": \"" + key + "\" comes from the bank, not from the settings"};
    // The task and file lists TestFromJson fills here are thrown away; only the test-wide fields
    // it writes into test are kept. The settings file's folder is passed as the base folder.
    TTaskList noTasks;
    std::vector<EmbeddedFile> noFiles;
    try {
        TestFromJson(json, std::filesystem::path(path).parent_path(), test, noTasks, noFiles);
    } catch (const ToolError& failure) {
        throw ToolError{path + ": " + failure.what()};
    }
}

std::string PlainField(const std::string& text, const char* what) {
    // The text is returned unchanged when every character fits Windows-1251. Otherwise the error
    // names the field the text was meant for.
    if (!FitsCp1251(text))
        throw ToolError{std::string(what) + " holds a character that Windows-1251 cannot store"};
    return text;
}

void PrintReport(const BankImport& imported, bool everything) {
    size_t refused = 0;
    size_t lossy = 0;
    size_t questions = 0;
    // Counts every report entry. A refused question adds to refused; an imported question with
    // notes adds to lossy. Only those two kinds are printed, unless everything is set. For
    // example, 5 questions with one refused and one noted print 2 lines and then the summary.
    for (const ImportEntry& entry : imported.Report) {
        ++questions;
        refused += entry.Imported ? 0 : 1;
        lossy += entry.Imported && !entry.Notes.empty() ? 1 : 0;
        if (everything || !entry.Imported || !entry.Notes.empty())
            std::printf("%s\n", ReportLine(entry).c_str());
    }
    // The task count comes from imported.Tasks, not from the entries, so it can differ from
    // questions minus refused.
    std::printf("%zu questions: %zu tasks, %zu with something lost, %zu not imported\n", questions,
                imported.Tasks.size(), lossy, refused);
}

} // namespace

int ImportCommand(const Arguments& args) {
    const ImportOptions options = ParseImportOptions(args);
    const std::string content = ReadBankFile(options.Input);
    // An explicit --format wins. Otherwise the format is detected from the content, and an
    // undetectable bank is refused with a hint to pass --format.
    const std::optional<BankFormat> format =
        options.Format ? options.Format : DetectBankFormat(content);
    if (!format)
        throw ToolError{options.Input +
                        ": not a question bank this tool reads (give --format moodle-xml, gift "
                        "or aiken when it is one)"};
    bool recoded = false;
    // recoded reports that the bank was not UTF-8 and was decoded as Windows-1251. The teacher is
    // told, since characters may read differently.
    const std::string text = BankTextAsUtf8(content, *format, recoded);
    if (recoded)
        std::printf("%s is not UTF-8: read as Windows-1251\n", options.Input.c_str());
    BankReading reading;
    try {
        reading = ReadBank(text, *format);
    } catch (const BankFormatError& failure) {
        throw ToolError{options.Input + ": " + failure.what()};
    }
    // A bank with problems but no questions still goes on to ImportQuestions, so the problems are
    // reported. Only a bank with neither is refused here.
    if (reading.Questions.empty() && reading.Problems.empty())
        throw ToolError{options.Input + ": no questions in it (read as " + BankFormatName(*format) +
                        ")"};
    const BankImport imported = ImportQuestions(reading);
    if (imported.Tasks.empty()) {
        // The full report is printed before failing, so every refusal is visible even though
        // nothing is written.
        PrintReport(imported, true);
        throw ToolError{options.Input + ": not one question could be imported; " + options.Output +
                        " is not written"};
    }

    TTest test;
    // The title defaults to the bank's file name without its folder and extension;
    // "banks/physics.xml" gives "physics". Each import gets a fresh GUID.
    test.Title = std::filesystem::path(options.Input).stem().string();
    test.UId = NewGuidText();
    // Settings are applied before --title and --password. The command line therefore overrides a
    // title or password from the settings file.
    if (!options.Settings.empty())
        ApplySettings(options.Settings, test);
    if (options.Title)
        test.Title = PlainField(*options.Title, "the title");
    if (options.Password)
        test.OpenPassword = PlainField(*options.Password, "the password");
    // A title from the file name or the settings file was never checked against Windows-1251. The
    // round trip leaves only what that encoding stores.
    test.Title = Cp1251ToUtf8(Utf8ToCp1251(test.Title));
    for (const ImportedTheme& theme : imported.Themes) {
        // Each category of the bank becomes a theme under the bank's key. A name that does not fit
        // Windows-1251 is still used, with a warning.
        test.SetTheme(theme.Key, theme.Name, "", 0, false);
        if (!FitsCp1251(theme.Name))
            std::printf("category \"%s\": the theme's name keeps \"?\" for characters "
                        "Windows-1251 cannot store\n",
                        theme.Name.c_str());
    }

    // The whole test file is built in memory before anything touches the output path.
    const std::vector<uint8_t> bytes = WriteTestFileBytes(test, imported.Tasks, imported.Files);
    try {
        WriteFileAtomically(
            options.Output,
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            test.OpenPassword.empty() ? FileAccess::LikeFolder : FileAccess::OwnerOnly);
    } catch (const IoError& failure) {
        throw ToolError{failure.what()};
    }
    // The report is printed only after the file was written. --report decides whether
    // imported-whole questions are listed too.
    PrintReport(imported, options.Report);
    return 0;
}

} // namespace tevrix::tool
