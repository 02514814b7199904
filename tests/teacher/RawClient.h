// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A client that sends whatever bytes a test gives it, hostile ones included,
// and reads what the server answers.

#include <chrono>
#include <string>

namespace tevrix::testing {

class RawClient {
public:
    // Connects to 127.0.0.1:`port`; throws std::runtime_error.
    explicit RawClient(int port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // What arrives until the server closes, or `wait` passes; `closed`
    // tells which.
    std::string ReceiveUntilClosed(std::chrono::milliseconds wait, bool* closed = nullptr);
    // The next line without its CR LF; empty when none came within `wait`.
    std::string ReceiveLine(std::chrono::milliseconds wait = std::chrono::seconds(10));

private:
    int m_fd = -1;
    std::string m_buffer;
};

} // namespace tevrix::testing
