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

// How the CSV is written. The plain form is RFC 4180 with a decimal point;
// the spreadsheet form is what Excel and LibreOffice Calc with Russian
// settings open by a double click: the byte-order mark tells them UTF-8,
// ';' is their list separator and ',' their decimal sign. There dates in
// "dd.mm.yyyy hh:nn:ss" become dates, and a text that would start a formula
// (a pupil may type any name) gets an apostrophe in front, so it stays text.
struct CsvStyle {
    char Separator;
    char DecimalSign;
    const char* LineEnd;
    bool ForSpreadsheet;
};
inline constexpr CsvStyle kPlainCsv{',', '.', "\n", false};
inline constexpr CsvStyle kSpreadsheetCsv{';', ',', "\r\n", true};

// The runs as CSV: a header row of the column names, then one row per run;
// dates as "dd.mm.yyyy hh:nn:ss", masks as their texts; fields quoted
// (quotes doubled) when they hold the separator, a quote or a line break.
std::string ResultsCsv(const std::vector<TResultTest>& runs, const CsvStyle& style = kPlainCsv);

} // namespace tevrix
