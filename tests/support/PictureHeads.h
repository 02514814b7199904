// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevrix::testing {

// The signature and IHDR chunk of a PNG file of the given size: all a
// reader of headers looks at, nothing a decoder could show.
inline std::string PngHead(uint32_t width, uint32_t height, uint8_t depth = 8) {
    const auto bigEndian = [](uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) +
           bigEndian(height) + static_cast<char>(depth) + std::string("\x02\0\0\0", 4) +
           bigEndian(0);
}

// Bytes as the hexadecimal digits an RTF picture holds them in.
inline std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

} // namespace tevrix::testing
