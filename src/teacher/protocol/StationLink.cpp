// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/StationLink.h"

#include "net/NetError.h"

#include <algorithm>

namespace tevrix::teacher {

StationLink::StationLink(TcpConnection& tcp, std::chrono::milliseconds silence,
                         std::chrono::milliseconds lifetime)
    : m_tcp(tcp), m_silence(silence), m_end(Clock::now() + lifetime) {}

void StationLink::BoundWait() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
    if (left.count() <= 0)
        throw NetError("the connection outlived its time");
    m_tcp.SetTransferTimeout(std::min(m_silence, left));
}

void StationLink::Send(std::span<const uint8_t> bytes) {
    BoundWait();
    m_tcp.Send(bytes);
}

size_t StationLink::Receive(uint8_t* buffer, size_t size) {
    BoundWait();
    return m_tcp.Receive(buffer, size);
}

} // namespace tevrix::teacher
