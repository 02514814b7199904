// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Strings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tevrix {

// A number as banks write it ("3.14", "-2", "1e3"), blanks around it
// allowed, whatever the locale; nothing for any other text.
inline std::optional<double> ReadBankNumber(std::string_view text) {
    text = TrimView(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back as the same double, whatever the locale.
inline std::string WriteBankNumber(double value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace tevrix
