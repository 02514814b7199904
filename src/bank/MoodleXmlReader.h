// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"

#include <stdexcept>
#include <string_view>

namespace tevrix {

// Input that is not a question bank of the format asked for.
class BankFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a Moodle XML bank with libxml2's recovering parser: HTML entities
// (&nbsp;, &laquo;) are read as their characters, markup that is not well
// formed as far as the parser can repair it. Files embedded in the texts
// are decoded (a file that does not decode is marked damaged), the old
// <image>/<image_base64> picture of a question becomes a file of its text.
// Throws BankFormatError when the input holds no <quiz>.
BankReading ReadMoodleXml(std::string_view xml);

} // namespace tevrix
