// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultTest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevrix {

// One field of a run as a table shows it: the value typed, so that each
// output writes numbers as numbers and dates as dates.
struct ResultCell {
    enum class Type {
        Text,    // Text
        Integer, // Number, a whole number
        Real,    // Number
        Date,    // Number, an OLE date (days since 30 December 1899, local time)
        Mask,    // Text: the mask's one-line text; Integers or Texts: its entries
    };
    Type Kind = Type::Text;
    std::string Text;
    double Number = 0;
    std::vector<int32_t> Integers;
    std::vector<std::string> Texts;
};

// The columns of the results table: every serialised field of the record,
// named and ordered as the record names and orders them.
const std::vector<std::string>& ResultColumnNames();

// The cells of one run, one per column. TestFileCRC is the text of 8
// upper-case hexadecimal digits.
std::vector<ResultCell> ResultCells(const TResultTest& run);

// The runs as CSV: a header row of the column names, then one row per run;
// dates as "dd.mm.yyyy hh:nn:ss", masks as their texts, numbers with "." as
// the decimal point; fields separated by "," and quoted (quotes doubled)
// when they hold a comma, a quote or a line break; rows end with LF.
std::string ResultsCsv(const std::vector<TResultTest>& runs);

} // namespace tevrix
