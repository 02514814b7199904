// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Hex.h"

namespace tevrix {

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Casting to unsigned keeps bytes above 0x7F in range 0..255, so 0xAB becomes "ab".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

} // namespace tevrix
