// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Task.h"
#include "model/Test.h"

#include <string>
#include <vector>

namespace tevrix {

// A task that could not be written, or what a written one lost.
struct ExportNote {
    size_t Task = 0; // from 1
    bool Written = false;
    std::string Text;
};

// The tasks of a test as a Moodle XML question bank: a category per theme
// (written where the theme changes, so the tasks keep their order), a
// description before a task with an introduction, pictures embedded. Kinds
// no Moodle type judges the same (true or false per variant, a point on a
// picture, composing a word, several numbers) are left out with a note.
// The files the tasks name are read from `fileFolder` (the loaded test's
// temporary folder).
std::string WriteMoodleXml(const TTest& test, const TTaskList& tasks, const std::string& fileFolder,
                           std::vector<ExportNote>& notes);

} // namespace tevrix
