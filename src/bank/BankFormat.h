// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"

#include <optional>
#include <string>
#include <string_view>

namespace tevrix {

enum class BankFormat { MoodleXml, Gift, Aiken };

// "moodle-xml", "gift", "aiken" and back.
std::optional<BankFormat> BankFormatNamed(std::string_view name);
const char* BankFormatName(BankFormat format);

// The format the content shows: XML with a <quiz>, Aiken's "ANSWER:" lines,
// or GIFT's braces; nothing when it is none of them.
std::optional<BankFormat> DetectBankFormat(std::string_view content);

// Reads a bank in the given format; throws BankFormatError (MoodleXmlReader.h)
// for content that is no bank of that format.
BankReading ReadBank(std::string_view content, BankFormat format);

} // namespace tevrix
