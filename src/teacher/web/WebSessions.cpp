// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/WebSessions.h"

#include "text/Hex.h"

#include <array>
#include <stdexcept>
#include <sys/random.h>

namespace tevrix {
namespace {

// 32 bytes from the kernel's random source, in hexadecimal.
std::string RandomToken() {
    // getrandom may fill fewer bytes than asked, so the loop keeps calling it for the rest until
    // all 32 are filled; a call that returns zero or fails ends with an exception rather than a
    // shorter token.
    std::array<unsigned char, 32> bytes{};
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n <= 0)
            throw std::runtime_error("no random bytes for a session");
        got += size_t(n);
    }
    // Each byte becomes two hex digits, so a token is always 64 characters long.
    return ToHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

} // namespace

std::string WebSessions::Open(double now) {
    // Expired sessions are only swept when someone signs in; one ending exactly at `now` goes too,
    // matching the strict test in IsOpen.
    for (auto it = m_expiry.begin(); it != m_expiry.end();)
        it = it->second <= now ? m_expiry.erase(it) : std::next(it);
    std::string token = RandomToken();
    // `now` counts days, so 0.5 adds twelve hours: a sign-in at 45000.25 stays open until
    // 45000.75.
    m_expiry[token] = now + kLifetimeDays;
    return token;
}

bool WebSessions::IsOpen(const std::string& token, double now) {
    const auto found = m_expiry.find(token);
    return found != m_expiry.end() && found->second > now;
}

void WebSessions::Close(const std::string& token) {
    // Erasing a token that is not in the map changes nothing.
    m_expiry.erase(token);
}

} // namespace tevrix
