// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/ExchangeCancel.h"
#include "teacher/protocol/AddressFilter.h"
#include "teacher/protocol/BlockBudget.h"
#include "teacher/protocol/ServerLimits.h"
#include "teacher/protocol/TestFolder.h"
#include "teacher/store/ReportStore.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace tevrix::teacher {

// Listens for stations and serves each connection on a thread of its own,
// at most ServerLimits::MaxConnections at once: a connection beyond that,
// or from outside the allowed networks, is closed as soon as it is
// accepted. Plain blocking exchanges, one thread each, keep the station's
// framing code the same at both ends; an idle connection costs a sleeping
// thread until its silence runs out.
class StationServer {
public:
    StationServer(TestFolder& tests, ReportStore& store, AddressFilter allowed,
                  ServerLimits limits);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    // Binds `address` (empty: every address, IPv6 and IPv4) at `port` (0:
    // any free port). Throws std::runtime_error.
    void Listen(const std::string& address, int port);
    // The port bound, once listening.
    int Port() const { return m_port; }

    // Serves until Stop(); returns when every connection has ended.
    void Serve();
    // From any thread, also from a signal handler.
    void Stop() { m_stop.Cancel(); }

private:
    // Accepts one connection; false when none was waiting.
    bool Accept();
    void ServeConnection(int fd, std::string address);

    TestFolder& m_tests;
    ReportStore& m_store;
    AddressFilter m_allowed;
    ServerLimits m_limits;
    BlockBudget m_budget;
    ExchangeCancel m_stop;
    int m_listener = -1;
    int m_port = 0;

    std::mutex m_mutex;
    std::condition_variable m_ended;
    size_t m_connections = 0;
};

} // namespace tevrix::teacher
