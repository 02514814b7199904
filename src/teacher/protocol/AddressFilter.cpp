// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/AddressFilter.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>

namespace tevrix::teacher {
namespace {

// The first 12 bytes of an IPv4-mapped IPv6 address (::ffff:a.b.c.d). Each IPv4 address is stored
// and compared in this form, so one 128-bit comparison serves both families.
constexpr std::array<uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

std::array<uint8_t, 16> Mapped(const in_addr& v4) {
    std::array<uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), kMappedPrefix.data(), kMappedPrefix.size());
    // in_addr is already in network byte order, so its 4 bytes are copied as they are.
    std::memcpy(bytes.data() + 12, &v4, 4);
    return bytes;
}

bool IsMapped(const std::array<uint8_t, 16>& bytes) {
    return std::memcmp(bytes.data(), kMappedPrefix.data(), kMappedPrefix.size()) == 0;
}

// Returns false for any family other than IPv4 and IPv6. Allows then refuses the address, and
// AddressText shows "?".
bool BytesOf(const sockaddr* address, std::array<uint8_t, 16>& bytes) {
    if (address->sa_family == AF_INET) {
        bytes = Mapped(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
        return true;
    }
    if (address->sa_family == AF_INET6) {
        std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, 16);
        return true;
    }
    return false;
}

} // namespace

void AddressFilter::Allow(const std::string& network) {
    const size_t slash = network.find('/');
    // With no '/', npos makes substr take the whole text as the host.
    const std::string host = network.substr(0, slash);
    Network entry;
    int hostBits;
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        entry.Bytes = Mapped(v4);
        hostBits = 32;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        std::memcpy(entry.Bytes.data(), &v6, 16);
        hostBits = 128;
    } else {
        throw std::invalid_argument("\"" + network + "\" is no IP address or network");
    }
    int prefix = hostBits;
    if (slash != std::string::npos) {
        const std::string bits = network.substr(slash + 1);
        const auto [end, error] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
        if (bits.empty() || error != std::errc() || end != bits.data() + bits.size() ||
            prefix < 0 || prefix > hostBits)
            throw std::invalid_argument("\"" + network + "\": the prefix length is 0 to " +
                                        std::to_string(hostBits));
    }
    entry.PrefixBits = prefix + (128 - hostBits);
    m_networks.push_back(entry);
}

bool AddressFilter::Allows(const sockaddr* address) const {
    // With no network, any address passes, even one of another family, because this check comes
    // before BytesOf.
    if (m_networks.empty())
        return true;
    std::array<uint8_t, 16> bytes{};
    if (!BytesOf(address, bytes))
        return false;
    for (const Network& network : m_networks) {
        bool match = true;
        // Bits count from the most significant bit of byte 0. Bit 100, for example, is byte 12
        // with mask 0x80 >> 4 = 0x08. The loop stops at the first bit that differs.
        for (int bit = 0; bit < network.PrefixBits && match; ++bit) {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
            match = (bytes[static_cast<size_t>(bit / 8)] & mask) ==
                    (network.Bytes[static_cast<size_t>(bit / 8)] & mask);
        }
        if (match)
            return true;
    }
    return false;
}

std::string AddressText(const sockaddr* address) {
    std::array<uint8_t, 16> bytes{};
    if (!BytesOf(address, bytes))
        return "?";
    char text[INET6_ADDRSTRLEN] = {};
    // A mapped address, such as an IPv4 station reaching an IPv6 listener, is shown as plain
    // dotted IPv4.
    if (IsMapped(bytes))
        inet_ntop(AF_INET, bytes.data() + 12, text, sizeof text);
    else
        inet_ntop(AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

} // namespace tevrix::teacher
