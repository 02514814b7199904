// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/TeacherCommandLine.h"

#include "net/LineChannel.h"
#include "platform/Paths.h"

namespace tevrix::teacher {
namespace {

// Steps through the arguments of one command.
class ArgumentReader {
public:
    // The reader keeps a reference to `args`, not a copy, so the vector must outlive it.
    // ParseTeacherCommandLine passes `rest`, which lives until the parse returns.
    explicit ArgumentReader(const std::vector<std::string>& args) : m_args(args) {}
    bool More() const { return m_next < m_args.size(); }
    // Next does no bounds check. The option loops call it only after More(), and Value checks
    // More() before calling it.
    const std::string& Next() { return m_args[m_next++]; }
    // The value after the option just read.
    const std::string& Value(const std::string& option) {
        // An option at the very end of the line, as in "serve --tests", has no value. It is a
        // usage error instead of a read past the end.
        if (!More())
            throw UsageError(option + " needs a value");
        return Next();
    }
    // The bounds are inclusive. For "--port 70000", ParseDecimal gives 70000, which is above
    // 65535. The error then reads: --port takes a whole number from 0 to 65535, not "70000".
    int Number(const std::string& option, int low, int high) {
        const std::string& text = Value(option);
        const std::optional<int64_t> number = ParseDecimal(text);
        // Text that is no number and a number out of range give the same message. The check runs
        // on the int64_t before any narrowing.
        if (!number || *number < low || *number > high)
            throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", not \"" + text + "\"");
        // The value lies within [low, high], which are ints, so the cast keeps it unchanged.
        return static_cast<int>(*number);
    }

private:
    const std::vector<std::string>& m_args;
    size_t m_next = 0;
};

void SplitNetworks(const std::string& text, std::vector<std::string>& networks) {
    size_t start = 0;
    // Each turn takes the text up to the next comma, then moves `start` just past that comma.
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        networks.push_back(text.substr(start, comma - start));
    // The part after the last comma, or the whole text when there is no comma.
    networks.push_back(text.substr(start));
}

// Options may come in any order, and fields start at the ServeOptions defaults. A repeated option
// overwrites the earlier value, except --allow, which accumulates. --http-port and --no-pages both
// set HttpPort, so whichever comes last wins.
ServeOptions ParseServe(ArgumentReader& reader) {
    ServeOptions options;
    while (reader.More()) {
        const std::string option = reader.Next();
        if (option == "--tests")
            options.Tests = reader.Value(option);
        else if (option == "--port")
            options.Port = reader.Number(option, 0, 65535);
        else if (option == "--listen")
            options.Listen = reader.Value(option);
        else if (option == "--database")
            options.Database = reader.Value(option);
        else if (option == "--allow")
            SplitNetworks(reader.Value(option), options.Allow);
        else if (option == "--timeout")
            options.SilenceSeconds = reader.Number(option, 1, 3600);
        else if (option == "--quiet")
            options.Quiet = true;
        else if (option == "--http-port")
            options.HttpPort = reader.Number(option, 0, 65535);
        else if (option == "--no-pages")
            options.HttpPort = -1;
        else if (option == "--require-password")
            options.RequirePassword = true;
        else if (option == "--silent-after")
            options.SilentAfter = reader.Number(option, 1, 3600);
        else
            throw UsageError("serve: unknown option \"" + option + "\"");
    }
    // Only --tests is required. It is checked after the loop, so it may appear anywhere on the
    // line.
    if (options.Tests.empty())
        throw UsageError("serve needs --tests FOLDER");
    return options;
}

// Same pattern as ParseServe. --database may stay empty.
ExportOptions ParseExport(ArgumentReader& reader) {
    ExportOptions options;
    while (reader.More()) {
        const std::string option = reader.Next();
        if (option == "--test")
            options.TestUId = reader.Value(option);
        else if (option == "-o" || option == "--output")
            options.Output = reader.Value(option);
        else if (option == "--database")
            options.Database = reader.Value(option);
        else
            throw UsageError("export: unknown option \"" + option + "\"");
    }
    // Both the test's UId and the output file must be given. An empty value such as `--test ""`
    // counts as missing.
    if (options.TestUId.empty() || options.Output.empty())
        throw UsageError("export needs --test UID and -o FILE.tvpr");
    return options;
}

} // namespace

