// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Task.h"

#include "io/BinaryReader.h"
#include "io/BinaryWriter.h"
#include "model/TestFileFormat.h"
#include "text/Cp1251.h"

#include <string>

namespace tevrix {
namespace {

// A count of a kind 1 to 5 list: negative gives no entries, above ten fails.
int32_t ReadSlotCount(BinaryReader& reader, const char* list) {
    // A count of -5 reads no entries, 11 fails the load and 10 reads ten.
    const int32_t count = reader.ReadInt32();
    if (count > tvf::kMaxSlots)
        throw FormatError(std::string(list) + " count " + std::to_string(count) + " is above " +
                          std::to_string(tvf::kMaxSlots));
    return count < 0 ? 0 : count;
}

void WriteRichSlots(BinaryWriter& writer, const std::array<RichText, TTask::kSlotCount>& slots) {
    // The count written is always kMaxSlots, followed by a text for each slot of the array, empty
    // slots included.
    writer.WriteInt32(tvf::kMaxSlots);
    for (const RichText& slot : slots)
        writer.WriteText(slot.Bytes);
}

} // namespace

// SaveToStream picks the list block by this range while LoadFromStream names five kinds in its
// switch; the two agree only while those five are the enumerators from tkSingleChoice to
// tkTrueFalse.
bool IsVariantKind(TaskKind kind) {
    return kind >= TaskKind::tkSingleChoice && kind <= TaskKind::tkTrueFalse;
}

void TTask::LoadFromStream(InputStream& input) {
    BinaryReader reader(input);
    // Fields follow the order SaveToStream writes; any byte becomes the Kind, and one that names
    // no case reads no kind block before the reserved trailer.
    Kind = static_cast<TaskKind>(reader.ReadByte());
    // Rich texts keep their stored bytes; plain texts such as file names are converted from CP1251
    // to UTF-8.
    Question.Bytes = reader.ReadText();
    PictureFile = Cp1251ToUtf8(reader.ReadText());
    MediaFile = Cp1251ToUtf8(reader.ReadText());
    Points = reader.ReadInt32();
    TimeLimit = reader.ReadInt32();
    Introduction.Bytes = reader.ReadText();
    Prompt.Bytes = reader.ReadText();
    PromptPenalty = reader.ReadInt32();
    Explanation.Bytes = reader.ReadText();
    ThemeKey = reader.ReadInt32();

    // The five list kinds share Variants and VariantValues; only tkMatching adds Matches.
    switch (Kind) {
    case TaskKind::tkSingleChoice:
    case TaskKind::tkMultipleChoice:
    case TaskKind::tkOrdering:
    case TaskKind::tkMatching:
    case TaskKind::tkTrueFalse: {
        const int32_t variants = ReadSlotCount(reader, "Variants");
        // Slots past the count read keep whatever they held, so loading into a used task does not
        // clear them.
        for (int32_t i = 0; i < variants; ++i)
            Variants[i].Bytes = reader.ReadText();
        const int32_t values = ReadSlotCount(reader, "VariantValues");
        for (int32_t i = 0; i < values; ++i)
            VariantValues[i] = reader.ReadInt32();
        if (Kind == TaskKind::tkMatching) {
            const int32_t matches = ReadSlotCount(reader, "Matches");
            for (int32_t i = 0; i < matches; ++i)
                Matches[i].Bytes = reader.ReadText();
        }
        break;
    }
    case TaskKind::tkNumberInput: {
        // A byte, so it is never negative; only the upper bound needs checking.
        const uint8_t count = reader.ReadByte();
        if (count > tvf::kMaxNumbers)
            throw FormatError("NumberCount " + std::to_string(count) + " is above " +
                              std::to_string(tvf::kMaxNumbers));
        NumberCount = count;
        for (uint8_t i = 0; i < count; ++i) {
            NumberRanges[i].Low = reader.ReadDouble();
            NumberRanges[i].High = reader.ReadDouble();
            NumberLabels[i] = Cp1251ToUtf8(reader.ReadText());
        }
        NumberOrderMatters = reader.ReadBool();
        break;
    }
    case TaskKind::tkTextInput:
        TextAnswers = Cp1251ToUtf8(reader.ReadText());
        TextCaseSensitive = reader.ReadBool();
        TextIsRegExp = reader.ReadBool();
        break;
    case TaskKind::tkPointOnImage: {
        const int32_t count = reader.ReadInt32();
        // Unlike the list counts, a negative area count fails the load.
        if (count < 0 || count > tvf::kMaxAreas)
            throw FormatError("Areas count " + std::to_string(count) + " is out of range");
        // Areas is rebuilt from empty, unlike the fixed slot arrays.
        Areas.clear();
        for (int32_t i = 0; i < count; ++i) {
            TArea area;
            area.Left = reader.ReadInt32();
            area.Top = reader.ReadInt32();
            area.Right = reader.ReadInt32();
            area.Bottom = reader.ReadInt32();
            Areas.push_back(area);
        }
        break;
    }
    case TaskKind::tkComposeWord: Word = Cp1251ToUtf8(reader.ReadText()); break;
    default: break; // no kind-specific block
    }
    // Two reserved fields close every task record; SaveToStream writes them as 0.
    reader.ReadInt32(); // reserved
    reader.ReadByte();  // reserved
}

void TTask::SaveToStream(OutputStream& output) const {
    BinaryWriter writer(output);
    writer.WriteByte(static_cast<uint8_t>(Kind));
    writer.WriteText(Question.Bytes);
    writer.WriteText(Utf8ToCp1251(PictureFile));
    writer.WriteText(Utf8ToCp1251(MediaFile));
    writer.WriteInt32(Points);
    writer.WriteInt32(TimeLimit);
    writer.WriteText(Introduction.Bytes);
    writer.WriteText(Prompt.Bytes);
    writer.WriteInt32(PromptPenalty);
    writer.WriteText(Explanation.Bytes);
    writer.WriteInt32(ThemeKey);

    if (IsVariantKind(Kind)) {
        WriteRichSlots(writer, Variants);
        writer.WriteInt32(tvf::kMaxSlots);
        for (const int32_t value : VariantValues)
            writer.WriteInt32(value);
        if (Kind == TaskKind::tkMatching)
            WriteRichSlots(writer, Matches);
    } else if (Kind == TaskKind::tkNumberInput) {
        // Clamped so that the saved record always passes the NumberCount check of the load.
        const uint8_t count = NumberCount > tvf::kMaxNumbers ? tvf::kMaxNumbers : NumberCount;
        writer.WriteByte(count);
        for (uint8_t i = 0; i < count; ++i) {
            writer.WriteDouble(NumberRanges[i].Low);
            writer.WriteDouble(NumberRanges[i].High);
            writer.WriteText(Utf8ToCp1251(NumberLabels[i]));
        }
        writer.WriteBool(NumberOrderMatters);
    } else if (Kind == TaskKind::tkTextInput) {
        writer.WriteText(Utf8ToCp1251(TextAnswers));
        writer.WriteBool(TextCaseSensitive);
        writer.WriteBool(TextIsRegExp);
    } else if (Kind == TaskKind::tkPointOnImage) {
        // The area count is written as it is; the load accepts at most kMaxAreas.
        writer.WriteInt32(static_cast<int32_t>(Areas.size()));
        for (const TArea& area : Areas) {
            writer.WriteInt32(area.Left);
            writer.WriteInt32(area.Top);
            writer.WriteInt32(area.Right);
            writer.WriteInt32(area.Bottom);
        }
    } else if (Kind == TaskKind::tkComposeWord) {
        writer.WriteText(Utf8ToCp1251(Word));
    }
    writer.WriteInt32(0);
    writer.WriteByte(0);
}

void TTask::Assign(const TTask& source) {
    if (&source == this)
        return;
    // Copies by writing the source's record and loading it back, so exactly the fields the record
    // holds are copied; for the list kinds every slot is saved, so none keeps this task's old
    // text.
    MemoryOutputStream record;
    source.SaveToStream(record);
    MemoryInputStream input(record.Bytes());
    LoadFromStream(input);
}

namespace {
template <size_t N> int CountSlots(const std::array<RichText, N>& slots) {
    // Counts up to the last non-empty slot, gaps included: slots 0 and 3 filled give 4.
    for (int i = static_cast<int>(N) - 1; i >= 0; --i)
        if (!slots[i].Empty())
            return i + 1;
    return 0;
}
} // namespace

int TTask::VariantCount() const {
    return CountSlots(Variants);
}

int TTask::MatchCount() const {
    return CountSlots(Matches);
}

} // namespace tevrix
