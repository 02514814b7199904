// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/ZlibInputStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <zlib.h>

namespace tevrix {
namespace {
constexpr size_t kInputChunk = 256 * 1024;
constexpr size_t kOutputChunk = 64 * 1024;

// zlib tells the kinds of damage apart only by its message.
[[noreturn]] void ThrowInflateError(const z_stream& z, int status) {
    using Kind = CompressedDataError::Kind;
    // Z_MEM_ERROR becomes bad_alloc; otherwise the message, or one built from the status when zlib
    // gives none, picks the Kind, and anything unrecognised is Damaged.
    const std::string message = z.msg ? z.msg : "inflate failed (" + std::to_string(status) + ")";
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (message == "incorrect data check")
        throw CompressedDataError(Kind::Checksum, message);
    if (status == Z_NEED_DICT || message == "incorrect header check" ||
        message == "unknown compression method" || message == "invalid window size")
        throw CompressedDataError(Kind::Header, message);
    throw CompressedDataError(Kind::Damaged, message);
}

} // namespace

struct ZlibInputStream::State {
    z_stream Stream{};
};

// m_input is sized once to kInputChunk and reused for every refill; a failed inflateInit throws
// from the constructor, so the destructor never runs on a stream that was not initialised.
ZlibInputStream::ZlibInputStream(InputStream& source)
    : m_state(std::make_unique<State>()), m_source(source), m_input(kInputChunk) {
    if (inflateInit(&m_state->Stream) != Z_OK)
        throw FormatError("zlib initialisation failed");
}

ZlibInputStream::~ZlibInputStream() {
    inflateEnd(&m_state->Stream);
}

size_t ZlibInputStream::Inflate(uint8_t* buffer, size_t size) {
    z_stream& z = m_state->Stream;
    z.next_out = buffer;
    // avail_out is a uInt, so a request is capped at 1 GiB; a larger request comes back as a short
    // read.
    z.avail_out = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    const uInt wanted = z.avail_out;
    while (z.avail_out > 0 && !m_ended) {
        // Input is refilled only once inflate has taken all of the previous chunk.
        if (z.avail_in == 0) {
            const size_t got = m_source.Read(m_input.data(), m_input.size());
            if (got == 0)
                break; // compressed data ended early: the output just ends
            z.next_in = m_input.data();
            z.avail_in = static_cast<uInt>(got);
        }
        // Z_BUF_ERROR only means no progress was possible with the present buffers; the loop then
        // either refills the input or stops because the output is full.
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            m_ended = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            ThrowInflateError(z, status);
    }
    return wanted - z.avail_out;
}

size_t ZlibInputStream::Read(uint8_t* buffer, size_t size) {
    size_t done = 0;
    const size_t buffered = m_output.size() - m_outputPosition;
    if (buffered > 0) {
        done = std::min(size, buffered);
        std::memcpy(buffer, m_output.data() + m_outputPosition, done);
        m_outputPosition += done;
    }
    if (done == size)
        return done;
    if (size - done >= kOutputChunk) // large reads inflate straight into the caller's buffer
        return done + Inflate(buffer + done, size - done);
    // A 4-byte read with nothing buffered inflates up to 65536 bytes, hands over 4 and leaves the
    // rest for the following reads; if Inflate produces nothing the buffer ends up empty and only
    // done is returned.
    m_output.resize(kOutputChunk);
    m_output.resize(Inflate(m_output.data(), m_output.size()));
    m_outputPosition = 0;
    const size_t more = std::min(size - done, m_output.size());
    std::memcpy(buffer + done, m_output.data(), more);
    m_outputPosition = more;
    return done + more;
}

} // namespace tevrix
