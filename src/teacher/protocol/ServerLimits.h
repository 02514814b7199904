// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tevrix::teacher {

// What one station's connection may cost the server at most. A line is
// bounded by the framing itself (16384 bytes, as a station reads them).
struct ServerLimits {
    // The longest block a report may announce; a station's longest, the
    // result of a test of thousands of tasks, takes a few hundred KiB.
    int64_t MaxBlock = 16 * 1024 * 1024;
    // The block bytes all connections together may hold at once; a block
    // that would go beyond is refused.
    int64_t BlockBudget = 256 * 1024 * 1024;
    // The longest silence of a station in the middle of an exchange.
    std::chrono::milliseconds Silence{30'000};
    // After a test was handed out, the station opens it before it says
    // "QUIT", and the pupil may be typing the test's opening password.
    std::chrono::milliseconds QuitAfterTest{5 * 60'000};
    // The longest a connection lives, however slowly its bytes come.
    std::chrono::milliseconds Lifetime{15 * 60'000};
    // Connections served at once; more are closed as soon as they come.
    size_t MaxConnections = 512;
    // Whether every exchange is said on the log (refusals and failures
    // always are).
    bool LogExchanges = true;
};

} // namespace tevrix::teacher
