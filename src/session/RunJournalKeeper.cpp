// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/RunJournalKeeper.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>

namespace tevrix {
namespace {

// A journal's name is this prefix, the computer's name part, "_", the test's UId part and this
// extension; a journal set aside keeps its name and gains the aside extension, so RunJournalsIn no
// longer lists it.
constexpr const char* kJournalPrefix = "TevrixStudent_Journal_";
constexpr const char* kJournalExtension = ".tvj";
constexpr const char* kAsideExtension = ".damaged";

// Letters, digits and a few marks; anything else becomes '_', so a
// computer's name always makes a plain file name.
std::string FileNamePart(const std::string& text) {
    // Each character is kept or replaced one for one, so the part has as many characters as the
    // text: "PC 12/a" becomes "PC_12_a".
    std::string part;
    for (const char c : text)
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ? c : '_';
    return part;
}

std::string Prefix(const std::string& computerName) {
    // The trailing "_" ends the computer's part, so a station named "PC1" does not match the
    // journals of a station named "PC12".
    return kJournalPrefix + FileNamePart(computerName) + "_";
}

} // namespace

std::string RunJournalFileName(const std::string& computerName, const std::string& testUId) {
    // The first and last characters of the UId are dropped, so a UId needs at least three
    // characters to leave anything; a five-character UId keeps its middle three.
    if (testUId.size() < 3)
        return {};
    const std::string name = Prefix(computerName) +
                             FileNamePart(testUId.substr(1, testUId.size() - 2)) +
                             kJournalExtension;
    // A name that fails IsPlainFileName gives the empty string, which callers take as "no journal
    // for this test".
    return IsPlainFileName(name) ? name : std::string();
}

std::vector<std::string> RunJournalsIn(const std::string& folder, const std::string& computerName) {
    namespace fs = std::filesystem;
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    const std::string prefix = Prefix(computerName);
    // The first error ends the listing quietly and the journals found so far are still returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(kJournalExtension) &&
            it->is_regular_file(error))
            found.emplace_back(it->last_write_time(error), it->path().string());
    }
    // Pairs sort by write time first and by path on equal times, giving oldest first with a fixed
    // order for ties.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& entry : found)
        paths.push_back(entry.second);
    return paths;
}

std::string SetRunJournalAside(const std::string& path) {
    std::string aside = path + kAsideExtension;
    // The first free name wins: "x.tvj.damaged", then "x.tvj.1.damaged", "x.tvj.2.damaged" and so
    // on.
    for (int n = 1; FileExists(aside); ++n)
        aside = path + "." + std::to_string(n) + kAsideExtension;
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    // When the rename fails the journal stays where it was and its own path is returned, so the
    // message names the file that exists.
    return error ? path : aside;
}

RunJournalKeeper::Failure RunJournalKeeper::Fail(const std::string& what) {
    // With both dropped, Open() is false and later Checked, Finished and Append do nothing, so the
    // failure is reported by this call only.
    m_file.reset();
    m_encoder.reset();
    return what;
}

RunJournalKeeper::Failure RunJournalKeeper::Start(const std::string& path,
                                                  const std::string& bytes) {
    m_path = path;
    // The old file is closed before the new contents replace it on the disk.
    m_file.reset();
    try {
        // The whole starting contents go to the disk at once; only then is the file opened for the
        // entries appended after it.
        WriteFileAtomically(path, bytes);
        m_file = std::make_unique<DurableAppendFile>(path);
    } catch (const IoError& error) {
        return Fail(error.what());
    }
    return std::nullopt;
}

RunJournalKeeper::Failure RunJournalKeeper::Begin(const std::string& path, const std::string& key,
                                                  const RunJournalIdentity& identity) {
    // Each start takes a fresh encoder for the given key, replacing any from an earlier run.
    m_encoder.emplace(key);
    const std::string bytes = m_encoder->Begin(identity);
    return Start(path, bytes);
}

RunJournalKeeper::Failure RunJournalKeeper::Continue(const std::string& path,
                                                     const std::string& key,
                                                     const RunJournalIdentity& identity,
                                                     const RunJournalCheck* last) {
    m_encoder.emplace(key);
    std::string bytes = m_encoder->Begin(identity);
    // Without a last check the rewritten journal holds the identity alone, as a new one would.
    if (last)
        bytes += m_encoder->Checked(*last);
    return Start(path, bytes);
}

RunJournalKeeper::Failure RunJournalKeeper::Append(const std::string& bytes) {
    // No open journal is not a failure: the journal was never started or has already ended for
    // this run.
    if (!m_file)
        return std::nullopt;
    try {
        m_file->Append(bytes);
    } catch (const IoError& error) {
        return Fail(error.what());
    }
    return std::nullopt;
}

RunJournalKeeper::Failure RunJournalKeeper::Checked(const RunJournalCheck& check) {
    return m_encoder && m_file ? Append(m_encoder->Checked(check)) : std::nullopt;
}

RunJournalKeeper::Failure RunJournalKeeper::Finished(const TResultTest& record) {
    return m_encoder && m_file ? Append(m_encoder->Finished(record)) : std::nullopt;
}

void RunJournalKeeper::Remove() {
    // Only an open journal is deleted, so a journal ended by a failed write stays on the disk for
    // the next start to find.
    const bool open = m_file != nullptr;
    m_file.reset();
    m_encoder.reset();
    if (!open)
        return;
    try {
        RemoveFileDurably(m_path);
    } catch (const IoError&) {
        // A journal left behind holds a finished run: the next start sees
        // that and removes it then.
    }
}

} // namespace tevrix
