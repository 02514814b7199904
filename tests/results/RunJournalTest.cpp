// SPDX-License-Identifier: GPL-3.0-or-later
// The answer journal: what is written reads back; a cut anywhere in the
// last entry leaves the entries before it; any edit without the key, a
// dropped or moved entry, or the wrong key is found out.
#include "results/RunJournal.h"
#include "support/CaseNames.h"
#include "support/ResultRecords.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::RecordBytes;

// The key every journal here is encoded with and, by default, read with; only the wrong-key case
// reads with another.
constexpr const char* kKey = "ключ результатов";

// Every field gets a value that differs from a default, so each round-trip check can tell a kept
// field from a lost one; VariantOrders has an empty list between two filled ones.
RunJournalIdentity Identity() {
    RunJournalIdentity identity;
    identity.TestUId = "{11111111-2222-3333-4444-555555555555}";
    identity.TestFileCRC = 0xCAFEBABE;
    identity.TestFileName = "/tests/дроби.tvf";
    identity.RunId = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    identity.UserName = "Иванов Иван";
    identity.UserGroup = "10 А";
    identity.TimeBegin = 45672.375;
    identity.TaskOrder = {2, 0, 1};
    identity.VariantOrders = {{1, 0, 2}, {}, {3, 2, 1, 0}};
    return identity;
}

// Values are derived from `position`, so the two checks of a journal differ. Position 0 gives
// AskedMaxScore 2 and states {1, 0, -1}; position 1 gives 4 and {1, 1, -1}. The record holds three
// tasks, with an answer and mask only at `position`; Score is right × 1.5, so right 2 gives 3.0.
RunJournalCheck Check(int position, int right) {
    RunJournalCheck check;
    check.Position = position;
    check.AskedMaxScore = 2 * (position + 1);
    check.PositionStates = {1, position > 0 ? 1 : 0, -1};
    check.Record = TResultTest::Create(3);
    check.Record.UserName = "Иванов Иван";
    check.Record.RightCount = right;
    check.Record.Score = right * 1.5;
    check.Record.Duration = 40 + position;
    check.Record.SetAnswer(position, "1;3;");
    check.Record.SetResultMask(position, 2);
    return check;
}

// A journal of a run with two checked tasks; `ends` marks where each entry
// ends (the signature and identity first).
struct Journal {
    // The encoded journal, entries one after another.
    std::string Bytes;
    // Ends[0] is the end of what Begin wrote, Ends[1] and Ends[2] the ends of the two checks,
    // Ends[3] the end of the finish entry when there is one.
    std::vector<size_t> Ends;
};

// One encoder writes the entries in order: Begin, a check for positions 0 and 1 (with 1 and 2
// right), then Finished if asked. Each end is recorded right after its append, so Ends always
// matches Bytes.
Journal TwoChecks(bool finished = false) {
    RunJournalEncoder encoder(kKey);
    Journal journal;
    journal.Bytes = encoder.Begin(Identity());
    journal.Ends.push_back(journal.Bytes.size());
    for (int position = 0; position < 2; ++position) {
        journal.Bytes += encoder.Checked(Check(position, position + 1));
        journal.Ends.push_back(journal.Bytes.size());
    }
    if (finished) {
        // The finish entry reuses the second check's record with an end reason and a mark, giving
        // the read-back test its Mark of 5.
        TResultTest graded = Check(1, 2).Record;
        graded.EndReason = RunEndReason::Finished;
        graded.Mark = 5;
        journal.Bytes += encoder.Finished(graded);
        journal.Ends.push_back(journal.Bytes.size());
    }
    return journal;
}

// Reads with kKey unless a test passes another key.
RunJournalReading Read(const std::string& bytes, std::string_view key = kKey) {
    return ReadRunJournal(AsBytes(bytes), key);
}

TEST(RunJournal, ReadsBackWhatWasWritten) {
    const RunJournalReading reading = Read(TwoChecks(true).Bytes);
    ASSERT_EQ(reading.Status, RunJournalStatus::Whole);
    const RunJournalContents& contents = reading.Contents;
    const RunJournalIdentity expected = Identity();
    EXPECT_EQ(contents.Identity.TestUId, expected.TestUId);
    EXPECT_EQ(contents.Identity.TestFileCRC, expected.TestFileCRC);
    EXPECT_EQ(contents.Identity.TestFileName, expected.TestFileName);
    EXPECT_EQ(contents.Identity.RunId, expected.RunId);
    EXPECT_EQ(contents.Identity.UserName, expected.UserName);
    EXPECT_EQ(contents.Identity.UserGroup, expected.UserGroup);
    EXPECT_EQ(contents.Identity.TimeBegin, expected.TimeBegin);
    EXPECT_EQ(contents.Identity.TaskOrder, expected.TaskOrder);
    EXPECT_EQ(contents.Identity.VariantOrders, expected.VariantOrders);
    ASSERT_EQ(contents.Checks.size(), 2u);
    for (int position = 0; position < 2; ++position) {
        const RunJournalCheck& check = contents.Checks[size_t(position)];
        const RunJournalCheck written = Check(position, position + 1);
        EXPECT_EQ(check.Position, written.Position);
        EXPECT_EQ(check.AskedMaxScore, written.AskedMaxScore);
        EXPECT_EQ(check.PositionStates, written.PositionStates);
        EXPECT_EQ(RecordBytes(check.Record), RecordBytes(written.Record));
    }
    ASSERT_TRUE(contents.Finished);
    EXPECT_EQ(contents.Finished->Mark, 5);
    EXPECT_EQ(contents.Finished->EndReason, RunEndReason::Finished);
    // The bytes end exactly where the finish entry ends, so nothing after it may count as torn.
    EXPECT_FALSE(contents.TornTail);
}

