// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tevrix::teacher {

// One line on the server's log (standard error), stamped with the local
// time: what a teacher or a school's administrator reads when something is
// amiss. Lines from many threads never mix.
void Log(const std::string& message);

} // namespace tevrix::teacher
