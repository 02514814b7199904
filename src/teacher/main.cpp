// SPDX-License-Identifier: GPL-3.0-or-later
// tevrix-teacher: the teacher's server of the stations.
#include "teacher/TeacherCommandLine.h"
#include "teacher/TeacherCommands.h"
#include "teacher/web/PasswordCommand.h"
#include "teacher/web/TeacherPages.h"

#include <cstdio>

namespace {

// The server with its pages (tevrix_teacher_web).
int Serve(const tevrix::teacher::ServeOptions& options) {
    // The hooks capture `pages` and `pagesOptions` by reference. They stay valid because RunServe
    // returns before this function's locals go.
    tevrix::TeacherPages pages;
    tevrix::PagesOptions pagesOptions;
    pagesOptions.Listen = options.Listen;
    pagesOptions.Port = options.HttpPort;
    pagesOptions.TestFolder = options.Tests;
    pagesOptions.Web.RequirePassword = options.RequirePassword;
    pagesOptions.Web.SilentAfter = options.SilentAfter;
    // This is the same file that the `password` command writes, so a password set there is the one
    // the pages ask for.
    pagesOptions.Web.PasswordFile = tevrix::DefaultPasswordFile();
    pagesOptions.Web.Language = tevrix::TeacherLanguage();
    pagesOptions.Catalogues = tevrix::TeacherCatalogues();
    tevrix::teacher::PagesHooks hooks;
    hooks.Run = [&](tevrix::teacher::ReportStore& store) {
        // The callback gets the port as an int, printed as-is. This is the port to read when
        // --http-port 0 asked for any free one. The flush makes the line visible at once even when
        // stdout is a pipe.
        pages.Run(store, pagesOptions, [](int port) {
            std::printf("pages on http port %d\n", port);
            std::fflush(stdout);
        });
    };
    hooks.Stop = [&] { pages.Stop(); };
    return tevrix::teacher::RunServe(options, hooks);
}

} // namespace

int main(int argc, char** argv) {
    using namespace tevrix::teacher;
    try {
        const TeacherCommand command =
            ParseTeacherCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // Help and Version exit 0, and a UsageError exits 2. The other commands return their own
        // exit status.
        switch (command.What) {
        case TeacherCommand::Kind::Help: std::fputs(TeacherHelp().c_str(), stdout); return 0;
        case TeacherCommand::Kind::Version:
            std::printf("tevrix-teacher %s\n", TEVRIX_VERSION);
            return 0;
        case TeacherCommand::Kind::Serve: return Serve(command.Serve);
        case TeacherCommand::Kind::Password:
            return tevrix::SetTeacherPassword(tevrix::DefaultPasswordFile(), stdin, stderr);
        case TeacherCommand::Kind::Export: return RunExport(command.Export);
        }
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tevrix-teacher: %s\nTry tevrix-teacher --help.\n", error.what());
        return 2;
    }
    // Reached only if `What` holds a value that no case handles.
    return 2;
}
