// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Hex.h"

#include <cstdint>
#include <string>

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

} // namespace tevrix::testing
