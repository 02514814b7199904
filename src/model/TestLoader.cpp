// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TestLoader.h"

#include "io/BinaryReader.h"
#include "io/LimitedInputStream.h"
#include "io/ZlibInputStream.h"
#include "model/DescramblingReader.h"
#include "model/TestFileFormat.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "richtext/PictureSize.h"
#include "richtext/RichTextCost.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <new>
#include <unordered_set>

namespace tevrix {
namespace {

LoadTestOutcome Ended(LoadTestStatus status, const char* message = nullptr,
                      std::string reason = {}) {
    LoadTestOutcome outcome;
    outcome.Status = status;
    outcome.Reason = std::move(reason);
    if (status != LoadTestStatus::Loaded)
        outcome.Result = Outcome::Failure(
            message ? std::optional(PupilMessage{message, kCaptionError, MessageIcon::Error})
                    : std::nullopt);
    return outcome;
}

// How much of the body after the last embedded file is inflated to reach
// its checksum.
constexpr uint64_t kMaxTrailingBytes = 16u * 1024 * 1024;

// Rich texts shown together that would make too large a document.
class TooLargeToShow : public FormatError {
public:
    using FormatError::FormatError;
};

std::string Ordinal(const char* what, int32_t index, int32_t count) {
    return std::string(what) + " " + std::to_string(index + 1) + " of " + std::to_string(count);
}

// A size in whole MiB, rounded up.
std::string MiB(uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

// The streams of one reading of a test file, front to back in one pass, and
// where in the file the reading is, so that a failure can say where it
// happened.
class TestFileReading {
public:
    TestFileReading(const std::string& name, InputStream* received) {
        if (!received)
            m_file = std::make_unique<FileInputStream>(name);
        m_plain =
            std::make_unique<DescramblingReader>(received ? *received : *m_file, TestFileKey());
    }

    // Reads the mark and the header text; false when the mark is not there.
    bool ReadHead() {
        BinaryReader layer2(*m_plain);
        uint8_t magic[tvf::kMagic.size()];
        if (layer2.ReadSome(magic, sizeof magic) != sizeof magic ||
            std::memcmp(magic, tvf::kMagic.data(), sizeof magic) != 0)
            return false;
        Place = "the header text";
        layer2.ReadText();
        m_body = std::make_unique<ZlibInputStream>(*m_plain);
        m_records = std::make_unique<LimitedInputStream>(*m_body, tvf::kMaxRecordBytes);
        return true;
    }

    // The body as it is kept in memory: the test and task records.
    InputStream& Records() { return *m_records; }
    // The body as it is copied to disk: the embedded files.
    InputStream& Body() { return *m_body; }

    // Inflates what is left of the body, so that its checksum is held, and
    // passes over the rest of the file; returns the CRC-32 of the file. The
    // editor writes nothing after the last embedded file; a body that goes on
    // for long after it is not inflated to its end (a few bytes of file can
    // inflate to terabytes), and its checksum stays unchecked.
    uint32_t Finish() {
        Place = "the end of the compressed body";
        std::vector<uint8_t> rest(64 * 1024);
        size_t got = 0;
        for (uint64_t passed = 0; passed < kMaxTrailingBytes; passed += got)
            if ((got = m_body->Read(rest.data(), rest.size())) == 0)
                break;
        if (got == 0 && !m_body->Complete())
            throw EndOfData("the compressed body has no end");
        m_plain->SkipToEnd();
        return m_plain->Crc();
    }

    // Says in English what went wrong and where.
    std::string Describe(const std::exception& error) const {
        const std::string where = " (in " + Place + ")";
        if (dynamic_cast<const EndOfData*>(&error)) {
            if (m_plain && m_plain->AtEnd() && !(m_body && m_body->Complete()))
                return "truncated at byte " + std::to_string(m_plain->Position()) +
                       ": the file ends in " + Place;
            return "the compressed body ends early, in " + Place;
        }
        if (const auto* damage = dynamic_cast<const CompressedDataError*>(&error)) {
            switch (damage->What()) {
            case CompressedDataError::Kind::Header:
                return "wrong version: the body after the header is not compressed as this "
                       "program reads it (" +
                       std::string(error.what()) + ")";
            case CompressedDataError::Kind::Checksum:
                return "checksum mismatch: the compressed body does not match its Adler-32 "
                       "checksum";
            case CompressedDataError::Kind::Damaged:
                return "damaged compressed data before byte " +
                       std::to_string(m_plain->Position()) + " (" + error.what() + ")" + where;
            }
        }
        if (dynamic_cast<const TooLargeToShow*>(&error))
            return Place + ": " + error.what();
        if (dynamic_cast<const LimitExceeded*>(&error))
            return "the test and its tasks take more than " + MiB(tvf::kMaxRecordBytes) +
                   ", more than the program holds" + where;
        if (dynamic_cast<const std::bad_alloc*>(&error))
            return "out of memory" + where;
        if (dynamic_cast<const IoError*>(&error))
            return std::string(error.what()) + where;
        return "bad field in " + Place + ": " + error.what();
    }

    std::string Place = "the file";

private:
    // Declared in the order they stack: each reads from the one before it.
    std::unique_ptr<FileInputStream> m_file;
    std::unique_ptr<DescramblingReader> m_plain;
    std::unique_ptr<ZlibInputStream> m_body;
    std::unique_ptr<LimitedInputStream> m_records;
};

bool AllZero(const uint8_t* data, size_t size) {
    return size > 0 && data[0] == 0 && std::memcmp(data, data + 1, size - 1) == 0;
}

// Copies the next `size` bytes of the body into a new file, in slices; a
// slice of zeros becomes a hole (disk images and padded media have them).
void UnpackFile(BinaryReader& body, const std::string& path, size_t size) {
    FileOutputStream file(path);
    std::vector<uint8_t> chunk(std::min<size_t>(size, 1024 * 1024));
    for (size_t left = size; left > 0;) {
        const size_t slice = std::min(left, chunk.size());
        body.ReadExact(chunk.data(), slice);
        if (AllZero(chunk.data(), slice))
            file.WriteZeros(slice);
        else
            file.Write(chunk.data(), slice);
        left -= slice;
    }
    file.Close();
}

void UnpackFiles(TestFileReading& reading, const std::string& folder,
                 std::vector<std::string>& names) {
    BinaryReader body(reading.Body());
    reading.Place = "the embedded file count";
    const int32_t count = body.ReadInt32();
    if (count > tvf::kMaxFiles)
        throw FormatError("count " + std::to_string(count) + " is above " +
                          std::to_string(tvf::kMaxFiles));
    std::unordered_set<std::string> listed(names.begin(), names.end());
    for (int32_t i = 0; i < count; ++i) {
        reading.Place = Ordinal("embedded file", i, count);
        const int32_t nameLength = body.ReadInt32();
        if (nameLength <= 0 || nameLength > tvf::kMaxFileNameLength)
            throw FormatError("name length " + std::to_string(nameLength) + " is out of range");
        const std::string name = Cp1251ToUtf8(body.ReadBytes(static_cast<size_t>(nameLength)));
        reading.Place += " (\"" + name + "\")";
        if (!IsPlainFileName(name))
            throw FormatError("the name leaves its folder");
        const int32_t size = body.ReadInt32();
        if (size < 0)
            throw FormatError("size " + std::to_string(size) + " is negative");
        UnpackFile(body, folder + name, static_cast<size_t>(size));
        if (listed.insert(name).second)
            names.push_back(name);
    }
}

// Refuses pictures shown together that would take too much memory decoded.
void CheckPictureBytes(uint64_t bytes) {
    if (bytes > tvf::kMaxShownPictureBytes)
        throw TooLargeToShow("its pictures take " + MiB(bytes) + " decoded, more than " +
                             MiB(tvf::kMaxShownPictureBytes));
}

// Refuses rich texts shown together whose document would be too large, and
// returns what their pictures take decoded.
uint64_t CheckShowable(std::initializer_list<const RichText*> texts,
                       const std::array<RichText, TTask::kSlotCount>* variants = nullptr,
                       const std::array<RichText, TTask::kSlotCount>* matches = nullptr) {
    std::vector<const RichText*> all(texts);
    for (const auto* slots : {variants, matches})
        for (size_t i = 0; slots && i < slots->size(); ++i)
            all.push_back(&(*slots)[i]);
    RichTextCost cost;
    for (const RichText* text : all)
        cost += MeasureRichText(*text);
    if (cost.Characters > tvf::kMaxShownCharacters || cost.Breaks > tvf::kMaxShownBreaks ||
        cost.Controls > tvf::kMaxShownControls)
        throw TooLargeToShow(
            "its rich texts are too large to show: " + std::to_string(cost.Characters) +
            " characters, " + std::to_string(cost.Breaks) + " paragraphs, lines or cells and " +
            std::to_string(cost.Controls) + " control words (at most " +
            std::to_string(tvf::kMaxShownCharacters) + ", " + std::to_string(tvf::kMaxShownBreaks) +
            " and " + std::to_string(tvf::kMaxShownControls) + ")");
    uint64_t pictureBytes = 0;
    for (const RichText* text : all)
        pictureBytes += MeasurePictures(*text);
    CheckPictureBytes(pictureBytes);
    return pictureBytes;
}

// What a task's picture file takes decoded, read from the head of the file
// unpacked into `folder`. A point task holds it three times: the picture, the
// copy the pupil's point is drawn on and that copy on screen.
uint64_t TaskPictureBytes(const TTask& task, const std::string& folder) {
    const std::optional<PictureFormat> format = PictureFormatOfFileName(task.PictureFile);
    if (!format || !IsPlainFileName(task.PictureFile) || !FileExists(folder + task.PictureFile))
        return 0;
    FileInputStream file(folder + task.PictureFile);
    std::string head(kPictureHeadBytes, '\0');
    head.resize(BinaryReader(file).ReadSome(reinterpret_cast<uint8_t*>(head.data()), head.size()));
    const uint64_t copies = task.Kind == TaskKind::tkPointOnImage ? 3 : 1;
    return DecodedPictureBytes(head, *format) * copies;
}

void ReadTasks(TestFileReading& reading, TTaskList& tasks, std::vector<uint64_t>& pictureBytes) {
    reading.Place = "the task count";
    const int32_t count = BinaryReader(reading.Records()).ReadInt32();
    if (count > tvf::kMaxTasks)
        throw FormatError("count " + std::to_string(count) + " is above " +
                          std::to_string(tvf::kMaxTasks));
    for (int32_t i = 0; i < count; ++i) {
        reading.Place = Ordinal("task", i, count);
        TTask task;
        task.LoadFromStream(reading.Records());
        pictureBytes.push_back(
            CheckShowable({&task.Question, &task.Introduction, &task.Prompt, &task.Explanation},
                          &task.Variants, &task.Matches));
        tasks.push_back(std::move(task));
    }
}

// Adds each task's picture file, now unpacked, to the pictures of its texts.
void CheckTaskPictures(TestFileReading& reading, const TTaskList& tasks,
                       const std::vector<uint64_t>& pictureBytes, const std::string& folder) {
    for (size_t i = 0; i < tasks.size(); ++i) {
        reading.Place =
            Ordinal("task", static_cast<int32_t>(i), static_cast<int32_t>(tasks.size()));
        CheckPictureBytes(pictureBytes[i] + TaskPictureBytes(tasks[i], folder));
    }
}

} // namespace

LoadTestOutcome LoadTest(const std::string& name, InputStream* received,
                         const PasswordPrompt& askPassword) {
    return LoadTest(name, received, askPassword, TempRoot());
}

LoadTestOutcome LoadTest(const std::string& name, InputStream* received,
                         const PasswordPrompt& askPassword, const std::string& tempRoot) {
    if (name.empty() || (!received && !FileExists(name)))
        return Ended(LoadTestStatus::NotFound);

    auto test = std::make_unique<TTest>(tempRoot);
    test->FileName = name;
    TTaskList tasks;
    std::vector<std::string> fileNames;
    std::unique_ptr<TestFileReading> reading;
    try {
        reading = std::make_unique<TestFileReading>(name, received);
        if (!reading->ReadHead())
            return Ended(LoadTestStatus::WrongType, kMsgWrongTestFileType,
                         "not a test file: it does not begin with the test file mark");
        reading->Place = "the test record";
        test->LoadFromStream(reading->Records());
        CheckShowable({&test->Description, &test->Instruction});

        if (!test->OpenPassword.empty()) {
            const std::optional<std::string> typed =
                askPassword ? askPassword() : std::optional<std::string>();
            if (!typed)
                return Ended(LoadTestStatus::Cancelled, nullptr, "the test asks for a password");
            if (*typed != test->OpenPassword)
                return Ended(LoadTestStatus::WrongPassword, kMsgWrongPassword, "wrong password");
        }

        std::vector<uint64_t> pictureBytes;
        ReadTasks(*reading, tasks, pictureBytes);
        UnpackFiles(*reading, test->TempDir, fileNames);
        test->FileCrc = reading->Finish();
        CheckTaskPictures(*reading, tasks, pictureBytes, test->TempDir);
    } catch (const std::exception& error) { // damaged data, a file not written, out of memory
        return Ended(LoadTestStatus::Failed, kMsgTestLoadError,
                     reading ? reading->Describe(error) : std::string(error.what()));
    }

    test->RecountThemes(tasks);
    LoadTestOutcome outcome = Ended(LoadTestStatus::Loaded);
    outcome.Test = std::move(test);
    outcome.Tasks = std::move(tasks);
    outcome.FileNames = std::move(fileNames);
    return outcome;
}

} // namespace tevrix
