// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built tevrix-teacher program, started for a test and stopped with it.

#include <string>
#include <vector>

namespace tevrix::testing {

class TeacherProcess {
public:
    // Starts `tevrix-teacher serve ...` with `args` after "serve", its log
    // appended to `logPath`, and waits until it listens. Throws
    // std::runtime_error when it ends or stays silent first.
    TeacherProcess(const std::vector<std::string>& args, const std::string& logPath);
    ~TeacherProcess();
    TeacherProcess(const TeacherProcess&) = delete;
    TeacherProcess& operator=(const TeacherProcess&) = delete;

    int Port() const { return m_port; }
    int Pid() const { return m_pid; }
    // Sends `signal` and waits; returns the exit status, or 128 + the
    // signal that ended the program.
    int Stop(int signal);

private:
    int m_pid = -1;
    int m_port = 0;
};

// Runs the program with `args` to its end; its exit status and its output
// (standard output and error together).
struct TeacherRun {
    int Status = -1;
    std::string Output;
};
TeacherRun RunTeacher(const std::vector<std::string>& args);

} // namespace tevrix::testing
