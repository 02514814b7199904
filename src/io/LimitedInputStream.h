// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/ByteStream.h"

#include <cstdint>

namespace tevrix {

// Thrown when more bytes are read through a LimitedInputStream than it allows.
class LimitExceeded : public FormatError {
public:
    using FormatError::FormatError;
};

// Passes reads through to `input` until `limit` bytes have gone by; a read
// beyond that throws LimitExceeded. Records that are kept in memory are read
// through one, so that what a file makes the program hold has a ceiling.
class LimitedInputStream final : public InputStream {
public:
    LimitedInputStream(InputStream& input, uint64_t limit) : m_input(input), m_left(limit) {}
    size_t Read(uint8_t* buffer, size_t size) override;

private:
    InputStream& m_input;
    uint64_t m_left;
};

} // namespace tevrix
