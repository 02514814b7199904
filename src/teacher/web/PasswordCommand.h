// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace tevrix {

// Sets the teacher's password for the pages (`tevrix-teacher password`):
// one line read from `input`, or, when `input` is a terminal, typed twice
// without echo. An empty password is refused. The hash replaces the file
// `path` whole. Messages go to `messages`; returns the exit status.
int SetTeacherPassword(const std::string& path, std::FILE* input, std::FILE* messages);

} // namespace tevrix
