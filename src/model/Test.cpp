// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Test.h"

#include "io/BinaryReader.h"
#include "io/BinaryWriter.h"
#include "model/TestFileFormat.h"
#include "platform/Paths.h"
#include "text/Cp1251.h"
#include "text/DateTime.h"
#include "text/Guid.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace tevrix {
namespace {

// Reads an int32 count that a damaged file could make absurd.
int32_t ReadBoundedCount(BinaryReader& reader, const char* field, int32_t limit) {
    // Only the upper bound is checked; a negative count passes and the caller decides, marks
    // failing on it and themes reading none.
    const int32_t count = reader.ReadInt32();
    if (count > limit)
        throw FormatError(std::string(field) + " " + std::to_string(count) + " is above " +
                          std::to_string(limit));
    return count;
}

std::string ReadPlainText(BinaryReader& reader) {
    return Cp1251ToUtf8(reader.ReadText());
}

void WritePlainText(BinaryWriter& writer, const std::string& text) {
    writer.WriteText(Utf8ToCp1251(text));
}

} // namespace

// Delegates so that the temporary folder is made under TempRoot().
TTest::TTest() : TTest(TempRoot()) {}

TTest::TTest(const std::string& tempRoot) {
    CreateTempDir(tempRoot);
    // Five marks valued 1 to 5; marks 1 and 2 keep the default percent of TMark while 3 to 5 get
    // 50, 70 and 85.
    SetMarkCount(5);
    SetMark(3, 50, "");
    SetMark(4, 70, "");
    SetMark(5, 85, "");
    WholeAnswerOnly = true;
    // Key 0 is the general theme; a loaded theme with key 0 later replaces its name and settings.
    SetTheme(0, kGeneralThemeName, kGeneralThemeComment, 0, false);
    ReportToServer = true;
    ShowResult = true;
    SaveResult = true;
    ServerProgressFlag = true;
    Created = NowOleDate();
    // Must come last, because the setters above set Modified.
    Modified = false;
}

TTest::~TTest() {
    DeleteTempDir();
}

void TTest::CreateTempDir(const std::string& tempRoot) {
    // A folder of our own, never one that is there already (whatever stands
    // at a name is someone else's and is neither written to nor deleted).
    // One level only; another failure shows later, when a file cannot be
    // written.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A taken name (EEXIST) draws a fresh GUID; success or any other error stops the attempts
        // at once, and a folder made here gets owner-only 0700 access.
        TempDir = WithTrailingSlash(tempRoot) + NewGuidText() + "/";
        if (::mkdir(TempDir.c_str(), 0700) == 0 || errno != EEXIST)
            return;
    }
}

