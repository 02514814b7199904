// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/TeacherCommandLine.h"

namespace tevrix::teacher {

// Each returns the program's exit status: 0 done, 1 failed (said on
// standard error).
int RunServe(const ServeOptions& options);
int RunExport(const ExportOptions& options);

} // namespace tevrix::teacher
