// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Hex.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

// Each byte gives two digits, so "\x00" stays "00"; 'A' and 'b' give 41 and 62.
TEST(HexTest, EveryByteIsTwoLowerCaseDigits) {
    EXPECT_EQ(ToHex(""), "");
    EXPECT_EQ(ToHex(std::string("\x00\x0f\x10\x9a\xff", 5)), "000f109aff");
    EXPECT_EQ(ToHex("Ab"), "4162");
}

} // namespace
} // namespace tevrix
