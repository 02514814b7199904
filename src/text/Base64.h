// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tevrix {

// Base64 of RFC 4648 with padding.
std::string Base64Encode(std::string_view bytes);
// Decodes base64, skipping blanks and line breaks; nothing when another
// character or a wrong length shows the text is no base64.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace tevrix
