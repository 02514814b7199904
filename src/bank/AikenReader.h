// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"

#include <string_view>

namespace tevrix {

// Reads an Aiken bank (UTF-8): each question is its text, its options
// "A. ..." or "A) ...", and the line "ANSWER: A". A question without its
// ANSWER line, or naming an option it does not have, is a problem with its
// line; the reading goes on with the next question.
BankReading ReadAiken(std::string_view text);

} // namespace tevrix
