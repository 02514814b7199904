// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/BlockBudget.h"

namespace tevrix::teacher {

// On failure compare_exchange_weak reloads `left`, and the loop retries with the current value. It
// gives up, not granted, once less than `bytes` remains, so m_left never goes below zero. A
// zero-byte lease is always granted.
BlockBudget::Lease::Lease(BlockBudget& budget, int64_t bytes)
    : m_budget(budget), m_bytes(bytes), m_granted(false) {
    int64_t left = m_budget.m_left.load();
    while (left >= bytes)
        if (m_budget.m_left.compare_exchange_weak(left, left - bytes)) {
            m_granted = true;
            return;
        }
}

// Only a granted lease gives its bytes back.
BlockBudget::Lease::~Lease() {
    if (m_granted)
        m_budget.m_left += m_bytes;
}

} // namespace tevrix::teacher
