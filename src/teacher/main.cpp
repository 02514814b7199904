// SPDX-License-Identifier: GPL-3.0-or-later
// tevrix-teacher: the teacher's server of the stations.
#include "teacher/TeacherCommandLine.h"
#include "teacher/TeacherCommands.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace tevrix::teacher;
    try {
        const TeacherCommand command =
            ParseTeacherCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        switch (command.What) {
        case TeacherCommand::Kind::Help: std::fputs(TeacherHelp().c_str(), stdout); return 0;
        case TeacherCommand::Kind::Version:
            std::printf("tevrix-teacher %s\n", TEVRIX_VERSION);
            return 0;
        case TeacherCommand::Kind::Serve: return RunServe(command.Serve);
        case TeacherCommand::Kind::Export: return RunExport(command.Export);
        }
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tevrix-teacher: %s\nTry tevrix-teacher --help.\n", error.what());
        return 2;
    }
    return 2;
}