// Every length the file can have after a cut while an entry was appended.
TEST(RunJournal, ACutLastEntryLeavesTheEntriesBeforeIt) {
    const Journal journal = TwoChecks(true);
    // For each length, `whole` is how many Ends lie at or below it. A length below Ends[0] gives
    // 0, and NoIdentity is expected. A length equal to Ends[1] gives 2: one check, not torn. A
    // length between Ends[2] and Ends[3] gives 3: two checks, a torn tail and no finish. The full
    // length gives 4.
    size_t whole = 0; // entries whole at this length, the identity counted
    for (size_t length = 0; length <= journal.Bytes.size(); ++length) {
        while (whole < journal.Ends.size() && journal.Ends[whole] <= length)
            ++whole;
        SCOPED_TRACE("length " + std::to_string(length));
        const RunJournalReading reading = Read(journal.Bytes.substr(0, length));
        if (whole == 0) {
            EXPECT_EQ(reading.Status, RunJournalStatus::NoIdentity);
            continue;
        }
        ASSERT_EQ(reading.Status, RunJournalStatus::Whole);
        // The finish entry is counted in `whole` but is not a check, hence the cap at 2.
        EXPECT_EQ(reading.Contents.Checks.size(), std::min<size_t>(whole - 1, 2));
        EXPECT_EQ(reading.Contents.Finished.has_value(), whole == 4);
        // Torn whenever the cut falls past the end of the last whole entry, inside the next one.
        EXPECT_EQ(reading.Contents.TornTail, length != journal.Ends[whole - 1]);
    }
}

// Key defaults to kKey, so only a case that names a key reads with another.
struct DamageCase {
    std::string Name;
    std::function<std::string(const Journal&)> Damage;
    std::string Key = kKey;
};

class DamagedJournal : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJournal, IsFoundOut) {
    const Journal journal = TwoChecks();
    // Each damage must be reported as Damaged, not read as Whole with fewer entries.
    EXPECT_EQ(Read(GetParam().Damage(journal), GetParam().Key).Status, RunJournalStatus::Damaged);
}

// Flips the lowest bit of one byte; `at` must lie inside the bytes.
std::string FlipAt(const Journal& journal, size_t at) {
    std::string bytes = journal.Bytes;
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

// The offsets back from Ends[0], Ends[1] and Ends[2] land inside the identity, the first check and
// the last check, as long as each entry is longer than its offset. Ends[2] - 1 is the last byte of
// the journal, since TwoChecks() here has no finish. Byte 3 lies inside what Begin wrote.
INSTANTIATE_TEST_SUITE_P(
    Edits, DamagedJournal,
    ::testing::Values(
        DamageCase{"a byte of the identity",
                   [](const Journal& j) { return FlipAt(j, j.Ends[0] - 40); }},
        DamageCase{"a byte of the first check",
                   [](const Journal& j) { return FlipAt(j, j.Ends[1] - 45); }},
        DamageCase{"a byte of the last check",
                   [](const Journal& j) { return FlipAt(j, j.Ends[2] - 100); }},
        DamageCase{"checksum of the last check",
                   [](const Journal& j) { return FlipAt(j, j.Ends[2] - 1); }},
        DamageCase{"first check dropped",
                   [](const Journal& j) {
                       // Cuts out the bytes from Ends[0] to Ends[1], the first check, and joins
                       // the rest.
                       return j.Bytes.substr(0, j.Ends[0]) + j.Bytes.substr(j.Ends[1]);
                   }},
        DamageCase{"checks swapped",
                   [](const Journal& j) {
                       // Without a finish, everything from Ends[1] on is the second check, so this
                       // gives identity, second check, first check.
                       return j.Bytes.substr(0, j.Ends[0]) + j.Bytes.substr(j.Ends[1]) +
                              j.Bytes.substr(j.Ends[0], j.Ends[1] - j.Ends[0]);
                   }},
        DamageCase{"identity written twice",
                   [](const Journal& j) { return j.Bytes + j.Bytes.substr(17, j.Ends[0] - 17); }},
        DamageCase{"another signature", [](const Journal& j) { return FlipAt(j, 3); }},
        DamageCase{"wrong key", [](const Journal& j) { return j.Bytes; }, "другой ключ"}),
    testing::CaseName);

// Peeking needs no key. A 30-byte prefix is too short to yield an identity, and text that is not a
// journal yields none.
TEST(RunJournal, PeekReadsTheIdentityWithoutTheKey) {
    const std::string bytes = TwoChecks().Bytes;
    const std::optional<RunJournalIdentity> identity = PeekRunJournalIdentity(AsBytes(bytes));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->TestFileName, "/tests/дроби.tvf");
    EXPECT_FALSE(PeekRunJournalIdentity(AsBytes(bytes.substr(0, 30))));
    EXPECT_FALSE(PeekRunJournalIdentity(AsBytes(std::string("not a journal at all"))));
}

} // namespace
} // namespace tevrix
