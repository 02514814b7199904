// SPDX-License-Identifier: GPL-3.0-or-later
// tvf export TEST.tvf -o BANK.xml [--password P]: the tasks of a test as a
// Moodle XML question bank.
#include "Commands.h"
#include "bank/MoodleXmlWriter.h"
#include "model/TestLoader.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>

namespace tevrix::tool {

// Arguments are parsed the way dump parses them: -o and --password each take the next argument,
// and the single positional argument is the test. Both the test and -o are required.
int ExportCommand(const Arguments& args) {
    std::string input;
    std::string output;
    std::optional<std::string> password;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--password" && i + 1 < args.size())
            password = args[++i];
        else if (input.empty() && !args[i].empty() && args[i][0] != '-')
            input = args[i];
        else
            throw UsageError{"unexpected argument \"" + args[i] + "\""};
    }
    if (input.empty() || output.empty())
        throw UsageError{input.empty() ? "no test file given" : "no output file given (-o)"};

    LoadTestOutcome loaded = LoadTest(input, nullptr, [&] { return password; });
    switch (loaded.Status) {
    case LoadTestStatus::Loaded: break;
    case LoadTestStatus::NotFound: throw ToolError{"no such file: " + input};
    case LoadTestStatus::Cancelled:
        throw ToolError{"the test is protected by a password; give it with --password"};
    // Failures other than a missing file or a missing password are reported with the loader's
    // Result message.
    default: throw ToolError(loaded.Result.MessageText());
    }
    std::vector<ExportNote> notes;
    const std::string xml = WriteMoodleXml(*loaded.Test, loaded.Tasks, loaded.Test->TempDir, notes);
    // Counts the notes for tasks that were not written at all. Notes with Written set describe
    // something lost from a task that was written. Every note is printed with its task number.
    const auto left = static_cast<size_t>(std::count_if(
        notes.begin(), notes.end(), [](const ExportNote& note) { return !note.Written; }));
    for (const ExportNote& note : notes)
        std::printf("task %zu: %s%s\n", note.Task,
                    note.Written ? "lost: " : "not written: ", note.Text.c_str());
    // When nothing could be written, the bank is not saved. A test with no tasks and no notes also
    // lands here, since 0 equals 0.
    if (left == loaded.Tasks.size())
        throw ToolError{input + ": no task a Moodle question type can hold; " + output +
                        " is not written"};
    try {
        WriteFileAtomically(output, xml);
    } catch (const IoError& failure) {
        // I/O failures become ToolError, so they are reported as a failed command.
        throw ToolError{failure.what()};
    }
    // For example, 10 tasks with 2 not written print "10 tasks: 8 written, 2 not written".
    std::printf("%zu tasks: %zu written, %zu not written\n", loaded.Tasks.size(),
                loaded.Tasks.size() - left, left);
    return 0;
}

} // namespace tevrix::tool
