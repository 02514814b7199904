// SPDX-License-Identifier: GPL-3.0-or-later
// What tvf says about itself, and that its manual page and completion say
// the same.
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/ToolRunner.h"

#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>

namespace tevrix {
namespace {

// One run of tvf and what it must answer: the arguments are pasted after the tool's path into a
// shell command, and Status is compared exactly with the exit status.
struct CommandLineCase {
    std::string Name;
    std::string Arguments;
    int Status;
    std::string Stdout; // a line the standard output holds ("" for none at all)
    std::string Stderr; // a text the standard error holds ("" for none at all)
};

class TvfCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// Looks for line as a whole line. The "\n" put before text lets the first line match like the
// others, and the "\n" asked for after it means a line matches only when a newline ends it: for
// text "a\nbc\n", "bc" matches but "b" does not.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_P(TvfCommandLineTest, AnswersWithTheRightTextAndStatus) {
    const CommandLineCase& c = GetParam();
    // The tool runs twice, once for each stream; here its standard error is thrown away, so
    // out.Out holds standard output alone.
    const ShellRun out = Shell(Tool() + " " + c.Arguments + " 2>/dev/null");
    // The order of redirections matters: standard error is first joined to the captured output,
    // then standard output goes to /dev/null, so err.Out holds standard error alone. Written the
    // other way round, both streams would be lost.
    const ShellRun err = Shell(Tool() + " " + c.Arguments + " 2>&1 >/dev/null");
    // Only the first run's status is checked; the second run repeats the same arguments just to
    // read the other stream.
    EXPECT_EQ(out.Status, c.Status);
    if (c.Stdout.empty())
        EXPECT_EQ(out.Out, "");
    else
        EXPECT_TRUE(HasLine(out.Out, c.Stdout)) << out.Out;
    // Standard error is matched as a substring, so a case may give only the start of a message, as
    // "cannot read" does.
    if (c.Stderr.empty())
        EXPECT_EQ(err.Out, "");
    else
        EXPECT_NE(err.Out.find(c.Stderr), std::string::npos) << err.Out;
}

// Expected statuses are 0 for help and version, 2 when the command line is wrong, and 1 when the
// line is right but the file cannot be used. "value like an option" expects 1, which shows
// "-secret" was taken as the password rather than refused with 2 as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TvfCommandLineTest,
    ::testing::Values(
        CommandLineCase{"help", "--help", 0, "usage: tvf COMMAND [ARGUMENTS]", ""},
        CommandLineCase{"short help", "-h", 0, "usage: tvf COMMAND [ARGUMENTS]", ""},
        CommandLineCase{"version", "--version", 0, "tvf " TEVRIX_VERSION, ""},
        CommandLineCase{"command help", "dump --help", 0,
                        "usage: tvf dump TEST.tvf [--password P] [--extract DIR] [--plain]", ""},
        CommandLineCase{"help wins over a missing file", "simulate -h", 0,
                        "  --station DIR   the station's folder: its configuration, its result "
                        "files",
                        ""},
        CommandLineCase{"nothing", "", 2, "",
                        "tvf: no command given (commands: pack, dump, results, simulate, "
                        "import, export)"},
        CommandLineCase{"unknown command", "unpack x.tvf", 2, "",
                        "tvf: unknown command \"unpack\" (commands: pack, dump, results, "
                        "simulate, import, export)"},
        CommandLineCase{"unknown tool option", "--verbose", 2, "",
                        "tvf: unknown option \"--verbose\" (options: --help, --version)"},
        CommandLineCase{"unknown command option", "dump x.tvf --json", 2, "",
                        "tvf dump: unknown option \"--json\" (options: --password P, --extract "
                        "DIR, --plain, --help)"},
        // An option's value may start with a dash.
        CommandLineCase{"value like an option", "dump /nonexistent/x.tvf --password -secret", 1, "",
                        "tvf dump: no such file: /nonexistent/x.tvf"},
        CommandLineCase{"missing argument", "results", 2, "",
                        "usage: tvf results FILE.tvpr [--csv [--excel] | --json | --xlsx "
                        "FILE.xlsx] (see `tvf results --help`)"},
        CommandLineCase{"missing output", "pack x.json", 2, "",
                        "tvf pack: no output file given (-o)"},
        CommandLineCase{"json and spreadsheet", "results a.tvpr --json --excel", 2, "",
                        "tvf results: --json is not CSV: it takes neither --csv nor --excel"},
        CommandLineCase{"second input", "results a.tvpr b.tvpr", 2, "",
                        "tvf results: unexpected argument \"b.tvpr\""},
        CommandLineCase{"unreadable file", "results /nonexistent/x.tvpr", 1, "",
                        "tvf results: cannot read"}),
    testing::CaseName);

