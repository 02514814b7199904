// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/LimitedInputStream.h"

namespace tevrix {

size_t LimitedInputStream::Read(uint8_t* buffer, size_t size) {
    // The test is on the size asked for, not on what arrives; m_left shrinks only by the bytes
    // actually delivered.
    if (size > m_left)
        throw LimitExceeded("more than the allowed bytes");
    const size_t got = m_input.Read(buffer, size);
    m_left -= got;
    return got;
}

} // namespace tevrix
