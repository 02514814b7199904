// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/SocketWait.h"

#include "net/ExchangeCancel.h"
#include "net/NetError.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>

namespace tevrix {

// The deadline is fixed once before the loop, so a retry after EINTR waits only for the time still
// left and never restarts the full time-out.
void WaitForSocket(int fd, short events, std::chrono::milliseconds timeout,
                   const ExchangeCancel* cancel) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            throw NetError("the other end was silent past the time-out");
        // Without a cancel object the second entry gets descriptor -1, which poll ignores, so only
        // the socket is watched.
        pollfd entries[2] = {{fd, events, 0}, {cancel ? cancel->Descriptor() : -1, POLLIN, 0}};
        const int ready = ::poll(entries, 2, static_cast<int>(left.count()));
        // Cancellation is checked before readiness, so a cancel that arrives together with socket
        // data still ends the wait with an error.
        if (entries[1].revents != 0)
            throw NetError("the exchange was cancelled");
        if (ready > 0)
            return; // readiness or an error: the next call tells which
        if (ready < 0 && errno != EINTR)
            throw NetError(std::string("poll: ") + std::strerror(errno));
    }
}

} // namespace tevrix
