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

// GIFT and Aiken banks are UTF-8; one that is not (saved by an old editor
// in the Russian code page) is read as Windows-1251, and `recoded` says so.
// Moodle XML names its own encoding and is left as it is.
std::string BankTextAsUtf8(std::string content, BankFormat format, bool& recoded);

// Reads a bank in the given format; throws BankFormatError (MoodleXmlReader.h)
// for content that is no bank of that format.
BankReading ReadBank(std::string_view content, BankFormat format);

} // namespace tevrix
