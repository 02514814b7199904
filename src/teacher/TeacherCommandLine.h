// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tevrix::teacher {

// A command line that cannot be carried out; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServeOptions {
    std::string Tests;
    int Port = 5005;
    std::string Listen;             // empty: every address
    std::string Database;           // empty: the default SQLite file
    std::vector<std::string> Allow; // networks; none: every address
    int SilenceSeconds = 30;
    bool Quiet = false;
    // The teacher's pages (HTTP): their port (0: any free one; -1: none),
    // whether loopback needs the password too, and when a station that
    // stopped reporting is shown as silent.
    int HttpPort = 8005;
    bool RequirePassword = false;
    int SilentAfter = 60;
};

struct ExportOptions {
    std::string TestUId;
    std::string Output;
    std::string Database;
};

struct TeacherCommand {
    enum class Kind { Help, Version, Serve, Export, Password } What = Kind::Help;
    ServeOptions Serve;
    ExportOptions Export;
};

// Reads the arguments after the program's name. Throws UsageError.
TeacherCommand ParseTeacherCommandLine(const std::vector<std::string>& args);

// `tevrix-teacher --help`.
std::string TeacherHelp();

// The database a server uses when none is named: the SQLite file
// TevrixTeacher/teacher.sqlite in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Empty when there is no home.
std::string DefaultDatabaseUrl();

} // namespace tevrix::teacher
