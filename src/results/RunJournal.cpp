// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/RunJournal.h"

#include "io/BinaryReader.h"
#include "io/BinaryWriter.h"

#include <algorithm>
#include <cstring>

namespace tevrix {
namespace {

// One checksum's byte count. It sets the trailing field of every entry and how far SplitEntries
// advances.
constexpr size_t kChecksumSize = sizeof(KeyedChecksumValue);
// No test holds more tasks or variants than this; a longer array is damage.
constexpr int32_t kMaxArray = 1'000'000;

std::string Bytes(const MemoryOutputStream& output) {
    return std::string(output.Bytes().begin(), output.Bytes().end());
}

// Writes the count first, then the values, which is the layout ReadArray expects.
void WriteArray(BinaryWriter& writer, const std::vector<int32_t>& values) {
    writer.WriteInt32(int32_t(values.size()));
    for (const int32_t value : values)
        writer.WriteInt32(value);
}

std::vector<int32_t> ReadArray(BinaryReader& reader) {
    const int32_t count = reader.ReadInt32();
    // The count is checked before any value is read, so a negative or huge count throws
    // FormatError instead of starting a long loop.
    if (count < 0 || count > kMaxArray)
        throw FormatError("a list of the journal has a wrong length");
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i)
        values.push_back(reader.ReadInt32());
    return values;
}

// Both the encoder and the reader build the checksummed bytes here, as previous checksum + kind
// byte + payload. This keeps the two sides hashing identical input.
std::string ChecksumInput(const KeyedChecksumValue& previous, uint8_t kind,
                          std::string_view payload) {
    std::string input(reinterpret_cast<const char*>(previous.data()), previous.size());
    input.push_back(char(kind));
    input.append(payload);
    return input;
}

// Reads the fields in exactly the order Begin writes them. The task count has the same bound as
// the arrays.
RunJournalIdentity DecodeIdentity(std::span<const uint8_t> payload) {
    MemoryInputStream input(payload);
    BinaryReader reader(input);
    RunJournalIdentity identity;
    identity.TestUId = reader.ReadText();
    identity.TestFileCRC = reader.ReadUInt32();
    identity.TestFileName = reader.ReadText();
    identity.RunId = reader.ReadText();
    identity.UserName = reader.ReadText();
    identity.UserGroup = reader.ReadText();
    identity.TimeBegin = reader.ReadDouble();
    identity.TaskOrder = ReadArray(reader);
    const int32_t tasks = reader.ReadInt32();
    if (tasks < 0 || tasks > kMaxArray)
        throw FormatError("the journal's number of tasks is wrong");
    for (int32_t i = 0; i < tasks; ++i)
        identity.VariantOrders.push_back(ReadArray(reader));
    return identity;
}

// Mirrors Checked: position, AskedMaxScore and states first, then the record, which is read from
// the rest of the same stream.
RunJournalCheck DecodeCheck(std::span<const uint8_t> payload) {
    MemoryInputStream input(payload);
    BinaryReader reader(input);
    RunJournalCheck check;
    check.Position = reader.ReadInt32();
    check.AskedMaxScore = reader.ReadInt32();
    check.PositionStates = ReadArray(reader);
    check.Record.LoadFromStream(input);
    return check;
}

TResultTest DecodeRecord(std::span<const uint8_t> payload) {
    MemoryInputStream input(payload);
    TResultTest record;
    record.LoadFromStream(input);
    return record;
}

// One entry as found in the bytes.
struct RawEntry {
    uint8_t Kind = 0;
    // Points into the caller's bytes without owning them, so those bytes must outlive the entries.
    std::span<const uint8_t> Payload;
    KeyedChecksumValue Checksum{};
};

// Splits the bytes after the signature into whole entries; an incomplete
// last one sets `torn`.
std::vector<RawEntry> SplitEntries(std::span<const uint8_t> bytes, bool& torn) {
    std::vector<RawEntry> entries;
    // Starts after the signature. The callers check the signature first.
    size_t at = kRunJournalSignature.size();
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        // Five is the 4-byte length plus the kind byte.
        if (left < 5) {
            torn = true;
            break;
        }
        uint32_t length = 0;
        // Little-endian: bytes 01 02 00 00 give 0x0201 = 513.
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | bytes[at + size_t(i)];
        // An oversized length or too few bytes for the payload and checksum counts as a torn tail,
        // not as damage. The entries before it are kept.
        if (length > kMaxJournalEntry || left < 5 + size_t(length) + kChecksumSize) {
            torn = true;
            break;
        }
        RawEntry entry;
        entry.Kind = bytes[at + 4];
        entry.Payload = bytes.subspan(at + 5, length);
        std::memcpy(entry.Checksum.data(), bytes.data() + at + 5 + length, kChecksumSize);
        entries.push_back(entry);
        at += 5 + length + kChecksumSize;
    }
    return entries;
}

bool HasSignature(std::span<const uint8_t> bytes) {
    return bytes.size() >= kRunJournalSignature.size() &&
           std::equal(kRunJournalSignature.begin(), kRunJournalSignature.end(), bytes.begin());
}

// A cut while the signature was written: the file holds a part of it.
bool IsCutSignature(std::span<const uint8_t> bytes) {
    // An empty file also counts, because an empty range equals any prefix. ReadRunJournal reports
    // it as NoIdentity.
    return bytes.size() < kRunJournalSignature.size() &&
           std::equal(bytes.begin(), bytes.end(), kRunJournalSignature.begin());
}

} // namespace

