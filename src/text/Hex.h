// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tevrix {

// Each byte as two lower-case hexadecimal digits.
std::string ToHex(std::string_view bytes);

} // namespace tevrix
