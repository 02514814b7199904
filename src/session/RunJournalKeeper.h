// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DurableAppendFile.h"
#include "results/RunJournal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevrix {

// The journal's file name for a test's runs on one computer: the result
// folder may be shared by many stations, each keeping its own journal.
// Empty when the test's UId cannot name a file.
std::string RunJournalFileName(const std::string& computerName, const std::string& testUId);

// The journals of this computer's unfinished runs in a folder, oldest first.
std::vector<std::string> RunJournalsIn(const std::string& folder, const std::string& computerName);

// A journal that cannot be trusted is moved aside under a name of its own
// (".damaged" added), where the teacher finds it; returns that name.
std::string SetRunJournalAside(const std::string& path);

// Writes the journal of the run under way: created with the run's identity,
// one entry appended and on the disk after each checked task, removed when
// the run's outputs are written. A failure to write ends the journal for
// this run (the run goes on without it): the call that failed returns the
// system's words, to be shown once.
class RunJournalKeeper {
public:
    // None, or what went wrong in the system's words.
    using Failure = std::optional<std::string>;

    RunJournalKeeper() = default;

    // A new journal at `path`, replacing any there.
    Failure Begin(const std::string& path, const std::string& key,
                  const RunJournalIdentity& identity);
    // The journal of a run taken up again: rewritten whole with the identity
    // and the last checked task, then continued.
    Failure Continue(const std::string& path, const std::string& key,
                     const RunJournalIdentity& identity, const RunJournalCheck* last);
    Failure Checked(const RunJournalCheck& check);
    Failure Finished(const TResultTest& record);
    // The run's outputs are written: the journal goes.
    void Remove();
    bool Open() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }

private:
    Failure Start(const std::string& path, const std::string& bytes);
    Failure Append(const std::string& bytes);
    Failure Fail(const std::string& what);

    std::string m_path;
    std::optional<RunJournalEncoder> m_encoder;
    std::unique_ptr<DurableAppendFile> m_file;
};

} // namespace tevrix
