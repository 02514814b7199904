// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"

#include <string_view>

namespace tevrix {

// Reads a GIFT bank (UTF-8) question by question: a question that cannot be
// read (an unterminated brace, answers without a question) is a problem with
// its line, and the reading goes on with the next one. A blank line inside
// braces is read as part of the answers when the answers go on after it;
// a $CATEGORY: line ends the question before it even without a blank line.
BankReading ReadGift(std::string_view text);

} // namespace tevrix
