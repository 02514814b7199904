// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>

namespace tevrix::tool {
namespace {

// The --help entry every command's help lists last. It is not part of any command's Options table;
// CommandHelp and KnownOptions append it. Its null Value marks it as taking no argument.
const CommandOption kHelpOption{"--help", nullptr, "show this help and exit"};

// Gives the option as the help shows it: the name, then a space and the value placeholder when the
// option takes one. For example, {"-o", "TEST.tvf"} gives "-o TEST.tvf", and {"--plain", nullptr}
// gives just "--plain".
std::string OptionWithValue(const CommandOption& option) {
    return option.Value ? std::string(option.Name) + " " + option.Value : option.Name;
}

// An argument counts as an option when it has at least two characters and starts with '-'. An
// empty argument and a lone "-" are therefore not options.
bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

} // namespace

// The table is a function-local static, so it is built once on the first call. It lives until the
// program ends, which keeps the pointers FindCommand returns valid. Its order is the order
// ToolHelp lists the commands in.
const std::vector<CommandInfo>& ToolCommands() {
    static const std::vector<CommandInfo> commands = {
        {"pack",
         PackCommand,
         "tvf pack TEST.json -o TEST.tvf",
         "build a test file from its JSON form",
         "Reads the JSON form of a test (docs/tvf-json.md) with the files it names\n"
         "and writes the scrambled, compressed test file the station opens.",
         {{"-o", "TEST.tvf", "the test file to write (replaced when it exists)"}}},
        {"dump",
         DumpCommand,
         "tvf dump TEST.tvf [--password P] [--extract DIR] [--plain]",
         "print a test file as JSON",
         "Prints the JSON form of a test file on standard output; `tvf pack`\n"
         "builds the same test from it again.",
         {{"--password", "P", "the test's password, when it has one"},
          {"--extract", "DIR", "write the embedded files into DIR and name them in the JSON"},
          {"--plain", nullptr, "rich texts as plain text instead of RTF"}}},
        {"results",
         ResultsCommand,
         "tvf results FILE.tvpr [--csv [--excel] | --json | --xlsx FILE.xlsx]",
         "print the runs of a protected result file",
         "Prints every run of a protected result file, oldest first: one CSV row\n"
         "per run after a header row (docs/tvf-results.md). The file is only read.",
         {{"--csv", nullptr, "CSV, one row per run (the default)"},
          {"--excel", nullptr, "CSV that spreadsheets with Russian settings open as it is"},
          {"--json", nullptr, "the whole file as JSON instead of CSV"},
          {"--xlsx", "FILE.xlsx", "write the runs as a spreadsheet to FILE.xlsx instead"}}},
        {"simulate",
         SimulateCommand,
         "tvf simulate (TEST.tvf | --from-server) --script RUN.json --station DIR",
         "take a whole run headless with a scripted pupil",
         "Takes one run of the test through the station's own engine with the\n"
         "pupil's actions read from RUN.json, and writes the result log and the\n"
         "protected result file into DIR as the station would (docs/simulate.md).\n"
         "Prints the run's transcript.",
         {{"--from-server", nullptr,
           "fetch the test from the station's server (GETLIST, GETTEST) instead"},
          {"--script", "RUN.json", "the scripted pupil"},
          {"--station", "DIR", "the station's folder: its configuration, its result files"}}},
        {"import",
         ImportCommand,
         "tvf import BANK -o TEST.tvf [--format F] [--title T] [--password P] [--settings FILE] "
         "[--report]",
         "make a test of a question bank (Moodle XML, GIFT, Aiken)",
         "Reads a question bank and writes a test file of it: each question becomes\n"
         "the task that judges it the way the bank does, each category a theme\n"
         "(docs/import.md). Prints what became of every question that was refused\n"
         "or lost something, then a summary; nothing is written when no question\n"
         "could be imported.",
         {{"-o", "TEST.tvf", "the test file to write (replaced when it exists)"},
          {"--format", "F", "moodle-xml, gift or aiken; found from the content when not given"},
          {"--title", "T", "the test's title (default: the bank's file name)"},
          {"--password", "P", "the password that opens the test"},
          {"--settings", "FILE", "test-wide options in the JSON form of `tvf pack`"},
          {"--report", nullptr, "list every question, also those imported whole"}}},
        {"export",
         ExportCommand,
         "tvf export TEST.tvf -o BANK.xml [--password P]",
         "write the tasks of a test as a Moodle XML question bank",
         "Writes every task a Moodle question type can hold as Moodle XML, one\n"
         "category per theme, pictures embedded (docs/import.md); names every\n"
         "task it cannot write.",
         {{"-o", "BANK.xml", "the bank to write (replaced when it exists)"},
          {"--password", "P", "the test's password, when it has one"}}},
    };
    return commands;
}

// Runs a linear, exact and case-sensitive match on the command name. An unknown name gives
// nullptr. A match gives a pointer into the static table from ToolCommands.
const CommandInfo* FindCommand(const std::string& name) {
    const auto& commands = ToolCommands();
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&](const CommandInfo& command) { return name == command.Name; });
    return found == commands.end() ? nullptr : &*found;
}

