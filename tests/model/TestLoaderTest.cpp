// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawTestFile.h"
#include "io/BinaryWriter.h"
#include "model/Crc32.h"
#include "model/Scrambler.h"
#include "model/TestFileFormat.h"
#include "model/TestFileWriter.h"
#include "model/TestLoader.h"
#include "support/CaseNames.h"
#include "support/PictureHeads.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tevrix {
namespace {

// A test with every field away from its default.
void FillTest(TTest& test) {
    // Cyrillic texts check that the loader keeps the file's text encoding.
    test.Title = "Контрольная № 1";
    test.Author = "Иванова М. П.";
    // A rich text with escaped bytes, which must come back unchanged.
    test.Description = {"{\\rtf1\\ansi\\ansicpg1251 \\'ce\\'ef\\'e8\\'f1\\'e0\\'ed\\'e8\\'e5}"};
    test.Instruction = {"Инструкция"};
    test.ReservedText1 = "r1";
    test.RandomTaskOrder = true;
    test.RandomVariantOrder = true;
    test.TestTimeLimit = 900;
    test.TasksToAsk = 2;
    test.ShowCorrectAnswer = true;
    test.PenalizeWrong = true;
    test.AllowSkip = true;
    test.ExclusiveMode = true;
    test.ReportToServer = false;
    test.ServerProgressFlag = false;
    test.ShowReport = true;
    test.ShowResult = false;
    test.SaveResult = false;
    test.SaveProtectedResult = true;
    test.ReservedText2 = "r2";
    test.StartPassword = "старт";
    test.ResultKey = "ключ";
    // One criterion has an empty text, so empty texts in the list round-trip as well.
    test.Marks = {{2, 0, "плохо"}, {3, 40, ""}, {4, 60, "хорошо"}, {5, 90, "отлично"}};
    test.WholeAnswerOnly = false;
    // A new test already has theme key 0, so this renames it; with key 3 added the loaded test has
    // two themes, and the 1 in each call leads to the AskCount of 2 checked later.
    test.SetTheme(0, "Без темы", "общая", 1, true);
    test.SetTheme(3, "Тема 3", "к", 1, true);
    test.UseThemes = true;
    // Fractional values check that the dates are stored as exact doubles.
    test.Created = 45000.25;
    test.Saved = 45001.5;
    test.UId = "{11111111-2222-3333-4444-555555555555}";
    test.MaxRuns = 3;
    test.MinAnsweredPercent = 40;
}

// Three task kinds; two of them under theme 3, so that theme has two tasks, and the first names an
// embedded picture file.
TTaskList SampleTasks() {
    TTaskList tasks(3);
    tasks[0].Kind = TaskKind::tkSingleChoice;
    tasks[0].Question = {"Вопрос 1"};
    tasks[0].Variants[0] = {"да"};
    tasks[0].Variants[1] = {"нет"};
    tasks[0].VariantValues[0] = 1;
    tasks[0].PictureFile = "pic.png";
    tasks[1].Kind = TaskKind::tkTextInput;
    tasks[1].TextAnswers = "ответ";
    tasks[1].ThemeKey = 3;
    tasks[2].Kind = TaskKind::tkComposeWord;
    tasks[2].Word = "СЛОВО";
    tasks[2].ThemeKey = 3;
    return tasks;
}

// A 3000-byte file, an empty file with a Cyrillic name, and a 4-byte one, so sizes of zero and a
// name outside ASCII are both covered.
std::vector<EmbeddedFile> SampleFiles() {
    return {{"pic.png", std::vector<uint8_t>(3000, 0x89)},
            {"пусто.txt", {}},
            {"sound.wav", {'R', 'I', 'F', 'F'}}};
}

class LoaderTest : public ::testing::Test {
protected:
    // Both folders are made before any load, because fs::is_empty in NothingUnpacked throws on a
    // missing path.
    void SetUp() override {
        fs::create_directories(m_root + "tmp");
        fs::create_directories(SourceRoot());
    }

    std::string TempRoot() const { return m_root + "tmp/"; }
    // Where the tests' own source tests keep their folders, apart from the loader's.
    std::string SourceRoot() const { return m_root + "src/"; }
    // True when no load left a temporary folder or file behind in the loader's root.
    bool NothingUnpacked() const { return fs::is_empty(TempRoot()); }

