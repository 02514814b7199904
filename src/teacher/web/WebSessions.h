// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

namespace tevrix {

// The signed-in browsers: each holds a random token in its cookie, valid for
// a working day after the sign-in. Kept in memory: restarting the server
// signs everybody out.
class WebSessions {
public:
    static constexpr double kLifetimeDays = 0.5;

    // A new session from `now` (OLE date); returns its token.
    std::string Open(double now);
    // Whether `token` is a session open at `now`.
    bool IsOpen(const std::string& token, double now);
    void Close(const std::string& token);

private:
    std::map<std::string, double> m_expiry; // token -> end
};

} // namespace tevrix
