// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/RunReportBlocks.h"
#include "support/ByteBuilder.h"
#include "support/ResultRecords.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::ByteBuilder;

// Checks the byte layout of the three run-report blocks, and checks that their readers turn those
// bytes back into the same fields. Expected bytes are built with ByteBuilder, whose Text puts a
// 4-byte length before the characters. They are compared as strings so that a mismatch prints the
// bytes. InfoBeginBlock carries a record's start fields, InfoProcessBlock carries a progress flag
// and the counts after a check, and ResultRecordBlock carries the whole record stream. Each Read
// function must reject a block that ends early, has bytes left over or gives a text a negative
// length.
constexpr const char* kRunId = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

// Copies the bytes one for one into a string so EXPECT_EQ can compare blocks and print them.
std::string AsString(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The record of a 20-task run of pupil "Иванов Иван" as its start leaves it.
TResultTest StartedRecord() {
    // Only the fields the begin block writes are set here; the tests that need counts and a score
    // set those themselves on a copy.
    TResultTest record = TResultTest::Create(25);
    record.UserName = "Иванов Иван";
    record.UserGroup = "10 А";
    record.ComputerName = "CLASS-PC7";
    record.ComputerUserName = "pupil";
    record.TestTitle = "Дроби";
    record.TestFileName = "C:\\Tests\\drobi.tvf";
    record.TestFileCRC = 0xDEADBEEF;
    record.TestUId = "{11111111-2222-3333-4444-555555555555}";
    record.TaskCount = 20;
    record.MaxScore = 37;
    return record;
}

TEST(RunReportBlocksTest, InfoBeginHoldsTheStartFieldsInOrder) {
    // Field order is the contract: the run id, the six record texts, the file CRC as unsigned, the
    // task id, then TaskCount and MaxScore as signed 32-bit numbers.
    const std::string expected = ByteBuilder()
                                     .Text(kRunId)
                                     .Text("\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED")
                                     .Text("10 \xC0")
                                     .Text("CLASS-PC7")
                                     .Text("pupil")
                                     .Text("\xC4\xF0\xEE\xE1\xE8")
                                     .Text("C:\\Tests\\drobi.tvf")
                                     .UInt32(0xDEADBEEF)
                                     .Text("{11111111-2222-3333-4444-555555555555}")
                                     .Int32(20)
                                     .Int32(37)
                                     .Bytes();
    EXPECT_EQ(AsString(InfoBeginBlock(kRunId, StartedRecord())), expected);
}

TEST(RunReportBlocksTest, InfoBeginEndsWithTaskCountAndMaxScore) {
    const std::string block = AsString(InfoBeginBlock(kRunId, StartedRecord()));
    ASSERT_GE(block.size(), 8u);
    // The last 8 bytes are two little-endian 32-bit numbers: 0x14 is TaskCount 20 and 0x25 is
    // MaxScore 37.
    EXPECT_EQ(block.substr(block.size() - 8), std::string("\x14\0\0\0\x25\0\0\0", 8));
}

TEST(RunReportBlocksTest, InfoProcessIs71BytesOfTheCountsAfterACheck) {
    TResultTest record = StartedRecord();
    record.DoneCount = 3;
    record.RightCount = 2;
    record.WrongCount = 1;
    record.NoAnswerCount = 0;
    record.Score = 2.5;
    record.AskedMaxScore = 4;
    const std::string block = AsString(InfoProcessBlock(kRunId, true, record));
    // 71 = 4 + 38 for the length-prefixed run id, 1 for the flag, 4 × 4 for the four counts, 8 for
    // the score and 4 for AskedMaxScore.
    EXPECT_EQ(block.size(), 71u);
    EXPECT_EQ(block, ByteBuilder()
                         .Text(kRunId)
                         .Byte(1)
                         .Int32(3)
                         .Int32(2)
                         .Int32(1)
                         .Int32(0)
                         .Double(2.5)
                         .Int32(4)
                         .Bytes());
}

TEST(RunReportBlocksTest, InfoProcessCarriesTheProgressFlagAsOneByte) {
    const std::string block = AsString(InfoProcessBlock(kRunId, false, StartedRecord()));
    // The flag byte sits right after the run id's 4-byte length and its 38 characters, so false
    // must land there as a zero byte.
    EXPECT_EQ(block[4 + 38], '\0');
    // The size stays the same whatever the flag and the counts are.
    EXPECT_EQ(block.size(), 71u);
}

TEST(RunReportBlocksTest, ResultBlockIsTheResultRecordStream) {
    const TResultTest record = testing::SampleRecord();
    EXPECT_EQ(AsString(ResultRecordBlock(record)), testing::RecordBytes(record));
}

TEST(RunReportBlocksReadTest, EachBlockReadsBackAsItWasWritten) {
    const TResultTest record = StartedRecord();
    const InfoBeginReport begin = ReadInfoBeginBlock(InfoBeginBlock(kRunId, record));
    EXPECT_EQ(begin.RunId, kRunId);
    EXPECT_EQ(begin.UserName, "Иванов Иван");
    EXPECT_EQ(begin.UserGroup, "10 А");
    EXPECT_EQ(begin.ComputerName, "CLASS-PC7");
    EXPECT_EQ(begin.ComputerUserName, "pupil");
    EXPECT_EQ(begin.TestTitle, "Дроби");
    EXPECT_EQ(begin.TestFileName, "C:\\Tests\\drobi.tvf");
    EXPECT_EQ(begin.TestFileCRC, 0xDEADBEEF);
    EXPECT_EQ(begin.TestUId, record.TestUId);
    EXPECT_EQ(begin.TaskCount, 20);
    EXPECT_EQ(begin.MaxScore, record.MaxScore);

    TResultTest counts = record;
    counts.DoneCount = 3;
    counts.RightCount = 2;
    counts.WrongCount = 1;
    counts.NoAnswerCount = 0;
    // 2.75 is exactly representable as a double, so the score read back can be compared with
    // EXPECT_EQ.
    counts.Score = 2.75;
    counts.AskedMaxScore = 4;
    const InfoProcessReport progress = ReadInfoProcessBlock(InfoProcessBlock(kRunId, true, counts));
    EXPECT_EQ(progress.RunId, kRunId);
    EXPECT_TRUE(progress.ServerProgressFlag);
    EXPECT_EQ(progress.DoneCount, 3);
    EXPECT_EQ(progress.RightCount, 2);
    EXPECT_EQ(progress.WrongCount, 1);
    EXPECT_EQ(progress.Score, 2.75);
    EXPECT_EQ(progress.AskedMaxScore, 4);

    const TResultTest sample = testing::SampleRecord();
    // Records are compared through their byte streams rather than field by field.
    EXPECT_EQ(testing::RecordBytes(ReadResultRecordBlock(ResultRecordBlock(sample))),
              testing::RecordBytes(sample));
}

TEST(RunReportBlocksReadTest, ABlockThatEndsEarlyOrRunsOnOrHasANegativeTextDoesNotParse) {
    std::vector<uint8_t> progress = InfoProcessBlock(kRunId, false, StartedRecord());
    std::vector<uint8_t> shorter(progress.begin(), progress.end() - 1);
    std::vector<uint8_t> longer = progress;
    longer.push_back(0);
    std::vector<uint8_t> negative = progress;
    // Index 3 is the high byte of the little-endian length, so 0xFF makes the length negative
    // while the block keeps its size.
    negative[3] = 0xFF; // the RunId's length, now negative
    // Each fault on its own must raise FormatError rather than return a partial report.
    for (const auto& block : {shorter, longer, negative})
        EXPECT_THROW(ReadInfoProcessBlock(block), FormatError);
    std::vector<uint8_t> result = ResultRecordBlock(testing::SampleRecord());
    // A single trailing byte after a complete record must also be refused.
    result.push_back(1);
    EXPECT_THROW(ReadResultRecordBlock(result), FormatError);
    // Ten bytes are too few to hold the begin block's fields, so reading must stop with an error.
    EXPECT_THROW(ReadInfoBeginBlock(std::vector<uint8_t>(10, 0)), FormatError);
}

} // namespace
} // namespace tevrix
