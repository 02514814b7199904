// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tevrix {

// HMAC-SHA-256 of `data` under `key`: a checksum that only a holder of the
// key can make, so bytes edited without it are found out.
using KeyedChecksumValue = std::array<uint8_t, 32>;
KeyedChecksumValue KeyedChecksum(std::string_view key, std::string_view data);

} // namespace tevrix
