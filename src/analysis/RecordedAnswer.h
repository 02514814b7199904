// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Task.h"
#include "rules/EnteredAnswer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevrix {

// An answer as the result record keeps it, read back into what the pupil had
// entered, so that it can be judged again. The record writes kinds 1 to 5 in
// the task's own variant order, so the slots here show variant s in slot s;
// number fields carry the label of the number they showed, which gives
// their order back when the labels tell the numbers apart.
struct RecordedAnswer {
    std::vector<int32_t> VariantOrder;
    EnteredAnswer Answer;
    // The decimal separator the pupil typed numbers with ('.' or ',').
    char DecimalSeparator = '.';

    // Reads `text` as an answer to `task`. Numbers outside the task's
    // variants and unreadable parts count as nothing entered.
    static RecordedAnswer Read(const TTask& task, const std::string& text);
};

// The variants (0-based, in the task's own order) an answer of a single or
// multiple choice task chose; empty for other kinds.
std::vector<int> ChosenVariants(const TTask& task, const std::string& text);

} // namespace tevrix
