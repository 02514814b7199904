// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/PasswordCommand.h"

#include "platform/Files.h"
#include "teacher/web/TeacherPassword.h"

#include <filesystem>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace tevrix {
namespace {

constexpr size_t kLongestPassword = 1024;

// One line of `input` without its line end; nothing at the end of input or
// for a line longer than any password.
std::optional<std::string> ReadLine(std::FILE* input) {
    std::string line;
    for (int c; (c = std::fgetc(input)) != EOF && c != '\n';) {
        if (line.size() == kLongestPassword)
            return std::nullopt;
        line += char(c);
    }
    if (line.empty() && std::feof(input))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The line typed at the terminal with its echo off.
std::optional<std::string> ReadHidden(std::FILE* input, std::FILE* messages, const char* prompt) {
    std::fputs(prompt, messages);
    std::fflush(messages);
    const int fd = fileno(input);
    termios saved{};
    const bool terminal = tcgetattr(fd, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::optional<std::string> line = ReadLine(input);
    if (terminal)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputs("\n", messages);
    return line;
}

} // namespace

int SetTeacherPassword(const std::string& path, std::FILE* input, std::FILE* messages) {
    std::optional<std::string> password;
    if (isatty(fileno(input))) {
        password = ReadHidden(input, messages, "New password for the teacher's pages: ");
        const std::optional<std::string> again = ReadHidden(input, messages, "The same again: ");
        if (password != again) {
            std::fputs("tevrix-teacher password: the two passwords differ; nothing changed\n",
                       messages);
            return 1;
        }
    } else {
        password = ReadLine(input);
    }
    if (!password || password->empty()) {
        std::fputs("tevrix-teacher password: no password given (or longer than 1024 bytes); "
                   "nothing changed\n",
                   messages);
        return 1;
    }
    try {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        TeacherPassword::Save(path, *password);
    } catch (const std::exception& error) {
        std::fprintf(messages, "tevrix-teacher password: cannot write %s: %s\n", path.c_str(),
                     error.what());
        return 1;
    }
    std::fprintf(messages, "The password of the teacher's pages is set (%s).\n", path.c_str());
    return 0;
}

} // namespace tevrix
