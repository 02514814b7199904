// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

namespace tevrix::teacher {

// The bytes of blocks that all connections hold at once, so that many
// clients announcing large blocks together cannot exhaust the memory. Safe
// for use by many threads.
class BlockBudget {
public:
    explicit BlockBudget(int64_t total) : m_left(total) {}

    // Room for `bytes` held until the Lease goes; a Lease that is false got
    // no room.
    class Lease {
    public:
        Lease(BlockBudget& budget, int64_t bytes);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        explicit operator bool() const { return m_granted; }

    private:
        BlockBudget& m_budget;
        int64_t m_bytes;
        bool m_granted;
    };

private:
    std::atomic<int64_t> m_left;
};

} // namespace tevrix::teacher
