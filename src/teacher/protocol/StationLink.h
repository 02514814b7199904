// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/TcpConnection.h"

#include <chrono>

namespace tevrix::teacher {

// The connection of one station as the server holds it: every wait is
// bounded by the silence allowed, and the whole connection by its lifetime,
// so a client that drips a byte now and then is still let go in time.
class StationLink final : public Connection {
public:
    using Clock = std::chrono::steady_clock;

    // Over a station's socket.
    StationLink(TcpConnection& tcp, std::chrono::milliseconds silence,
                std::chrono::milliseconds lifetime)
        : StationLink(tcp, &tcp, silence, lifetime) {}
    // Over any connection (one in memory, for tests); `timeouts`, when
    // given, is the socket whose waits are bounded.
    StationLink(Connection& connection, TcpConnection* timeouts, std::chrono::milliseconds silence,
                std::chrono::milliseconds lifetime);

    // The silence allowed from now on.
    void SetSilence(std::chrono::milliseconds silence) { m_silence = silence; }

    void Send(std::span<const uint8_t> bytes) override;
    size_t Receive(uint8_t* buffer, size_t size) override;

private:
    // Bounds the next wait; throws NetError once the lifetime is over.
    void BoundWait();

    Connection& m_connection;
    TcpConnection* m_timeouts;
    std::chrono::milliseconds m_silence;
    Clock::time_point m_end;
};

} // namespace tevrix::teacher
