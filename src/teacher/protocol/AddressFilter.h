// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sockaddr;

namespace tevrix::teacher {

// The networks stations may connect from ("192.168.1.0/24", "10.0.0.5",
// "fd00::/8"). Without any network every address may connect. An IPv4
// station reaching a server that listens on IPv6 is matched by its IPv4
// address.
class AddressFilter {
public:
    // Adds a network; throws std::invalid_argument naming what is wrong.
    void Allow(const std::string& network);
    bool Allows(const sockaddr* address) const;
    bool Empty() const { return m_networks.empty(); }

private:
    struct Network {
        std::array<uint8_t, 16> Bytes{}; // IPv4 as ::ffff:a.b.c.d
        int PrefixBits = 0;              // of the 128
    };
    std::vector<Network> m_networks;
};

// The text of a station's address, IPv4 without its IPv6 mapping.
std::string AddressText(const sockaddr* address);

} // namespace tevrix::teacher
