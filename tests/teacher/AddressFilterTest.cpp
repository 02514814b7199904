// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/AddressFilter.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace tevrix::teacher {
namespace {

// The address as the server's accept() gives it: IPv4, or IPv6 (an IPv4
// station of a dual-stack listener arrives as ::ffff:a.b.c.d).
bool Allows(const AddressFilter& filter, const std::string& address) {
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        return filter.Allows(reinterpret_cast<sockaddr*>(&v4));
    }
    inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr);
    v6.sin6_family = AF_INET6;
    return filter.Allows(reinterpret_cast<sockaddr*>(&v6));
}

struct FilterCase {
    const char* Network;
    const char* Address;
    bool Allowed;
};

class AddressFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AddressFilterTest, AllowsTheNetworkOnly) {
    AddressFilter filter;
    filter.Allow(GetParam().Network);
    EXPECT_EQ(Allows(filter, GetParam().Address), GetParam().Allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressFilterTest,
                         ::testing::Values(FilterCase{"192.168.1.0/24", "192.168.1.77", true},
                                           FilterCase{"192.168.1.0/24", "192.168.2.1", false},
                                           FilterCase{"192.168.1.0/24", "::ffff:192.168.1.5", true},
                                           FilterCase{"192.168.1.0/24", "::ffff:10.1.1.5", false},
                                           FilterCase{"10.0.0.7", "10.0.0.7", true},
                                           FilterCase{"10.0.0.7", "10.0.0.8", false},
                                           FilterCase{"0.0.0.0/0", "203.0.113.9", true},
                                           FilterCase{"fd00::/8", "fd12::1", true},
                                           FilterCase{"fd00::/8", "fe80::1", false},
                                           FilterCase{"172.16.0.0/12", "172.31.255.255", true},
                                           FilterCase{"172.16.0.0/12", "172.32.0.0", false}));

TEST(AddressFilterErrors, WrongNetworksAreRefused) {
    for (const char* wrong :
         {"192.168.1.0/33", "192.168.1", "school", "10.0.0.0/", "fd00::/129", "10.0.0.0/-1"}) {
        AddressFilter filter;
        EXPECT_THROW(filter.Allow(wrong), std::invalid_argument) << wrong;
    }
}

TEST(AddressFilterErrors, WithoutNetworksEveryoneMayConnect) {
    EXPECT_TRUE(Allows(AddressFilter{}, "203.0.113.9"));
}

} // namespace
} // namespace tevrix::teacher
