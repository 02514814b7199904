// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/ByteStream.h"
#include "model/Scrambler.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tevrix {

// Reads a test file front to back in fixed-size chunks on a second thread,
// taking the CRC-32 of the bytes as they lie in the file and descrambling
// them, while the caller reads the plain bytes. At most kChunkCount chunks are
// held at once, so opening a test costs the same memory whatever its size,
// and descrambling runs beside the caller's inflating (both are serial; side
// by side a test opens in about the longer of the two instead of their sum).
class DescramblingReader final : public InputStream {
public:
    static constexpr size_t kChunkSize = 1024 * 1024;
    static constexpr size_t kChunkCount = 4;

    // `file` is read on the second thread until its end; it must outlive
    // the reader. A failure to read it reaches the caller, after the bytes
    // read before it, as the exception it was.
    DescramblingReader(InputStream& file, const ScrambleKey& key);
    ~DescramblingReader() override;
    DescramblingReader(const DescramblingReader&) = delete;
    DescramblingReader& operator=(const DescramblingReader&) = delete;

    size_t Read(uint8_t* buffer, size_t size) override;
    // Passes over the rest of the file, so that Crc() covers all of it.
    void SkipToEnd();
    // How many bytes of the file the caller has been given.
    uint64_t Position() const { return m_position; }
    // Whether the caller has been given the file's last byte.
    bool AtEnd() const { return m_atEnd; }
    // The CRC-32 of the whole file; valid once AtEnd().
    uint32_t Crc() const { return m_crc; }

private:
    struct Chunk {
        std::vector<uint8_t> Bytes;
        size_t Size = 0;
    };

    void Run(InputStream& file, ScrambleKey key);
    void Fill(InputStream& file, Chunk& chunk);
    // Hands back the chunk being read and waits for the next; false at the end.
    bool NextChunk();

    std::array<Chunk, kChunkCount> m_chunks;
    // Guarded by m_mutex: chunks are filled in turn around the ring; m_filled
    // and m_released count them since the start.
    uint64_t m_filled = 0;
    uint64_t m_released = 0;
    bool m_ended = false;
    bool m_cancelled = false;
    std::exception_ptr m_error;
    uint32_t m_crc = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;

    // The caller's side.
    Chunk* m_current = nullptr;
    size_t m_offset = 0;
    uint64_t m_position = 0;
    bool m_atEnd = false;

    std::thread m_worker;
};

} // namespace tevrix
