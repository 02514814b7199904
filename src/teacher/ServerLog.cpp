// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/ServerLog.h"

#include <ctime>
#include <unistd.h>

namespace tevrix::teacher {
void Log(const std::string& message) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &parts);
    // One write per line: lines of several threads never interleave.
    const std::string line = stamp + message + "\n";
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace tevrix::teacher
