// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultTest.h"

#include <string>
#include <vector>

namespace tevrix {

// The runs of a test as an XLSX workbook of one sheet named `sheetName`: a
// header row of the results table's column names (frozen, with a filter),
// then one row per run. Numbers are numbers, dates are dates
// (dd.mm.yyyy hh:mm:ss), texts are Unicode; the masks are their one-line
// texts. Returns the file's bytes; throws IoError when the workbook cannot
// be written.
std::string ResultsWorkbook(const std::vector<TResultTest>& runs, const std::string& sheetName);

} // namespace tevrix