    // Writes the given bytes as they are, replacing any earlier file of that name in the test
    // folder.
    std::string WriteFile(const std::vector<uint8_t>& bytes, const std::string& name = "t.tvf") {
        const std::string path = m_root + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string WriteSample(TTest& test, const TTaskList& tasks = SampleTasks()) {
        return WriteFile(WriteTestFileBytes(test, tasks, SampleFiles()));
    }

    // A null stream makes the loader read `path` from disk; the temporary folders go under
    // TempRoot().
    LoadTestOutcome Load(const std::string& path, PasswordPrompt prompt = {}) {
        return LoadTest(path, nullptr, prompt, TempRoot());
    }

    testing::TempFolder m_folder;
    const std::string m_root = m_folder.Path();
};

TEST_F(LoaderTest, ReadsBackEveryFieldTasksAndFiles) {
    TTest original(SourceRoot());
    FillTest(original);
    const std::string path = WriteSample(original);

    const LoadTestOutcome loaded = Load(path);
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    EXPECT_TRUE(!loaded.Result.Message());
    const TTest& test = *loaded.Test;
    // FileName is the path given to the loader.
    EXPECT_EQ(test.FileName, path);
    EXPECT_EQ(test.Title, original.Title);
    EXPECT_EQ(test.Author, original.Author);
    EXPECT_EQ(test.Description, original.Description);
    EXPECT_EQ(test.Instruction, original.Instruction);
    EXPECT_EQ(test.ReservedText1, "r1");
    EXPECT_EQ(test.ReservedText2, "r2");
    EXPECT_TRUE(test.RandomTaskOrder && test.RandomVariantOrder && test.ShowCorrectAnswer &&
                test.PenalizeWrong && test.AllowSkip && test.ExclusiveMode && test.ShowReport &&
                test.SaveProtectedResult && test.UseThemes);
    EXPECT_FALSE(test.ReportToServer || test.ServerProgressFlag || test.ShowResult ||
                 test.SaveResult || test.WholeAnswerOnly);
    EXPECT_EQ(test.TestTimeLimit, 900);
    EXPECT_EQ(test.TasksToAsk, 2);
    EXPECT_EQ(test.StartPassword, "старт");
    EXPECT_EQ(test.ResultKey, "ключ");
    EXPECT_EQ(test.Marks, original.Marks);
    ASSERT_EQ(test.ThemeCount(), 2);
    EXPECT_EQ(test.GetTheme(0).Name, "Без темы"); // key 0 renamed, not added
    EXPECT_EQ(test.GetTheme(1).Key, 3);
    EXPECT_EQ(test.Created, 45000.25);
    EXPECT_EQ(test.Saved, 45001.5);
    EXPECT_EQ(test.UId, original.UId);
    EXPECT_EQ(test.MaxRuns, 3);
    EXPECT_EQ(test.MinAnsweredPercent, 40);
    // The checksum is the CRC-32 of the whole file as it lies on disk, not of the unpacked body.
    EXPECT_EQ(test.FileCrc, FileCrc32(path));
    EXPECT_NE(test.FileCrc, 0u);
    EXPECT_EQ(test.AskCount, 1 + 1); // themes 0 and 3 each limited to one task
    // Index 1 is the theme with key 3, and both tasks that name it are counted.
    EXPECT_EQ(test.GetTheme(1).TaskCount, 2);

    EXPECT_EQ(loaded.Tasks, SampleTasks());
    EXPECT_EQ(loaded.FileNames, (std::vector<std::string>{"pic.png", "пусто.txt", "sound.wav"}));
    for (const EmbeddedFile& file : SampleFiles()) {
        // Each embedded file is unpacked under the test's TempDir with its exact bytes, the empty
        // one included.
        const std::string unpacked = test.TempDir + file.Name;
        ASSERT_TRUE(fs::is_regular_file(unpacked)) << file.Name;
        std::ifstream in(unpacked, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, file.Content) << file.Name;
    }
}

TEST_F(LoaderTest, AReceivedTestKeepsTheChecksumOfItsBytes) {
    TTest original(SourceRoot());
    FillTest(original);
    const std::vector<uint8_t> bytes = WriteTestFileBytes(original, SampleTasks(), SampleFiles());
    const std::string path = WriteFile(bytes);
    MemoryInputStream stream(bytes);
    // Loading from a stream keeps the name given and reads nothing from disk; the checksum is of
    // the received bytes, the same as the file holding them would give.
    const LoadTestOutcome received = LoadTest("с сервера.tvf", &stream, {}, TempRoot());
    ASSERT_EQ(received.Status, LoadTestStatus::Loaded);
    EXPECT_EQ(received.Test->FileName, "с сервера.tvf");
    EXPECT_EQ(received.Test->FileCrc, Crc32(bytes.data(), bytes.size()));
    EXPECT_EQ(received.Test->FileCrc, FileCrc32(path));
}

TEST_F(LoaderTest, ManyEmbeddedFilesAreEachListedOnceInFileOrder) {
    // How long this takes is measured by bench/LoadTestBench (many files).
    std::vector<EmbeddedFile> files;
    // 5000 entries cycling through 3000 names, so names f0 to f1999 appear twice.
    for (int i = 0; i < 5'000; ++i)
        files.push_back({"f" + std::to_string(i % 3'000), {uint8_t(i)}});
    TTest original(SourceRoot());
    const LoadTestOutcome loaded = Load(WriteFile(WriteTestFileBytes(original, {}, files)));
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    // Each name is listed once, in the order it first appears.
    ASSERT_EQ(loaded.FileNames.size(), 3'000u);
    for (int i = 0; i < 3'000; ++i)
        ASSERT_EQ(loaded.FileNames[i], "f" + std::to_string(i));
    // A repeated name keeps its last content.
    std::ifstream last(loaded.Test->TempDir + "f1", std::ios::binary);
    // f1 is written at i = 1 and again at i = 3001, and the second one's byte is 3001 % 256 = 185.
    EXPECT_EQ(last.get(), 3'001 % 256);
}

TEST_F(LoaderTest, TwoLoadsGiveTheSameModelInNewFolders) {
    TTest original(SourceRoot());
    FillTest(original);
    const std::string path = WriteSample(original);
    const LoadTestOutcome first = Load(path);
    const LoadTestOutcome second = Load(path);
    ASSERT_EQ(second.Status, LoadTestStatus::Loaded);
    // Each load unpacks into a new folder, while the model read is the same both times.
    EXPECT_NE(first.Test->TempDir, second.Test->TempDir);
    EXPECT_EQ(first.Tasks, second.Tasks);
    EXPECT_EQ(first.Test->FileCrc, second.Test->FileCrc);
    EXPECT_EQ(first.Test->Marks, second.Test->Marks);
    EXPECT_EQ(first.Test->Themes, second.Test->Themes);
}

TEST_F(LoaderTest, MissingFileOrEmptyNameDoesNothing) {
    // An empty name and a missing file both report NotFound with no message.
    for (const std::string& name : {std::string(), m_root + "absent.tvf"}) {
        const LoadTestOutcome outcome = Load(name);
        EXPECT_EQ(outcome.Status, LoadTestStatus::NotFound);
        EXPECT_TRUE(!outcome.Result.Message());
        EXPECT_FALSE(outcome.Test);
    }
    EXPECT_TRUE(NothingUnpacked()); // not even a temporary folder was made
}

TEST_F(LoaderTest, PasswordIsAskedOnlyWhenTheTestHasOne) {
    TTest open(SourceRoot());
    int asked = 0;
    // Counts every call, so the test can prove the prompt was never used.
    const PasswordPrompt prompt = [&]() -> std::optional<std::string> {
        ++asked;
        return "x";
    };
    // The test has no OpenPassword, so the prompt is not called at all.
    EXPECT_EQ(Load(WriteSample(open), prompt).Status, LoadTestStatus::Loaded);
    EXPECT_EQ(asked, 0);
}

struct PasswordCase {
    // An empty optional means the pupil cancelled the prompt.
    std::optional<std::string> Typed;
    LoadTestStatus Status;
    const char* Message;
};

class LoaderPasswordTest : public LoaderTest, public ::testing::WithParamInterface<PasswordCase> {};

// The typed text must match exactly: a change of case, a trailing blank or nothing typed gives
// WrongPassword with its message, cancelling gives Cancelled with no message, and on any refusal
// no test, no tasks and no folder remain.
TEST_P(LoaderPasswordTest, ComparesTheTypedPasswordExactly) {
    TTest protectedTest(SourceRoot());
    protectedTest.OpenPassword = "Секрет";
    const std::string path = WriteSample(protectedTest);
    const LoadTestOutcome outcome = Load(path, [&] { return GetParam().Typed; });
    EXPECT_EQ(outcome.Status, GetParam().Status);
    EXPECT_EQ(outcome.Result.MessageText(), GetParam().Message);
    if (outcome.Status == LoadTestStatus::Loaded) {
        EXPECT_EQ(outcome.Tasks.size(), 3u);
    } else {
        EXPECT_FALSE(outcome.Test);
        EXPECT_TRUE(outcome.Tasks.empty());
        EXPECT_TRUE(NothingUnpacked());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderPasswordTest,
    ::testing::Values(PasswordCase{"Секрет", LoadTestStatus::Loaded, ""},
                      PasswordCase{std::nullopt, LoadTestStatus::Cancelled, ""},
                      PasswordCase{"секрет", LoadTestStatus::WrongPassword, "Неверный пароль!"},
                      PasswordCase{"Секрет ", LoadTestStatus::WrongPassword, "Неверный пароль!"},
                      PasswordCase{"", LoadTestStatus::WrongPassword, "Неверный пароль!"}),
    testing::CaseName);

TEST_F(LoaderTest, NotATestFileIsTheWrongType) {
    // No bytes, a short prefix, and 100 bytes without the test file mark.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'T', 'e', 'v'},
          std::vector<uint8_t>(100, 'T')}) {
        const LoadTestOutcome outcome = Load(WriteFile(bytes));
        EXPECT_EQ(outcome.Status, LoadTestStatus::WrongType);
        EXPECT_EQ(outcome.Result.MessageText(), "Неверный тип файла с тестом!");
    }
    EXPECT_TRUE(NothingUnpacked());
}

TEST_F(LoaderTest, DamagedCompressedDataFailsAndLeavesNothing) {
    TTest original(SourceRoot());
    std::vector<uint8_t> bytes = WriteTestFileBytes(original, SampleTasks(), SampleFiles());
    // Flip bytes well inside the zlib stream (the first 6 + 4 + 10 are the header).
    for (size_t i = 40; i < bytes.size(); i += 11)
        bytes[i] ^= 0xA5;
    const LoadTestOutcome outcome = Load(WriteFile(bytes));
    // The load fails with the general message and removes anything it had already unpacked.
    EXPECT_EQ(outcome.Status, LoadTestStatus::Failed);
    EXPECT_EQ(outcome.Result.MessageText(), "Ошибка загрузки теста!");
    EXPECT_TRUE(NothingUnpacked());
}

// A task of kind None and one of an unknown kind read only the fields every task has, and both
// come back equal to what was written.
TEST_F(LoaderTest, TaskKindsWithoutABlockReadOnlyTheTrailingFields) {
    TTest test(SourceRoot());
    TTaskList tasks(2);
    tasks[0].Kind = TaskKind::None;
    tasks[0].Question = {"нулевой"};
    tasks[1].Kind = static_cast<TaskKind>(200);
    tasks[1].Points = 4;
    const LoadTestOutcome loaded = Load(WriteFile(WriteTestFileBytes(test, tasks, {})));
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    EXPECT_EQ(loaded.Tasks, tasks);
}

// The bytes of a test record with empty texts, with `marks` criteria and a
// theme list and anything else given by the caller's builder.
testing::BodyBuilder RecordHead() {
    // Hand-writes the test record field by field in the order the loader reads it, up to the
    // criteria count, which BodyWith adds.
    testing::BodyBuilder b;
    b.Text("T").Text("").Text("").Text("").Byte(0).Text("").Byte(0).Byte(0).Int(0).Int(0);
    for (int i = 0; i < 10; ++i)
        b.Byte(i == 4 || i == 5 ? 1 : 0);
    b.Int(0).Text("").Text("").Text("").Text("");
    return b;
}

testing::BodyBuilder& RecordTail(testing::BodyBuilder& b) {
    // The rest of the record after the criteria count; these builders must follow the loader's
    // field order exactly or every case below fails for the wrong reason.
    return b.Byte(1).Double(1).Double(2).Text("uid").Int(0).Byte(0).Int(0).Int(0).Int(0);
}

// The criteria count is written but no criteria follow it, so any count above 0 runs into the
// bytes of the tail; `rest` then adds the task count, the tasks, the file count and the files.
std::vector<uint8_t> BodyWith(const std::function<void(testing::BodyBuilder&)>& rest,
                              int marks = 0) {
    testing::BodyBuilder b = RecordHead();
    b.Int(marks);
    RecordTail(b);
    rest(b);
    return b.Bytes();
}

// The fields every task starts with, kind first; the caller writes the kind's own block and the
// closing fields.
void CommonTaskHead(testing::BodyBuilder& b, uint8_t kind) {
    b.Byte(kind).Text("Q").Text("").Text("").Int(1).Int(0).Text("").Text("").Int(0).Text("").Int(0);
}

struct BadBody {
    const char* Name;
    // Builds the plain body, which WrapBody turns into a whole test file.
    std::function<std::vector<uint8_t>()> Body;
};

class LoaderBadInputTest : public LoaderTest, public ::testing::WithParamInterface<BadBody> {};

// Every bad body gives Failed with the general message and no test; nothing stays in the loader's
// root, and no file named "x" appears there or in the folder above it.
TEST_P(LoaderBadInputTest, FailsCleanlyWithNothingUnpackedOrWrittenOutside) {
    const LoadTestOutcome outcome = Load(WriteFile(testing::WrapBody(GetParam().Body())));
    EXPECT_EQ(outcome.Status, LoadTestStatus::Failed);
    EXPECT_EQ(outcome.Result.MessageText(), "Ошибка загрузки теста!");
    EXPECT_FALSE(outcome.Test);
    EXPECT_TRUE(NothingUnpacked());
    EXPECT_FALSE(fs::exists(m_root + "x"));
    EXPECT_FALSE(fs::exists(m_root + "tmp/x"));
}

// No tasks and two files: a valid one-byte file, then an entry with the given name and size
// followed by `present` bytes, so a failure at the second entry also shows that the first, already
// unpacked, is removed.
std::vector<uint8_t> FileEntry(const std::string& name, int32_t size, size_t present) {
    return BodyWith([&](testing::BodyBuilder& b) {
        b.Int(0).Int(2).Text("ok.bin").Int(1).Raw("1"); // a good file first
        b.Text(name).Int(size).Raw(std::string(present, 'x'));
    });
}

// Bad bodies: a record cut short, criteria counts that are negative or not backed by data, a
// missing task count or tasks, a text length near 2 GB with three bytes behind it, counts above
// what a task may hold, a negative area count, file names with a folder part in either slash
// style, "..", an empty name, a negative size, a size beyond the data, and a file count with no
// files behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderBadInputTest,
    ::testing::Values(
        BadBody{"EmptyBody", [] { return std::vector<uint8_t>{}; }},
        BadBody{"RecordCutShort",
                [] {
                    auto b = RecordHead().Bytes();
                    // Drops the last three bytes of the record head.
                    b.resize(b.size() - 3);
                    return b;
                }},
        BadBody{"NegativeCriteriaCount", [] { return BodyWith([](auto&) {}, -1); }},
        BadBody{"CriteriaMissing", [] { return BodyWith([](auto&) {}, 1000); }},
        BadBody{"NoTaskCount", [] { return BodyWith([](auto&) {}); }},
        BadBody{"TasksMissing", [] { return BodyWith([](auto& b) { b.Int(3); }); }},
        BadBody{
            "TextOf2GB",
            [] { return BodyWith([](auto& b) { b.Int(1).Byte(7).Int(0x7FFFFFF0).Raw("abc"); }); }},
        BadBody{"ElevenVariants",
                [] {
                    return BodyWith([](auto& b) {
                        b.Int(1);
                        CommonTaskHead(b, 1);
                        b.Int(11);
                        for (int i = 0; i < 11; ++i)
                            b.Text("v");
                        b.Int(0).Int(0).Byte(0).Int(0);
                    });
                }},
        BadBody{"ElevenValues",
                [] {
                    return BodyWith([](auto& b) {
                        b.Int(1);
                        CommonTaskHead(b, 2);
                        b.Int(0).Int(11);
                        for (int i = 0; i < 11; ++i)
                            b.Int(1);
                        b.Int(0).Byte(0).Int(0);
                    });
                }},
        BadBody{"SixNumbers",
                [] {
                    return BodyWith([](auto& b) {
                        b.Int(1);
                        CommonTaskHead(b, 6);
                        b.Byte(6);
                        for (int i = 0; i < 6; ++i)
                            b.Double(1).Double(2).Text("");
                        b.Byte(1).Int(0).Byte(0).Int(0);
                    });
                }},
        BadBody{"NegativeAreaCount",
                [] {
                    return BodyWith([](auto& b) {
                        b.Int(1);
                        CommonTaskHead(b, 8);
                        b.Int(-1).Int(0).Byte(0).Int(0);
                    });
                }},
        BadBody{"ParentFolderName", [] { return FileEntry("../x", 1, 1); }},
        BadBody{"AbsoluteName", [] { return FileEntry("/etc/x", 1, 1); }},
        BadBody{"NameWithAFolder", [] { return FileEntry("a/x", 1, 1); }},
        BadBody{"WindowsFolderName", [] { return FileEntry("..\\x", 1, 1); }},
        BadBody{"DotDotName", [] { return FileEntry("..", 1, 1); }},
        BadBody{"EmptyName", [] { return FileEntry("", 1, 1); }},
        BadBody{"NegativeFileSize", [] { return FileEntry("x", -5, 0); }},
        BadBody{"FileLongerThanTheData", [] { return FileEntry("x", 100000, 10); }},
        BadBody{"FileCountWithoutFiles",
                [] { return BodyWith([](auto& b) { b.Int(0).Int(2).Text("ok.bin").Int(0); }); }}),
    testing::CaseName);

// A rich text holding `count` pictures whose header gives this size.
RichText QuestionWithPicture(uint32_t width, uint32_t height, int count = 1) {
    // Each picture is only a PNG header in hex, giving a size without pixel data; the loader
    // judges pictures by the sizes their headers give.
    std::string text = "{\\rtf1 ";
    for (int i = 0; i < count; ++i)
        text += "{\\pict\\pngblip " + ToHex(testing::PngHead(width, height)) + "}";
    return {text + "}"};
}

// A test of one task of `kind` whose picture file is a PNG of this size.
std::vector<uint8_t> TaskWithPictureFile(TaskKind kind, uint32_t width, uint32_t height) {
    // The picture file is embedded as just a PNG header of the given size.
    TTaskList tasks(1);
    tasks[0].Kind = kind;
    tasks[0].Question = {"Где?"};
    tasks[0].PictureFile = "map.png";
    const std::string png = testing::PngHead(width, height);
    return WriteTestFileBytes(TTest(), tasks, {{"map.png", {png.begin(), png.end()}}});
}

// Why a file was not opened, as the teacher's tools print it: each case a
// file and the start of the reason it must give.
struct ReasonCase {
    // Reason takes the file's bytes because some reasons name where the file ends, which depends
    // on its length.
    const char* Name;
    std::function<std::vector<uint8_t>()> File;
    LoadTestStatus Status;
    std::function<std::string(const std::vector<uint8_t>&)> Reason;
};

// For cases whose reason does not depend on the file's length.
std::function<std::string(const std::vector<uint8_t>&)> Says(std::string reason) {
    return [reason](const std::vector<uint8_t>&) { return reason; };
}

std::vector<uint8_t> SampleFileBytes() {
    // A default test, so the load is never stopped by a password prompt.
    TTest test;
    return WriteTestFileBytes(test, SampleTasks(), SampleFiles());
}

// The sample test with its body's zlib stream replaced by `body` as it is.
std::vector<uint8_t> WithRawBody(const std::string& body) {
    // The mark and a header text are written in plain form, then `body` unchanged, and the whole
    // buffer is scrambled with TestFileKey like a real test file.
    MemoryOutputStream plain;
    BinaryWriter writer(plain);
    writer.WriteBytes(tvf::kMagic);
    writer.WriteText("header");
    writer.WriteBytes(body);
    std::vector<uint8_t> bytes = plain.TakeBytes();
    Scrambler(TestFileKey()).Scramble(bytes.data(), bytes.size());
    return bytes;
}

// Changes the plain byte at `offset` of a scrambled file, leaving the rest.
std::vector<uint8_t> WithPlainByteFlipped(std::vector<uint8_t> bytes, size_t offset) {
    // Descrambles, flips one bit of the plain byte and scrambles again, so the file still
    // descrambles and only that byte differs.
    Scrambler(TestFileKey()).Descramble(bytes.data(), bytes.size());
    bytes[offset] ^= 0x40;
    Scrambler(TestFileKey()).Scramble(bytes.data(), bytes.size());
    return bytes;
}

class LoaderReasonTest : public LoaderTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(LoaderReasonTest, NamesWhatIsWrongAndWhere) {
    // The reason must match exactly, and no test or folder may be left behind.
    const std::vector<uint8_t> bytes = GetParam().File();
    const LoadTestOutcome outcome = Load(WriteFile(bytes));
    EXPECT_EQ(outcome.Status, GetParam().Status);
    EXPECT_EQ(outcome.Reason, GetParam().Reason(bytes));
    EXPECT_FALSE(outcome.Test);
    EXPECT_TRUE(NothingUnpacked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderReasonTest,
    ::testing::Values(
        ReasonCase{"NotATestFile", [] { return std::vector<uint8_t>(100, 'T'); },
                   LoadTestStatus::WrongType,
                   Says("not a test file: it does not begin with the test file mark")},
        ReasonCase{"CutInTheHeader",
                   [] {
                       auto bytes = SampleFileBytes();
                       // Eight bytes end after the mark, inside the header text.
                       bytes.resize(8);
                       return bytes;
                   },
                   LoadTestStatus::Failed,
                   Says("truncated at byte 8: the file ends in the header text")},
        ReasonCase{"CutInTheFiles",
                   [] {
                       auto bytes = SampleFileBytes();
                       bytes.resize(bytes.size() - 30);
                       return bytes;
                   },
                   LoadTestStatus::Failed,
                   [](const std::vector<uint8_t>& bytes) {
                       // The reason gives the position where the file ends, which is its length
                       // after the cut.
                       return "truncated at byte " + std::to_string(bytes.size()) +
                              ": the file ends in embedded file 2 of 3";
                   }},
        ReasonCase{"CutInTheChecksum",
                   [] {
                       auto bytes = SampleFileBytes();
                       // Two bytes short ends inside the compressed body's trailer.
                       bytes.resize(bytes.size() - 2);
                       return bytes;
                   },
                   LoadTestStatus::Failed,
                   [](const std::vector<uint8_t>& bytes) {
                       return "truncated at byte " + std::to_string(bytes.size()) +
                              ": the file ends in the end of the compressed body";
                   }},
        ReasonCase{"ChecksumMismatch",
                   [] {
                       auto bytes = SampleFileBytes();
                       // The last plain byte belongs to the Adler-32 checksum at the end of the
                       // zlib stream, so the data inflates but fails the check.
                       return WithPlainByteFlipped(bytes, bytes.size() - 1);
                   },
                   LoadTestStatus::Failed,
                   Says("checksum mismatch: the compressed body does not match its Adler-32 "
                        "checksum")},
        ReasonCase{"WrongVersion", [] { return WithRawBody("PK\3\4 not a zlib stream"); },
                   LoadTestStatus::Failed,
                   Says("wrong version: the body after the header is not compressed as this "
                        "program reads it (incorrect header check)")},
        ReasonCase{"BodyEndsEarly", [] { return testing::WrapBody(BodyWith([](auto&) {})); },
                   LoadTestStatus::Failed,
                   Says("the compressed body ends early, in the task count")},
        ReasonCase{"BadVariantCount",
                   [] {
                       return testing::WrapBody(BodyWith([](auto& b) {
                           // Two tasks: the first is complete with no variants, and the second
                           // stops at a variant count of 11, so the reason names task 2 of 2.
                           b.Int(2);
                           CommonTaskHead(b, 1);
                           b.Int(0).Int(0).Int(0).Byte(0);
                           CommonTaskHead(b, 1);
                           b.Int(11);
                       }));
                   },
                   LoadTestStatus::Failed,
                   Says("bad field in task 2 of 2: Variants count 11 is above 10")},
        ReasonCase{"NegativeCriteriaCount",
                   [] { return testing::WrapBody(BodyWith([](auto&) {}, -1)); },
                   LoadTestStatus::Failed,
                   Says("bad field in the test record: criteria count -1 is negative")},
        ReasonCase{"FileNameLeavesItsFolder",
                   [] { return testing::WrapBody(FileEntry("../x", 1, 1)); },
                   LoadTestStatus::Failed,
                   Says("bad field in embedded file 2 of 2 (\"../x\"): the name leaves its "
                        "folder")},
        ReasonCase{"RecordsAboveTheBound",
                   [] {
                       return testing::WrapBody(BodyWith([](auto& b) {
                           b.Int(1);
                           // A single text of kMaxRecordBytes pushes the record and its tasks past
                           // the 64 MiB bound inside task 1.
                           b.Byte(1).Text(std::string(tvf::kMaxRecordBytes, 'x'));
                       }));
                   },
                   LoadTestStatus::Failed,
                   Says("the test and its tasks take more than 64 MiB, more than the program "
                        "holds (in task 1 of 1)")},
        // 32 MB of empty paragraphs pack into a file of some tens of kilobytes.
        ReasonCase{"QuestionOf32MBOfParagraphs",
                   [] {
                       std::string question = "{\\rtf1 ";
                       // The text starts at 7 characters and grows by 4 until it reaches 32 << 20
                       // = 33554432, which takes 8388607 "\par" words; with \rtf1 that makes the
                       // 8388608 control words in the reason.
                       while (question.size() < 32u << 20)
                           question += "\\par";
                       question += "}";
                       auto file = testing::WrapBody(BodyWith([&](auto& b) {
                           b.Int(1).Byte(7).Text(question);
                           b.Text("").Text("").Int(1).Int(0).Text("").Text("").Int(0).Text("");
                           b.Int(0).Text("").Byte(0).Byte(0).Int(0).Byte(0).Int(0);
                       }));
                       // The repeated text packs down to a small file, so the bound on paragraphs
                       // is what stops it, not the file's size.
                       EXPECT_LT(file.size(), 100'000u);
                       return file;
                   },
                   LoadTestStatus::Failed,
                   Says("task 1 of 1: its rich texts are too large to show: 0 characters, "
                        "8388607 paragraphs, lines or cells and 8388608 control words (at most "
                        "500000, 20000 and 50000)")},
        // 8000 × 6000 pixels take 184 MiB decoded, from a few bytes of header.
        ReasonCase{"PictureOfAQuestionAboveTheBound",
                   [] {
                       TTaskList tasks(1);
                       // 8000 × 6000 pixels at 4 bytes is 192,000,000 bytes, 183.1 MiB, reported
                       // as 184 and above the 160 MiB bound.
                       tasks[0].Question = QuestionWithPicture(8000, 6000);
                       return WriteTestFileBytes(TTest(), tasks, {});
                   },
                   LoadTestStatus::Failed,
                   Says("task 1 of 1: its pictures take 184 MiB decoded, more than 160 MiB")},
        ReasonCase{"PicturesOfTheDescriptionAboveTheBound",
                   [] {
                       TTest test;
                       test.Description = QuestionWithPicture(4000, 4000);
                       // One 4000 × 4000 picture in the description and two in the instruction are
                       // counted together for the test record: 3 × 64,000,000 bytes, again 184
                       // MiB.
                       test.Instruction = QuestionWithPicture(4000, 4000, 2);
                       return WriteTestFileBytes(test, {}, {});
                   },
                   LoadTestStatus::Failed,
                   Says("the test record: its pictures take 184 MiB decoded, more than 160 MiB")},
        // The picture, the copy the point is drawn on, and that copy on screen.
        ReasonCase{"PictureFileOfAPointTaskCountsThreeTimes",
                   [] { return TaskWithPictureFile(TaskKind::tkPointOnImage, 4000, 4000); },
                   LoadTestStatus::Failed,
                   Says("task 1 of 1: its pictures take 184 MiB decoded, more than 160 MiB")}),
    testing::CaseName);

TEST_F(LoaderTest, PicturesWithinTheBoundAreLoaded) {
    for (const TaskKind kind : {TaskKind::tkSingleChoice, TaskKind::tkPointOnImage}) {
        // Counted three times, a 3000 × 3000 point picture takes 108,000,000 bytes, about 103 MiB;
        // a 4000 × 4000 one counted once takes about 61 MiB; both are below 160.
        const uint32_t side = kind == TaskKind::tkPointOnImage ? 3000 : 4000;
        const LoadTestOutcome loaded = Load(WriteFile(TaskWithPictureFile(kind, side, side)));
        EXPECT_EQ(loaded.Status, LoadTestStatus::Loaded) << loaded.Reason;
    }
    TTaskList tasks(1);
    // A question picture, a variant picture and a picture file of 4000 × 3000 each add up to
    // 144,000,000 bytes, about 137 MiB, still under the bound.
    tasks[0].Question = QuestionWithPicture(4000, 3000);
    tasks[0].Variants[0] = QuestionWithPicture(4000, 3000);
    tasks[0].Variants[1] = {"нет"};
    tasks[0].VariantValues[0] = 1;
    tasks[0].PictureFile = "map.png";
    const std::string png = testing::PngHead(4000, 3000);
    const LoadTestOutcome loaded = Load(
        WriteFile(WriteTestFileBytes(TTest(), tasks, {{"map.png", {png.begin(), png.end()}}})));
    EXPECT_EQ(loaded.Status, LoadTestStatus::Loaded) << loaded.Reason;
}

TEST_F(LoaderTest, NegativeCountsOfTasksThemesAndFilesGiveNoEntries) {
    const auto body = [] {
        testing::BodyBuilder b = RecordHead();
        // Marks count 0 and a theme count of -4, then task and file counts of -1 each.
        b.Int(0).Byte(1).Double(1).Double(2).Text("uid").Int(-4).Byte(0).Int(0).Int(0).Int(0);
        b.Int(-1).Int(-1);
        return b.Bytes();
    }();
    const LoadTestOutcome loaded = Load(WriteFile(testing::WrapBody(body)));
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    EXPECT_TRUE(loaded.Tasks.empty());
    // The negative counts add nothing: no tasks, no marks, only the theme every test starts with,
    // and an empty TempDir.
    EXPECT_EQ(loaded.Test->ThemeCount(), 1);
    EXPECT_TRUE(loaded.Test->Marks.empty());
    EXPECT_TRUE(fs::is_empty(loaded.Test->TempDir));
}

TEST_F(LoaderTest, BytesAfterTheLastFileAreNeverRead) {
    // Also when they go on for longer than is worth inflating to the end.
    for (const std::string& trailing : {std::string("junk"), std::string(20u << 20, '\0')}) {
        const auto body = BodyWith(
            [&](auto& b) { b.Int(0).Int(1).Text("a.txt").Int(2).Raw("hi").Raw(trailing); });
        const LoadTestOutcome loaded = Load(WriteFile(testing::WrapBody(body)));
        ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded) << loaded.Reason;
        // The file gets only its 2 declared bytes, whatever follows it.
        EXPECT_EQ(fs::file_size(loaded.Test->TempDir + "a.txt"), 2u);
    }
}

} // namespace
} // namespace tevrix
