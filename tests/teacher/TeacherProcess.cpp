// SPDX-License-Identifier: GPL-3.0-or-later
#include "TeacherProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevrix::testing {
namespace {

// Turns a waitpid status into a shell-style code: the exit code after a normal exit, 128 plus the
// signal number after a signal (SIGKILL gives 128 + 9 = 137), and -1 otherwise.
int ExitStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Forks the program; its standard output goes to `out`, its standard error
// to `err`.
int Spawn(const std::vector<std::string>& args, int out, int err) {
    // argv points into `program` and `copies`, which stay alive and unchanged until execv; the
    // list ends with nullptr as execv requires.
    std::vector<char*> argv;
    std::string program = TEVRIX_TEACHER_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // In the child, the pipe and log descriptors become standard output and error; if execv fails,
    // the child ends through _exit with 127, which Stop and RunTeacher report as status 127.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A test that dies leaves no server behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Reads until read returns 0 or fails; end of file only comes once every write end is closed, so
// callers close their own copy first.
std::string ReadAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}

} // namespace

// The pipe is O_CLOEXEC so the child's copy of the read end closes at exec, while dup2 gives the
// child a standard output without that flag.
TeacherProcess::TeacherProcess(const std::vector<std::string>& args, const std::string& logPath) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Without the pages (tests/teacher/web checks them), so that servers run
    // side by side and the stations' end is tested on its own.
    std::vector<std::string> all{"serve", "--no-pages"};
    all.insert(all.end(), args.begin(), args.end());
    // Closing the parent's write end lets the read below see end of file when the child dies
    // early, so the constructor throws at once instead of waiting out the poll.
    m_pid = Spawn(all, out[1], log);
    ::close(out[1]);
    ::close(log);
    // "listening on ADDRESS port N"
    std::string said;
    char c;
    // Reads one byte at a time up to the first newline, so nothing past the announcement is taken
    // from the pipe; each byte waits at most 30 seconds.
    while (said.find('\n') == std::string::npos) {
        pollfd entry{out[0], POLLIN, 0};
        if (::poll(&entry, 1, 30'000) <= 0 || ::read(out[0], &c, 1) != 1) {
            ::close(out[0]);
            // The destructor does not run when a constructor throws, so the child is killed and
            // reaped here.
            Stop(SIGKILL);
            throw std::runtime_error("the server did not start: \"" + said + "\"");
        }
        said += c;
    }
    ::close(out[0]);
    const size_t port = said.rfind("port ");
    m_port = port == std::string::npos ? 0 : std::stoi(said.substr(port + 5));
}

// Stop sets m_pid to -1, so a server already stopped is not signalled again.
TeacherProcess::~TeacherProcess() {
    if (m_pid > 0)
        Stop(SIGKILL);
}

// waitpid is retried while a signal interrupts it; afterwards m_pid is -1, and later calls return
// -1 without sending anything.
int TeacherProcess::Stop(int signal) {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, signal);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return ExitStatus(status);
}

// Both output streams share one pipe, and it is read to end of file before waitpid, so a child
// with a lot of output is not left blocked on a full pipe; the arguments go to the program as
// given, with no "serve" added.
TeacherRun RunTeacher(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = Spawn(args, out[1], out[1]);
    ::close(out[1]);
    TeacherRun run;
    run.Output = ReadAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.Status = ExitStatus(status);
    return run;
}

} // namespace tevrix::testing