// The commands `tvf --help` lists, and the options of one as its help lists them.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    // Collects the first capture group of each match, in the order the matches appear; every
    // pattern handed in here has exactly one group.
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> Commands() {
    const std::string help = Shell(Tool() + " --help").Out;
    // The list is cut from "commands:\n" onward, and that heading's own newline serves as the one
    // the first entry's pattern needs. If the heading is missing, find gives npos and substr
    // throws.
    const std::string list = help.substr(help.find("commands:\n"));
    // Only words indented by exactly two spaces and followed by a space count, so description
    // lines indented deeper are skipped.
    return Matches(list, std::regex(R"(\n  ([a-z]+) )"));
}

std::vector<std::string> OptionsOf(const std::string& command) {
    // An option is a word that starts with a dash, on a line indented two spaces, and is ended by
    // a space or a newline: "  --station DIR   the station's folder..." gives "--station". The
    // order is the help's, and the completion must repeat it.
    return Matches(Shell(Tool() + " " + command + " --help").Out,
                   std::regex(R"(\n  (-[-a-z]+)[ \n])"));
}

std::string SourceFile(const std::string& path) {
    // The pages and the completion script are read from the source tree at TEVRIX_SOURCE_DIR, not
    // from the build.
    return testing::ReadWholeFile(std::string(TEVRIX_SOURCE_DIR) + "/" + path);
}

TEST(TvfDocumentationTest, TheManualPageAndTheCompletionKnowEveryCommandAndOption) {
    const std::string manual = SourceFile("docs/man/tvf.1.scd");
    const std::string completion = SourceFile("data/tvf.bash-completion");
    const std::vector<std::string> commands = Commands();
    // Stops here if the list differs, since every check below goes command by command.
    ASSERT_EQ(commands, (std::vector<std::string>{"pack", "dump", "results", "simulate", "import",
                                                  "export"}));
    for (const std::string& command : commands) {
        // Each command must appear in the manual between asterisks, as in "*tvf dump*".
        EXPECT_NE(manual.find("*tvf " + command + "*"), std::string::npos) << command;
        const std::vector<std::string> options = OptionsOf(command);
        EXPECT_GE(options.size(), 2u) << command; // its own and --help
        std::smatch line;
        // The completion must hold a line such as "    dump) options='...'". The test stops if it
        // does not, since line[1] is read next.
        ASSERT_TRUE(std::regex_search(completion, line,
                                      std::regex("\n +" + command + "\\) options='([^']*)'")))
            << command;
        // The completion's options are split on white space and must equal the help's list in
        // number and in order.
        std::istringstream completed(line[1].str());
        std::vector<std::string> completedOptions{std::istream_iterator<std::string>(completed),
                                                  {}};
        EXPECT_EQ(completedOptions, options) << command;
        for (const std::string& option : options) {
            // --help is exempt from the manual check; every other option must appear there between
            // asterisks.
            if (option != "--help")
                EXPECT_NE(manual.find("*" + option + "*"), std::string::npos) << option;
        }
    }
}

// The exit statuses as a page gives them: "| 2 | the command line is wrong... |".
std::vector<std::pair<int, std::string>> StatusTable(const std::string& page) {
    std::vector<std::pair<int, std::string>> rows;
    // One row per line that starts "| digit |". The greedy group runs to the last " |" on the
    // line, so "| 2 | the command line is wrong... |" gives 2 and "the command line is wrong...".
    const std::regex row(R"(\n\| ([0-9]) \| ([^\n]*) \|)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row);
         it != std::sregex_iterator(); ++it)
        rows.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return rows;
}

TEST(TvfDocumentationTest, EveryPageGivesTheSameExitStatusesAsTheTool) {
    const std::string manual = SourceFile("docs/man/tvf.1.scd");
    // Everything from the EXIT STATUS heading to the end of the page is searched, so a bold digit
    // alone on a line after that section would also be counted.
    const std::string statuses = manual.substr(manual.find("# EXIT STATUS"));
    // Digits written alone on a line between asterisks must be exactly 0, 1 and 2, in that order.
    EXPECT_EQ(Matches(statuses, std::regex(R"(\n\*([0-9])\*\n)")),
              (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_NE(statuses.find("*2*\n\tThe command line was wrong"), std::string::npos) << statuses;
    // The tool's own help must name status 2 in these words too.
    EXPECT_NE(Shell(Tool() + " --help").Out.find("2 wrong command line"), std::string::npos);
    for (const char* path : {"docs/tvf-json.md", "docs/tvf-results.md", "docs/simulate.md"}) {
        const std::string page = SourceFile(path);
        const auto table = StatusTable(page);
        // Each page's table needs exactly three rows, numbered 0, 1 and 2 in order; ASSERT stops
        // before table[2] is read from a shorter table.
        ASSERT_EQ(table.size(), 3u) << path;
        for (int status = 0; status < 3; ++status)
            EXPECT_EQ(table[status].first, status) << path;
        // rfind from position 0 is a prefix test: the text of row 2 must begin with these words.
        EXPECT_EQ(table[2].second.rfind("the command line is wrong", 0), 0u) << path;
        // Statuses are given in the table alone, so no sentence contradicts it.
        EXPECT_FALSE(std::regex_search(page, std::regex("status [0-9]"))) << path;
    }
}

} // namespace
} // namespace tevrix