// The payload cap is checked before anything is written. Each call advances m_previous, so the
// strings returned must be written to the file in the order they were made.
std::string RunJournalEncoder::Entry(RunJournalEntryKind kind, const std::string& payload) {
    if (payload.size() > kMaxJournalEntry)
        throw FormatError("a journal entry is too long");
    MemoryOutputStream output;
    BinaryWriter writer(output);
    writer.WriteUInt32(uint32_t(payload.size()));
    writer.WriteByte(uint8_t(kind));
    writer.WriteBytes(payload);
    m_previous = KeyedChecksum(m_key, ChecksumInput(m_previous, uint8_t(kind), payload));
    writer.WriteBytes(
        std::string_view(reinterpret_cast<const char*>(m_previous.data()), m_previous.size()));
    return Bytes(output);
}

std::string RunJournalEncoder::Begin(const RunJournalIdentity& identity) {
    // Resets the chain to all zero bytes, which is where the reader starts too. Begin must
    // therefore start every new journal.
    m_previous = {};
    MemoryOutputStream output;
    BinaryWriter writer(output);
    writer.WriteText(identity.TestUId);
    writer.WriteUInt32(identity.TestFileCRC);
    writer.WriteText(identity.TestFileName);
    writer.WriteText(identity.RunId);
    writer.WriteText(identity.UserName);
    writer.WriteText(identity.UserGroup);
    writer.WriteDouble(identity.TimeBegin);
    WriteArray(writer, identity.TaskOrder);
    // The task count is the number of variant orders, each followed by its array.
    writer.WriteInt32(int32_t(identity.VariantOrders.size()));
    for (const std::vector<int32_t>& order : identity.VariantOrders)
        WriteArray(writer, order);
    return std::string(kRunJournalSignature) + Entry(RunJournalEntryKind::Identity, Bytes(output));
}

std::string RunJournalEncoder::Checked(const RunJournalCheck& check) {
    MemoryOutputStream output;
    BinaryWriter writer(output);
    writer.WriteInt32(check.Position);
    writer.WriteInt32(check.AskedMaxScore);
    WriteArray(writer, check.PositionStates);
    check.Record.SaveToStream(output);
    return Entry(RunJournalEntryKind::Checked, Bytes(output));
}

std::string RunJournalEncoder::Finished(const TResultTest& record) {
    MemoryOutputStream output;
    record.SaveToStream(output);
    return Entry(RunJournalEntryKind::Finished, Bytes(output));
}

RunJournalReading ReadRunJournal(std::span<const uint8_t> bytes, std::string_view key) {
    RunJournalReading reading;
    // A partly written signature means nothing was begun (NoIdentity). Any other start marks the
    // file as not a journal (Damaged).
    if (!HasSignature(bytes)) {
        reading.Status =
            IsCutSignature(bytes) ? RunJournalStatus::NoIdentity : RunJournalStatus::Damaged;
        return reading;
    }
    RunJournalContents& contents = reading.Contents;
    const std::vector<RawEntry> entries = SplitEntries(bytes, contents.TornTail);
    // Only the signature, or a torn first entry: nothing has been recorded yet.
    if (entries.empty()) {
        reading.Status = RunJournalStatus::NoIdentity;
        return reading;
    }
    // Damaged stays the status on every early return below. Contents then hold whatever was
    // decoded before the failure.
    reading.Status = RunJournalStatus::Damaged;
    KeyedChecksumValue previous{};
    try {
        for (size_t i = 0; i < entries.size(); ++i) {
            const RawEntry& entry = entries[i];
            const std::string_view payload(reinterpret_cast<const char*>(entry.Payload.data()),
                                           entry.Payload.size());
            // A mismatch stops the read: the entry was changed, moved, taken from another journal
            // or checked under a different key.
            if (KeyedChecksum(key, ChecksumInput(previous, entry.Kind, payload)) != entry.Checksum)
                return reading;
            previous = entry.Checksum;
            const auto kind = RunJournalEntryKind(entry.Kind);
            // The identity comes first and once; nothing follows the end.
            if ((i == 0) != (kind == RunJournalEntryKind::Identity) || contents.Finished)
                return reading;
            switch (kind) {
            case RunJournalEntryKind::Identity:
                contents.Identity = DecodeIdentity(entry.Payload);
                break;
            case RunJournalEntryKind::Checked:
                contents.Checks.push_back(DecodeCheck(entry.Payload));
                break;
            case RunJournalEntryKind::Finished:
                contents.Finished = DecodeRecord(entry.Payload);
                break;
            // An unknown kind byte that still passed its checksum is treated as damage.
            default: return reading;
            }
        }
    } catch (const FormatError&) {
        // A payload that passed its checksum but does not decode, such as a bad array length, is
        // also damage.
        return reading;
    }
    // The status is Whole even when TornTail is set, since a torn last entry is expected after a
    // cut.
    reading.Status = RunJournalStatus::Whole;
    return reading;
}

// Needs no key: only the first entry is split out and decoded, and its checksum is not verified.
// The torn flag is ignored.
std::optional<RunJournalIdentity> PeekRunJournalIdentity(std::span<const uint8_t> bytes) {
    if (!HasSignature(bytes))
        return std::nullopt;
    bool torn = false;
    const std::vector<RawEntry> entries = SplitEntries(bytes, torn);
    if (entries.empty() || entries[0].Kind != uint8_t(RunJournalEntryKind::Identity))
        return std::nullopt;
    try {
        return DecodeIdentity(entries[0].Payload);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

} // namespace tevrix