Outcome TTest::DeleteTempDir() {
    // TempDir is emptied by the first call, so a second call does nothing and reports no failure.
    if (TempDir.empty())
        return {};
    std::error_code error;
    const fs::path dir = TempDir;
    if (fs::exists(dir, error)) {
        // Read-only files and folders must go too: give the owner write access.
        for (auto it = fs::recursive_directory_iterator(dir, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // A link is removed, never followed: what it points to stays as it is.
            std::error_code ignored;
            if (!it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        // A failed walk only leaves some permissions unchanged; clearing here makes the reported
        // error the one from remove_all.
        error.clear();
        fs::remove_all(dir, error);
    }
    TempDir.clear();
    if (error)
        return Outcome::Failure(PupilMessage{error.message(), {}, MessageIcon::None});
    return {};
}

void TTest::SetMarkCount(int count) {
    if (count == MarkCount())
        return;
    // Every mark is replaced even when the count grows: percents and names are lost and Value is
    // renumbered 1 to count, a negative count leaves none, and an unchanged count keeps marks and
    // Modified as they are.
    Marks.assign(static_cast<size_t>(std::max(count, 0)), TMark{});
    for (size_t i = 0; i < Marks.size(); ++i)
        Marks[i].Value = static_cast<int32_t>(i + 1);
    Modified = true;
}

void TTest::SetMark(int index, int32_t percent, const std::string& name) {
    // index is 1-based and ignored when out of range; Modified is set only when percent or name
    // actually changes.
    if (index < 1 || index > MarkCount())
        return;
    TMark& mark = Marks[index - 1];
    if (mark.Percent != percent || mark.Name != name)
        Modified = true;
    mark.Percent = percent;
    mark.Name = name;
}

void TTest::SetTheme(int32_t key, const std::string& name, const std::string& comment,
                     int32_t takeCount, bool takeLimited) {
    // Themes are matched by key: a new key appends a theme and a known key overwrites it, so a
    // file that repeats a key leaves one theme holding the last values.
    auto it = std::find_if(Themes.begin(), Themes.end(),
                           [key](const TTheme& theme) { return theme.Key == key; });
    if (it == Themes.end()) {
        Themes.push_back(TTheme{});
        it = Themes.end() - 1;
        it->Key = key;
    }
    it->Name = name;
    it->Comment = comment;
    // TakeCount is stored as 0 when the theme is not limited.
    it->TakeCount = takeLimited ? takeCount : 0;
    it->TakeLimited = takeLimited;
    // Set even when no value changed.
    Modified = true;
}

void TTest::RecountThemes(const TTaskList& tasks) {
    if (!UseThemes) {
        // Without themes every task is asked, and each TaskCount stays as last computed.
        AskCount = static_cast<int32_t>(tasks.size());
        return;
    }
    AskCount = 0;
    for (TTheme& theme : Themes) {
        // Tasks whose ThemeKey matches no theme count nowhere. A theme with 12 tasks adds 12
        // unlimited, 12 when limited to 20, 0 when limited to -3 and 5 when limited to 5.
        theme.TaskCount = static_cast<int32_t>(
            std::count_if(tasks.begin(), tasks.end(),
                          [&theme](const TTask& task) { return task.ThemeKey == theme.Key; }));
        // A limited theme gives at most its tasks and never fewer than none:
        // the run skips a theme whose TakeCount is 0 or negative. So the sum
        // stays within the number of tasks.
        AskCount +=
            theme.TakeLimited ? std::clamp(theme.TakeCount, 0, theme.TaskCount) : theme.TaskCount;
    }
}

// Reads in the order SaveToStream writes; a throw leaves the fields read before it already
// replaced.
void TTest::LoadFromStream(InputStream& input) {
    BinaryReader reader(input);
    Title = ReadPlainText(reader);
    Author = ReadPlainText(reader);
    Description.Bytes = reader.ReadText();
    Instruction.Bytes = reader.ReadText();
    reader.ReadByte(); // reserved
    ReservedText1 = ReadPlainText(reader);
    RandomTaskOrder = reader.ReadBool();
    RandomVariantOrder = reader.ReadBool();
    TestTimeLimit = reader.ReadInt32();
    TasksToAsk = reader.ReadInt32();
    ShowCorrectAnswer = reader.ReadBool();
    PenalizeWrong = reader.ReadBool();
    AllowSkip = reader.ReadBool();
    ExclusiveMode = reader.ReadBool();
    ShowResult = reader.ReadBool();
    SaveResult = reader.ReadBool();
    SaveProtectedResult = reader.ReadBool();
    ReportToServer = reader.ReadBool();
    ServerProgressFlag = reader.ReadBool();
    ShowReport = reader.ReadBool();
    MinAnsweredPercent = reader.ReadInt32();
    ReservedText2 = ReadPlainText(reader);
    OpenPassword = ReadPlainText(reader);
    StartPassword = ReadPlainText(reader);
    ResultKey = ReadPlainText(reader);

    // With the negative check that follows, 0 to kMaxMarks marks are accepted.
    const int32_t markCount = ReadBoundedCount(reader, "criteria count", tvf::kMaxMarks);
    if (markCount < 0)
        throw FormatError("criteria count " + std::to_string(markCount) + " is negative");
    // Built aside and moved in only when every mark has been read, so a failure partway leaves
    // Marks as it was.
    std::vector<TMark> marks;
    for (int32_t i = 0; i < markCount; ++i) {
        TMark mark;
        mark.Value = reader.ReadInt32();
        mark.Percent = reader.ReadInt32();
        mark.Name = ReadPlainText(reader);
        marks.push_back(std::move(mark));
    }
    Marks = std::move(marks);

    WholeAnswerOnly = reader.ReadBool();
    // Dates are doubles, the form NowOleDate gives Created.
    Created = reader.ReadDouble();
    Saved = reader.ReadDouble();
    UId = ReadPlainText(reader);

    const int32_t themeCount = ReadBoundedCount(reader, "theme count", tvf::kMaxThemes);
    // Themes go through SetTheme and merge into the current list instead of replacing it, so the
    // general theme of a new test stays unless the file has key 0; a negative count reads none.
    for (int32_t i = 0; i < themeCount; ++i) {
        const int32_t key = reader.ReadInt32();
        const std::string name = ReadPlainText(reader);
        const std::string comment = ReadPlainText(reader);
        const int32_t takeCount = reader.ReadInt32();
        const bool takeLimited = reader.ReadBool();
        SetTheme(key, name, comment, takeCount, takeLimited);
    }
    UseThemes = reader.ReadBool();
    MaxRuns = reader.ReadInt32();
    reader.ReadInt32(); // reserved
    reader.ReadInt32(); // reserved
}

// Writes exactly the sequence LoadFromStream reads, each count right before its entries.
void TTest::SaveToStream(OutputStream& output) const {
    BinaryWriter writer(output);
    WritePlainText(writer, Title);
    WritePlainText(writer, Author);
    writer.WriteText(Description.Bytes);
    writer.WriteText(Instruction.Bytes);
    // Reserved byte, read and dropped by the load.
    writer.WriteByte(0);
    WritePlainText(writer, ReservedText1);
    writer.WriteBool(RandomTaskOrder);
    writer.WriteBool(RandomVariantOrder);
    writer.WriteInt32(TestTimeLimit);
    writer.WriteInt32(TasksToAsk);
    writer.WriteBool(ShowCorrectAnswer);
    writer.WriteBool(PenalizeWrong);
    writer.WriteBool(AllowSkip);
    writer.WriteBool(ExclusiveMode);
    writer.WriteBool(ShowResult);
    writer.WriteBool(SaveResult);
    writer.WriteBool(SaveProtectedResult);
    writer.WriteBool(ReportToServer);
    writer.WriteBool(ServerProgressFlag);
    writer.WriteBool(ShowReport);
    writer.WriteInt32(MinAnsweredPercent);
    WritePlainText(writer, ReservedText2);
    WritePlainText(writer, OpenPassword);
    WritePlainText(writer, StartPassword);
    WritePlainText(writer, ResultKey);
    // This count tells the load how many mark entries follow, so it must match what the loop
    // writes.
    writer.WriteInt32(MarkCount());
    for (const TMark& mark : Marks) {
        writer.WriteInt32(mark.Value);
        writer.WriteInt32(mark.Percent);
        WritePlainText(writer, mark.Name);
    }
    writer.WriteBool(WholeAnswerOnly);
    writer.WriteDouble(Created);
    writer.WriteDouble(Saved);
    WritePlainText(writer, UId);
    // Each theme is written with its stored TakeCount; TaskCount is not saved and comes from
    // RecountThemes.
    writer.WriteInt32(ThemeCount());
    for (const TTheme& theme : Themes) {
        writer.WriteInt32(theme.Key);
        WritePlainText(writer, theme.Name);
        WritePlainText(writer, theme.Comment);
        writer.WriteInt32(theme.TakeCount);
        writer.WriteBool(theme.TakeLimited);
    }
    writer.WriteBool(UseThemes);
    writer.WriteInt32(MaxRuns);
    // Two reserved int32 values, read and dropped by the load.
    writer.WriteInt32(0);
    writer.WriteInt32(0);
}

} // namespace tevrix