// Kind::Help is the default, so each early return below yields a help command.
TeacherCommand ParseTeacherCommandLine(const std::vector<std::string>& args) {
    TeacherCommand command;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return command;
    // A --help or -h anywhere wins over every later usage error, because it is checked before any
    // parsing. "serve --port x --help" prints the help and does not complain about "x". The bare
    // word "help" counts only as the first argument.
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return command;
    // The arguments after the command word. The reader refers to this vector.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    ArgumentReader reader(rest);
    // --version never consults the reader, so any arguments after it are ignored.
    if (args[0] == "--version") {
        command.What = TeacherCommand::Kind::Version;
    } else if (args[0] == "serve") {
        command.What = TeacherCommand::Kind::Serve;
        command.Serve = ParseServe(reader);
    } else if (args[0] == "password") {
        // Any argument after "password" is a usage error.
        if (reader.More())
            throw UsageError("password takes no arguments");
        command.What = TeacherCommand::Kind::Password;
    } else if (args[0] == "export") {
        command.What = TeacherCommand::Kind::Export;
        command.Export = ParseExport(reader);
    } else {
        throw UsageError("unknown command \"" + args[0] + "\"");
    }
    return command;
}

std::string DefaultDatabaseUrl() {
    const std::string data = XdgBaseDir("XDG_DATA_HOME", ".local/share");
    if (data.empty())
        return {};
    return "sqlite://" + WithTrailingSlash(data) + "TevrixTeacher/teacher.sqlite";
}

// The usage text should list the options that ParseServe and ParseExport accept, with the same
// defaults as ServeOptions.
std::string TeacherHelp() {
    return R"(Usage:
  tevrix-teacher serve --tests FOLDER [--port 5005] [--listen ADDRESS]
                       [--database URL] [--allow NETWORK]... [--timeout SECONDS] [--quiet]
                       [--http-port 8005 | --no-pages] [--require-password]
                       [--silent-after SECONDS]
  tevrix-teacher export --test UID -o FILE.tvpr [--database URL]
  tevrix-teacher password
  tevrix-teacher --help | --version

The teacher's server of TevrixStudent: hands the tests of a folder out to the
stations and keeps every report of their runs in a database.

serve   answers the stations (TEST, GETLIST, GETTEST, INFOBEGIN, INFOPROCESS,
        RESULT) until it is stopped (Ctrl+C, SIGTERM)
  --tests FOLDER     the .tvf files of FOLDER and its subfolders are offered,
                     each named by its path below FOLDER
  --port N           TCP port (default 5005; 0: any free port)
  --listen ADDRESS   listen on this address only (default: every address)
  --database URL     sqlite:///PATH/FILE.sqlite, or a PostgreSQL server as
                     postgresql://USER@HOST/DB (?host=/socket/folder for a
                     Unix socket); default: an SQLite file in
                     $XDG_DATA_HOME/TevrixTeacher/
  --allow NETWORK    accept stations of this network only (192.168.1.0/24,
                     10.0.0.7, fd00::/8); repeat or separate by commas
  --timeout SECONDS  the longest silence of a station in an exchange (30)
  --quiet            log refusals and failures only, not every exchange
  --http-port N      the teacher's pages in a browser: the class live, the
                     results, the spreadsheets (default 8005; 0: any free
                     port); on the --listen address
  --no-pages         no pages
  --require-password the pages ask for the password on this computer too
                     (elsewhere they always do)
  --silent-after S   a station silent for S seconds is shown greyed (60)

export  writes the finished runs of one test as a protected result file
        (.tvpr), the file a station writes, readable by `tvf results`
  --test UID         the test's UId, with or without braces
  -o FILE            the file to write

password  sets the password of the pages: one line from standard input, or
        typed twice when it is a terminal; kept as a salted slow hash in
        $XDG_DATA_HOME/TevrixTeacher/web-password

The server writes `listening on ADDRESS port N` when it is ready, and one log
line per exchange on standard error.
Exit status: 0 done, 1 failed, 2 wrong command line.
)";
}

} // namespace tevrix::teacher