std::string ToolHelp() {
    std::string text = "usage: tvf COMMAND [ARGUMENTS]\n"
                       "       tvf COMMAND --help\n"
                       "       tvf --help | --version\n\n"
                       "The teacher's tool for TevrixStudent test and result files.\n\n"
                       "commands:\n";
    // Each name is padded to 10 columns so the summaries line up. resize would also cut a longer
    // name, but the longest shown, "simulate", has 8 characters.
    for (const CommandInfo& command : ToolCommands()) {
        std::string name = command.Name;
        name.resize(10, ' ');
        text += "  " + name + command.Summary + "\n";
    }
    text += "\nexit status: 0 done, 1 the command failed, 2 wrong command line.\n"
            "See tvf(1) and `tvf COMMAND --help`.\n";
    return text;
}

// Builds one command's help: the synopsis, the details, then one aligned line per option.
std::string CommandHelp(const CommandInfo& command) {
    std::string text =
        "usage: " + std::string(command.Synopsis) + "\n\n" + command.Details + "\n\noptions:\n";
    // Works on a copy, so appending --help never touches the shared static table.
    std::vector<CommandOption> options = command.Options;
    options.push_back(kHelpOption);
    for (const CommandOption& option : options) {
        std::string name = OptionWithValue(option);
        // Pads to 16 columns, but always leaves at least two spaces before the help text. "-o
        // TEST.tvf" (11 characters) becomes 16 wide. "--xlsx FILE.xlsx" (16 characters) becomes
        // 18, because 16 + 2 beats 16.
        name.resize(std::max<size_t>(name.size() + 2, 16), ' ');
        text += "  " + name + option.Help + "\n";
    }
    return text;
}

// The version text is "tvf " followed by the TEVRIX_VERSION string the build supplies.
std::string ToolVersion() {
    return std::string("tvf ") + TEVRIX_VERSION;
}

// Returns the first option-looking argument that is not in the command's table, or nullopt when
// there is none. Positional arguments are passed over.
std::optional<std::string> UnknownOption(const CommandInfo& command, const Arguments& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (!IsOption(args[i]))
            continue;
        const auto known =
            std::find_if(command.Options.begin(), command.Options.end(),
                         [&](const CommandOption& option) { return args[i] == option.Name; });
        if (known == command.Options.end())
            return args[i];
        // A known option that takes a value also consumes the next argument. A value that starts
        // with '-', such as a password "-x", is then not taken for an option. When such an option
        // comes last, the extra step simply ends the loop.
        if (known->Value)
            ++i;
    }
    return std::nullopt;
}

// Lists the command's options for an error message, separated by commas, with --help always last.
// For export this gives "-o BANK.xml, --password P, --help".
std::string KnownOptions(const CommandInfo& command) {
    std::string names;
    for (const CommandOption& option : command.Options)
        names += OptionWithValue(option) + ", ";
    return names + kHelpOption.Name;
}

} // namespace tevrix::tool
