// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/StationServer.h"

#include "net/TcpConnection.h"
#include "teacher/ServerLog.h"
#include "teacher/protocol/StationLink.h"
#include "teacher/protocol/StationSession.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tevrix::teacher {
namespace {

// -1 when `info` cannot be bound.
int BoundSocket(const addrinfo& info) {
    // A non-blocking listener lets the drain loop in Serve get a failed accept once the queue is
    // empty, instead of blocking.
    const int fd =
        ::socket(info.ai_family, info.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info.ai_protocol);
    if (fd < 0)
        return -1;
    const int on = 1;
    const int off = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Listening on every IPv6 address takes the IPv4 stations too.
    if (info.ai_family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    // bind or listen may fail, for example on a port in use or when IPv6 is absent. The fd is
    // closed and errno restored, so Listen's strerror reports that failure.
    if (::bind(fd, info.ai_addr, info.ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Reads back the port actually bound, which is how the port chosen for port 0 becomes known.
int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

} // namespace

StationServer::StationServer(TestFolder& tests, ReportStore& store, AddressFilter allowed,
                             ServerLimits limits)
    : m_tests(tests),
      m_store(store),
      m_allowed(std::move(allowed)),
      m_limits(limits),
      m_budget(limits.BlockBudget) {}

StationServer::~StationServer() {
    if (m_listener >= 0)
        ::close(m_listener);
}

void StationServer::Listen(const std::string& address, int port) {
    // No address: every address of IPv6 and IPv4, or of IPv4 alone on a
    // machine without IPv6.
    const std::vector<std::string> candidates = address.empty()
                                                    ? std::vector<std::string>{"::", "0.0.0.0"}
                                                    : std::vector<std::string>{address};
    // Keeps the last failure seen, so the exception names the final candidate tried.
    std::string why = "no address to listen on";
    for (const std::string& host : candidates) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // AI_NUMERICSERV: the port is passed as digits and never looked up as a service name.
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found)) {
            why = host + ": " + gai_strerror(error);
            continue;
        }
        // The first address entry that binds wins, and the condition on m_listener ends the loop
        // there.
        for (const addrinfo* info = found; info && m_listener < 0; info = info->ai_next) {
            m_listener = BoundSocket(*info);
            if (m_listener < 0)
                why = host + " port " + service + ": " + std::strerror(errno);
        }
        ::freeaddrinfo(found);
        if (m_listener >= 0) {
            m_port = BoundPort(m_listener);
            return;
        }
    }
    throw std::runtime_error("cannot listen on " + why);
}

void StationServer::Serve() {
    for (;;) {
        // Waits on the listener and the stop descriptor together, with no timeout, so a stop ends
        // the wait even while no station connects.
        pollfd entries[2] = {{m_listener, POLLIN, 0}, {m_stop.Descriptor(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        if (entries[1].revents != 0) {
            // Stations that connected before the stop have sent their
            // reports already and wait for nothing: they are read, not
            // dropped with the queue of the listening socket.
            while (Accept()) {
            }
            // Leaves the loop after the stop. The listener stays open until the destructor.
            break;
        }
        if (entries[0].revents != 0)
            Accept();
    }
    // The connection threads are detached. This wait, on the same mutex that guards the count,
    // keeps the server alive until the last of them has finished with it.
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_connections == 0; });
}

// Returns true whenever a connection was taken, whether served or refused, so the drain loop keeps
// going. It returns false only when accept fails, as on an empty queue.
bool StationServer::Accept() {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors, or the client gone already: the next one may do.
        if (errno == EMFILE || errno == ENFILE) {
            // When out of descriptors, the pending connection stays queued and poll keeps
            // reporting it. The pause stops the loop from spinning at full speed.
            Log(std::string("cannot accept a connection: ") + std::strerror(errno));
            ::usleep(100'000);
        }
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr*>(&peer);
    std::string text = AddressText(address);
    // The network filter runs before the count, so a refused station never takes a connection
    // slot.
    if (!m_allowed.Allows(address)) {
        ::close(fd);
        Log(text + ": refused: not in the allowed networks");
        return true;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Checking and raising the count under one lock keeps the count at or below MaxConnections
        // even when several accepts race.
        if (m_connections >= m_limits.MaxConnections) {
            ::close(fd);
            Log(text + ": refused: " + std::to_string(m_connections) +
                " connections at once already");
            return true;
        }
        ++m_connections;
    }
    try {
        // The thread takes over the fd and the slot counted above. If it cannot start, both are
        // given back here.
        std::thread(&StationServer::ServeConnection, this, fd, std::move(text)).detach();
    } catch (const std::system_error& error) {
        ::close(fd);
        Log(std::string("cannot start a connection's thread: ") + error.what());
        const std::lock_guard lock(m_mutex);
        --m_connections;
    }
    return true;
}

void StationServer::ServeConnection(int fd, std::string address) {
    {
        // The inner scope destroys the session, link and connection before the count drops.
        // Otherwise Serve could return, and the server be destroyed, while they still run.
        TcpConnection tcp(fd, m_limits.Silence, &m_stop);
        StationLink link(tcp, m_limits.Silence, m_limits.Lifetime);
        StationSession(link, std::move(address), {m_tests, m_store, m_budget, m_limits}).Run();
    }
    const std::lock_guard lock(m_mutex);
    // The last connection to end wakes Serve's wait.
    if (--m_connections == 0)
        m_ended.notify_all();
}

} // namespace tevrix::teacher
