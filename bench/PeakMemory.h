// SPDX-License-Identifier: GPL-3.0-or-later
// The resident memory of this process, as the memory benchmarks measure it.
#pragma once

#include <cstdio>

namespace tevrix::bench {

// A figure of /proc/self/status in KiB ("VmHWM: %ld kB", the peak resident
// memory, or "VmRSS: %ld kB", the present).
inline long StatusKiB(const char* pattern) {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, pattern, &kib) == 1)
            break;
    if (status)
        std::fclose(status);
    return kib;
}

// Starts a new peak at what the process holds now; returns that in KiB.
inline long RestartPeakKiB() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    return StatusKiB("VmRSS: %ld kB");
}

} // namespace tevrix::bench
