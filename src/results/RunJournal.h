// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/KeyedChecksum.h"
#include "results/ResultTest.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tevrix {

// The answer journal of a run under way: what the station needs to take the
// run up again after the computer stopped in the middle of it.
//
// Layout, integers little-endian, text = int32 byte length + bytes (UTF-8),
// integer array = int32 count + int32 values:
//   "TevrixRunJournal1"           17 bytes, the signature
//   entries, one after the other, each
//     uint32  payload length n (at most kMaxJournalEntry)
//     byte    kind (1 identity, 2 checked task, 3 finished run)
//     n bytes payload
//     32      HMAC-SHA-256 under the test's ResultKey of: the previous
//             entry's checksum (32 zero bytes before the first), the kind
//             and the payload; chaining them means no entry can be dropped,
//             moved or copied from another journal without the key.
// Payloads:
//   identity  TestUId text, TestFileCRC uint32, TestFileName text, RunId
//             text, UserName text, UserGroup text, TimeBegin double,
//             TaskOrder array, int32 number of tasks of the test, then per
//             task its variant order (an array, empty when not used)
//   checked   position int32, AskedMaxScore int32, PositionStates array,
//             the result record stream as it stands after the check
//   finished  the graded result record stream, written before the outputs
// The writer appends one entry at a time and flushes it to disk, so a cut
// can only leave the last entry incomplete; a reader ignores such a tail.
inline constexpr std::string_view kRunJournalSignature = "TevrixRunJournal1";
inline constexpr uint32_t kMaxJournalEntry = 64u * 1024 * 1024;

enum class RunJournalEntryKind : uint8_t {
    Identity = 1,
    Checked = 2,
    Finished = 3,
};

struct RunJournalIdentity {
    std::string TestUId;
    uint32_t TestFileCRC = 0;
    std::string TestFileName;
    std::string RunId;
    std::string UserName;
    std::string UserGroup;
    double TimeBegin = 0;
    std::vector<int32_t> TaskOrder;
    // Per task of the test (by task index): the order its variants or number
    // fields are shown in for the whole run.
    std::vector<std::vector<int32_t>> VariantOrders;
};

struct RunJournalCheck {
    int32_t Position = 0; // the position just checked
    int32_t AskedMaxScore = 0;
    std::vector<int32_t> PositionStates;
    TResultTest Record; // the serialised fields after the check
};

struct RunJournalContents {
    RunJournalIdentity Identity;
    std::vector<RunJournalCheck> Checks;
    std::optional<TResultTest> Finished;
    bool TornTail = false; // an incomplete last entry was left out
};

enum class RunJournalStatus {
    Whole,      // the identity and every whole entry check out
    NoIdentity, // the run had not begun to be written: nothing to take up
    Damaged,    // not a journal, or an entry fails its checksum
};

struct RunJournalReading {
    RunJournalStatus Status = RunJournalStatus::NoIdentity;
    RunJournalContents Contents;
};

// Makes the bytes of a journal's entries, each chained to the one before.
class RunJournalEncoder {
public:
    explicit RunJournalEncoder(std::string key) : m_key(std::move(key)) {}
    // The signature and the identity: the start of a new journal.
    std::string Begin(const RunJournalIdentity& identity);
    std::string Checked(const RunJournalCheck& check);
    std::string Finished(const TResultTest& record);

private:
    std::string Entry(RunJournalEntryKind kind, const std::string& payload);

    std::string m_key;
    KeyedChecksumValue m_previous{};
};

// Reads a journal and checks every entry under `key`.
RunJournalReading ReadRunJournal(std::span<const uint8_t> bytes, std::string_view key);

// The identity as written, unchecked (the key is in the test, which it
// names); none when the journal does not get that far.
std::optional<RunJournalIdentity> PeekRunJournalIdentity(std::span<const uint8_t> bytes);

} // namespace tevrix
