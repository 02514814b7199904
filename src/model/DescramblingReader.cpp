// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DescramblingReader.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace tevrix {

// Every chunk buffer is sized before the worker starts, so Fill never reallocates; the thread
// starts last, once the members it uses exist, and receives its own copy of the key.
DescramblingReader::DescramblingReader(InputStream& file, const ScrambleKey& key) {
    for (Chunk& chunk : m_chunks)
        chunk.Bytes.resize(kChunkSize);
    m_worker = std::thread(&DescramblingReader::Run, this, std::ref(file), key);
}

// Setting the flag under the lock and then notifying wakes a worker that waits for a free chunk; a
// worker inside Fill first finishes that chunk, and join waits for it.
DescramblingReader::~DescramblingReader() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void DescramblingReader::Fill(InputStream& file, Chunk& chunk) {
    chunk.Size = 0;
    while (chunk.Size < chunk.Bytes.size()) {
        const size_t got =
            file.Read(chunk.Bytes.data() + chunk.Size, chunk.Bytes.size() - chunk.Size);
        if (got == 0)
            break;
        chunk.Size += got;
    }
}

void DescramblingReader::Run(InputStream& file, ScrambleKey key) {
    Scrambler scrambler(key);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (bool last = false; !last;) {
        {
            std::unique_lock lock(m_mutex);
            // Waits while all kChunkCount chunks are filled and not yet released by the caller.
            m_changed.wait(lock,
                           [&] { return m_cancelled || m_filled - m_released < kChunkCount; });
            if (m_cancelled)
                return;
        }
        // The chunk is this thread's until m_filled counts it.
        Chunk& chunk = m_chunks[m_filled % kChunkCount];
        std::exception_ptr error;
        try {
            Fill(file, chunk);
        } catch (...) {
            error = std::current_exception();
            chunk.Size = 0;
        }
        // The CRC is taken before descrambling, over the bytes as the file holds them; chunks pass
        // through the one scrambler strictly in file order.
        crc = crc32_z(crc, chunk.Bytes.data(), chunk.Size);
        scrambler.Descramble(chunk.Bytes.data(), chunk.Size);
        // A short chunk ends the file, so a file whose size is a multiple of kChunkSize ends with
        // an empty chunk.
        last = error || chunk.Size < chunk.Bytes.size();
        {
            std::lock_guard lock(m_mutex);
            ++m_filled;
            m_ended = last;
            m_error = error;
            m_crc = static_cast<uint32_t>(crc);
        }
        m_changed.notify_all();
    }
}

bool DescramblingReader::NextChunk() {
    std::unique_lock lock(m_mutex);
    if (m_current) {
        ++m_released;
        m_current = nullptr;
        m_changed.notify_all();
    }
    m_changed.wait(lock, [&] { return m_filled > m_released || m_ended; });
    // Equal counts once the end is set mean every filled chunk has been handed out, so a stored
    // failure is rethrown only after all bytes read before it.
    if (m_filled == m_released) {
        m_atEnd = true;
        if (m_error)
            std::rethrow_exception(m_error);
        return false;
    }
    m_current = &m_chunks[m_released % kChunkCount];
    m_offset = 0;
    return true;
}

size_t DescramblingReader::Read(uint8_t* buffer, size_t size) {
    if (size == 0 || m_atEnd)
        return 0;
    // Loops so that empty chunks, such as the last one of an exact-multiple file, are passed over.
    while (!m_current || m_offset == m_current->Size)
        if (!NextChunk())
            return 0;
    const size_t count = std::min(size, m_current->Size - m_offset);
    std::memcpy(buffer, m_current->Bytes.data() + m_offset, count);
    m_offset += count;
    m_position += count;
    return count;
}

void DescramblingReader::SkipToEnd() {
    if (m_current) {
        m_position += m_current->Size - m_offset;
        m_offset = m_current->Size;
    }
    // Releasing each remaining chunk lets the worker, which waits for free slots, read the file to
    // its end.
    while (!m_atEnd && NextChunk()) {
        m_position += m_current->Size;
        m_offset = m_current->Size;
    }
}

} // namespace tevrix
