// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/StationLink.h"

#include "net/NetError.h"

#include <algorithm>

namespace tevrix::teacher {

StationLink::StationLink(Connection& connection, TcpConnection* timeouts,
                         std::chrono::milliseconds silence, std::chrono::milliseconds lifetime)
    : m_connection(connection),
      m_timeouts(timeouts),
      m_silence(silence),
      m_end(Clock::now() + lifetime) {}

void StationLink::BoundWait() {
    // With 30 s of silence allowed and 10 s of lifetime left, the next wait is bounded by 10 s.
    // Once no time is left, every Send and Receive throws.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
    if (left.count() <= 0)
        throw NetError("the connection outlived its time");
    // With no socket, as over an in-memory connection, only the lifetime check applies.
    if (m_timeouts)
        m_timeouts->SetTransferTimeout(std::min(m_silence, left));
}

void StationLink::Send(std::span<const uint8_t> bytes) {
    BoundWait();
    m_connection.Send(bytes);
}

size_t StationLink::Receive(uint8_t* buffer, size_t size) {
    BoundWait();
    return m_connection.Receive(buffer, size);
}

} // namespace tevrix::teacher
