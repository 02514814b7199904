// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/TeacherCommandLine.h"
#include "teacher/store/ReportStore.h"

#include <functional>

namespace tevrix::teacher {

// Each returns the program's exit status: 0 done, 1 failed (said on
// standard error).
// The teacher's pages, run on the calling thread while the stations are
// served on another: Run returns once Stop is called (from any thread).
struct PagesHooks {
    std::function<void(ReportStore& store)> Run;
    std::function<void()> Stop;
};

int RunServe(const ServeOptions& options, const PagesHooks& pages = {});
int RunExport(const ExportOptions& options);

} // namespace tevrix::teacher
