// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/RunReportBlocks.h"

#include "io/BinaryReader.h"
#include "io/BinaryWriter.h"
#include "text/Cp1251.h"

namespace tevrix {
namespace {

// The readers below read each text back as a 32-bit length and then that many Windows-1251 bytes.
void WriteText(BinaryWriter& writer, std::string_view text) {
    writer.WriteText(Utf8ToCp1251(text));
}

// A text of a block: a negative length is damage here, where the binary
// reader of older files would take it as empty.
std::string ReadText(BinaryReader& reader) {
    const int32_t length = reader.ReadInt32();
    if (length < 0)
        throw FormatError("a text of negative length");
    // The cast is sound once negative lengths are refused, and the bound is checked before any
    // byte of the text is read.
    if (static_cast<size_t>(length) > BinaryReader::kMaxTextLength)
        throw FormatError("text too long");
    return Cp1251ToUtf8(reader.ReadBytes(static_cast<size_t>(length)));
}

// Leftover bytes mean the sender's layout differs from the one just read, so the block is refused
// rather than partly used.
void ExpectEnd(const MemoryInputStream& block) {
    if (block.Remaining() != 0)
        throw FormatError("bytes after the last field of the block");
}

} // namespace

// The fields are written in the order ReadInfoBeginBlock reads them, so a change to one must be
// made to the other too.
std::vector<uint8_t> InfoBeginBlock(std::string_view runId, const TResultTest& record) {
    MemoryOutputStream block;
    BinaryWriter writer(block);
    WriteText(writer, runId);
    WriteText(writer, record.UserName);
    WriteText(writer, record.UserGroup);
    WriteText(writer, record.ComputerName);
    WriteText(writer, record.ComputerUserName);
    WriteText(writer, record.TestTitle);
    WriteText(writer, record.TestFileName);
    writer.WriteUInt32(record.TestFileCRC);
    WriteText(writer, record.TestUId);
    writer.WriteInt32(record.TaskCount);
    writer.WriteInt32(record.MaxScore);
    return block.TakeBytes();
}

// With a 38-character RunId the block is 4 + 38 bytes of text, 1 byte for the bool, 4 × 4 bytes of
// counts, 8 bytes for the double and 4 bytes for the last count: 71 bytes.
std::vector<uint8_t> InfoProcessBlock(std::string_view runId, bool serverProgressFlag,
                                      const TResultTest& record) {
    MemoryOutputStream block;
    BinaryWriter writer(block);
    WriteText(writer, runId);
    writer.WriteBool(serverProgressFlag);
    writer.WriteInt32(record.DoneCount);
    writer.WriteInt32(record.RightCount);
    writer.WriteInt32(record.WrongCount);
    writer.WriteInt32(record.NoAnswerCount);
    writer.WriteDouble(record.Score);
    writer.WriteInt32(record.AskedMaxScore);
    return block.TakeBytes();
}

// The whole record goes through its own SaveToStream; ReadResultRecordBlock reads it back with
// LoadFromStream.
std::vector<uint8_t> ResultRecordBlock(const TResultTest& record) {
    MemoryOutputStream block;
    record.SaveToStream(block);
    return block.TakeBytes();
}

} // namespace tevrix

namespace tevrix {

// Each ReadText here throws FormatError on a negative or overlong length.
InfoBeginReport ReadInfoBeginBlock(std::span<const uint8_t> bytes) {
    MemoryInputStream block(bytes);
    BinaryReader reader(block);
    InfoBeginReport report;
    report.RunId = ReadText(reader);
    report.UserName = ReadText(reader);
    report.UserGroup = ReadText(reader);
    report.ComputerName = ReadText(reader);
    report.ComputerUserName = ReadText(reader);
    report.TestTitle = ReadText(reader);
    report.TestFileName = ReadText(reader);
    report.TestFileCRC = reader.ReadUInt32();
    report.TestUId = ReadText(reader);
    report.TaskCount = reader.ReadInt32();
    report.MaxScore = reader.ReadInt32();
    ExpectEnd(block);
    return report;
}

InfoProcessReport ReadInfoProcessBlock(std::span<const uint8_t> bytes) {
    MemoryInputStream block(bytes);
    BinaryReader reader(block);
    InfoProcessReport report;
    report.RunId = ReadText(reader);
    report.ServerProgressFlag = reader.ReadBool();
    report.DoneCount = reader.ReadInt32();
    report.RightCount = reader.ReadInt32();
    report.WrongCount = reader.ReadInt32();
    report.NoAnswerCount = reader.ReadInt32();
    report.Score = reader.ReadDouble();
    report.AskedMaxScore = reader.ReadInt32();
    ExpectEnd(block);
    return report;
}

TResultTest ReadResultRecordBlock(std::span<const uint8_t> bytes) {
    MemoryInputStream block(bytes);
    TResultTest record;
    // The record's texts are read by its own LoadFromStream rather than ReadText; this reader adds
    // only the check for trailing bytes.
    record.LoadFromStream(block);
    ExpectEnd(block);
    return record;
}

} // namespace tevrix
