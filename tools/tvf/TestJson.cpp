// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestJson.h"

#include "Commands.h"
#include "platform/Files.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <span>
#include <string_view>
#include <utility>

namespace tevrix::tool {
namespace {

// Reading: every field is optional and keeps the new object's default when
// absent; a field of the wrong type is an error naming it.

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // Every reading error ends here, as a ToolError whose message starts with a dotted path such
    // as "test.Tasks[3].Points", so the reader can find the value in the JSON.
    throw ToolError{where + ": " + what};
}

// Test files hold Windows-1251: a character it has no place for would
// silently become '?', so it is refused, named and counted, so the teacher
// finds it in a long text.
std::string Encodable(std::string text, const std::string& where) {
    // number counts characters, not bytes, starting at 1. It rises once per loop pass, so the
    // third character is reported as 3 even when the first two take two bytes each.
    size_t number = 1;
    // pos is advanced only by DecodeUtf8, which moves it past one whole character; the loop header
    // itself never moves pos.
    for (size_t pos = 0; pos < text.size(); ++number) {
        const size_t start = pos;
        const char32_t codePoint = DecodeUtf8(text, pos);
        // The raw UTF-8 bytes of the one character just decoded: they are checked as a unit and
        // quoted in the message.
        const std::string_view character(text.data() + start, pos - start);
        if (FitsCp1251(character))
            continue;
        char code[16];
        // %04X pads to at least four hex digits, so 0x263A prints as "U+263A" and 0x1F600 as
        // "U+1F600".
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
        Fail(where, "character " + std::to_string(number) + ", \"" + std::string(character) +
                        "\" (" + code + "), cannot be stored in Windows-1251");
    }
    // The text comes back unchanged and still in UTF-8; only the check has run.
    return text;
}

// The number of single-character edits that turn `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b) {
    // Single-row Levenshtein. Before row i is filled, row[j] holds the distance between the first
    // i-1 chars of a and the first j chars of b. The starting row holds the distances from an
    // empty a, which are j insertions.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal keeps the previous row's value at j-1, which row[j-1] has already overwritten
        // by the time column j is computed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The minimum of deletion (above + 1), insertion (left + 1) and substitution or match
            // (diagonal, plus 1 if the chars differ). For "Titel" against "Title", the last two
            // letters are substituted, giving 2.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    // Chars are compared byte by byte, so a non-ASCII UTF-8 letter can count as more than one
    // edit.
    return row[b.size()];
}

using KeyList = std::span<const std::string_view>;

// An unknown key is refused: a misspelt one ("Titel") would otherwise leave
// its field at the default without a word. A known key a few letters away
// is offered instead.
void OnlyKnownKeys(const Json& object, KeyList keys, const std::string& where) {
    // The first key not in the list throws, so only one unknown key is reported per run.
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        // min_element keeps the first of several equally near keys, so a tie goes to the key
        // listed earlier.
        const auto nearest = std::min_element(keys.begin(), keys.end(), [&](auto a, auto b) {
            return EditDistance(key, a) < EditDistance(key, b);
        });
        std::string hint;
        // nearest is end() only when the list is empty. The limit of 2 offers "Title" for "Titel",
        // but nothing for "Path" given as "Name", which is 3 edits away.
        if (nearest != keys.end() && EditDistance(key, *nearest) <= 2)
            hint = " (did you mean \"" + std::string(*nearest) + "\"?)";
        // The message reads, for example, test.Titel: unknown key (did you mean "Title"?).
        Fail(where + "." + key, "unknown key" + hint);
    }
}

// The keys of each object of the form; `dump` adds FileCrc, AskCount and a
// file's Size, which `pack` takes and ignores.
constexpr std::string_view kTestKeys[] = {"Title",
                                          "Author",
                                          "Description",
                                          "Instruction",
                                          "ReservedText1",
                                          "RandomTaskOrder",
                                          "RandomVariantOrder",
                                          "TestTimeLimit",
                                          "TasksToAsk",
                                          "ShowCorrectAnswer",
                                          "PenalizeWrong",
                                          "AllowSkip",
                                          "ExclusiveMode",
                                          "ReportToServer",
                                          "ServerProgressFlag",
                                          "ShowReport",
                                          "ShowResult",
                                          "SaveResult",
                                          "SaveProtectedResult",
                                          "ReservedText2",
                                          "OpenPassword",
                                          "StartPassword",
                                          "ResultKey",
                                          "Marks",
                                          "WholeAnswerOnly",
                                          "Themes",
                                          "UseThemes",
                                          "Created",
                                          "Saved",
                                          "UId",
                                          "MaxRuns",
                                          "MinAnsweredPercent",
                                          "Tasks",
                                          "Files",
                                          "FileCrc",
                                          "AskCount"};
// A single list serves every Kind. A task may therefore carry a key of another kind; it is read,
// but TaskToJson writes only the keys of its own kind.
constexpr std::string_view kTaskKeys[] = {"Kind",          "Question",
                                          "PictureFile",   "MediaFile",
                                          "Points",        "TimeLimit",
                                          "Introduction",  "Prompt",
                                          "PromptPenalty", "Explanation",
                                          "ThemeKey",      "Variants",
                                          "Matches",       "VariantValues",
                                          "NumberRanges",  "NumberLabels",
                                          "NumberCount",   "NumberOrderMatters",
                                          "TextAnswers",   "TextCaseSensitive",
                                          "TextIsRegExp",  "Areas",
                                          "Word"};
// These keys are allowed inside each element of Marks.
constexpr std::string_view kMarkKeys[] = {"Value", "Percent", "Name"};
// These keys are allowed inside each element of Themes.
constexpr std::string_view kThemeKeys[] = {"Key", "Name", "Comment", "TakeCount", "TakeLimited"};
// Size is never taken on reading: the stored length is whatever ReadFileBytes returns for the
// file.
constexpr std::string_view kFileKeys[] = {"Name", "Path", "Size"};
// The object form of a rich text may hold nothing besides File.
constexpr std::string_view kRichTextFileKeys[] = {"File"};

// A whole number that fits T; JSON's conversion of a fraction or of a number
// beyond T's range would be undefined.
template <typename T> T WholeNumber(const Json& value, const std::string& where) {
    // nlohmann stores a non-negative integer as unsigned and a negative one as signed integer, so
    // both branches are needed. A fraction such as 2.5 falls to the else branch and gets "wrong
    // type".
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // std::in_range compares across signedness without conversion: 300 for a uint8_t field, or
        // -1 for any unsigned field, reaches "out of range" below.
        if (std::in_range<T>(number))
            return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (std::in_range<T>(number))
            return static_cast<T>(number);
    } else {
        Fail(where, "wrong type");
    }
    // Reached only when a whole number is not representable in T.
    Fail(where, "out of range");
}

// The branch is chosen at compile time. Strings must fit Windows-1251, integers other than bool
// must be whole and in range, and any other type (bool, double, ...) is left to get, whose type
// mismatch is reported as "wrong type".
template <typename T> T As(const Json& value, const std::string& where) {
    try {
        if constexpr (std::is_same_v<T, std::string>)
            return Encodable(value.get<std::string>(), where);
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            return WholeNumber<T>(value, where);
        else
            return value.get<T>();
    } catch (const nlohmann::json::exception&) {
        Fail(where, "wrong type");
    }
}

template <typename T>
void Take(const Json& object, const char* key, T& target, const std::string& where) {
    // An absent key leaves target untouched, so the field keeps the value it already had; the key
    // is appended to the path.
    const auto it = object.find(key);
    if (it != object.end())
        target = As<T>(*it, where + "." + key);
}

// A plain string is checked for Windows-1251 and converted to its bytes. A {"File": ...} object is
// read byte for byte with no conversion or check, relative to baseDir; an absolute path replaces
// baseDir, following std::filesystem operator/.
RichText ReadRichText(const Json& value, const std::filesystem::path& baseDir,
                      const std::string& where) {
    if (value.is_string())
        return RichText{Utf8ToCp1251(As<std::string>(value, where))};
    // OnlyKnownKeys runs only once File is known to be a string. An object lacking a string File
    // skips it and falls to the error below.
    if (value.is_object() && value.contains("File") && value["File"].is_string()) {
        OnlyKnownKeys(value, kRichTextFileKeys, where);
        const auto path = baseDir / value["File"].get<std::string>();
        try {
            const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
            return RichText{std::string(bytes.begin(), bytes.end())};
        } catch (const IoError& error) {
            Fail(where, error.what());
        }
    }
    // Numbers, arrays, booleans and objects without a string File all end here.
    Fail(where, "a text or {\"File\": path} expected");
}

void TakeRich(const Json& object, const char* key, RichText& target,
              const std::filesystem::path& baseDir, const std::string& where) {
    // contains is tested first, so operator[] on the const object is only used on a key that
    // exists.
    if (object.contains(key))
        target = ReadRichText(object[key], baseDir, where + "." + key);
}

// Returns a reference into object, or to a shared empty array when the key is absent, so callers'
// loops simply run zero times. The count is limited before any element is read.
const Json& ArrayAt(const Json& object, const char* key, size_t limit, const std::string& where) {
    // static, so the reference returned for an absent key outlives the call.
    static const Json kEmpty = Json::array();
    if (!object.contains(key))
        return kEmpty;
    const Json& value = object[key];
    if (!value.is_array())
        Fail(where + "." + key, "an array expected");
    if (value.size() > limit)
        Fail(where + "." + key, "at most " + std::to_string(limit) + " entries");
    return value;
}

// Entries fill slots from index 0. Slots past the array's length keep their values. ArrayAt's
// limit of N keeps slots[i] in range.
template <size_t N>
void TakeRichSlots(const Json& object, const char* key, std::array<RichText, N>& slots,
                   const std::filesystem::path& baseDir, const std::string& where) {
    const Json& values = ArrayAt(object, key, N, where);
    for (size_t i = 0; i < values.size(); ++i)
        slots[i] =
            ReadRichText(values[i], baseDir, where + "." + key + "[" + std::to_string(i) + "]");
}

// A text answer list may be one text (lines separated by CR LF) or an array
// of lines.
void TakeTextAnswers(const Json& object, TTask& task, const std::string& where) {
    // An absent key leaves TextAnswers as it was.
    if (!object.contains("TextAnswers"))
        return;
    const Json& value = object["TextAnswers"];
    if (value.is_string()) {
        task.TextAnswers = As<std::string>(value, where + ".TextAnswers");
        return;
    }
    if (!value.is_array())
        Fail(where + ".TextAnswers", "a text or an array of texts expected");
    std::string joined;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            Fail(where + ".TextAnswers", "an array of texts expected");
        // The separator goes before every element but the first, so ["a", "b", "c"] becomes
        // "a\r\nb\r\nc". An empty array yields an empty text.
        joined += (i ? "\r\n" : "") + As<std::string>(value[i], where + ".TextAnswers");
    }
    task.TextAnswers = joined;
}

// The task's fields are read one by one in the order of kTaskKeys. Each list is bounded by its
// slot count before indexing, and every error path starts with where.
void TaskFromJson(const Json& json, const std::filesystem::path& baseDir, TTask& task,
                  const std::string& where) {
    if (!json.is_object())
        Fail(where, "an object expected");
    OnlyKnownKeys(json, kTaskKeys, where);
    // The default is 0, not task.Kind's current value, so a task without Kind is always kind 0.
    int kind = 0;
    Take(json, "Kind", kind, where);
    // Kind is read as int, so 300 yields this range message rather than a narrowing error. A
    // number in range without a named TaskKind is accepted, and TaskToJson then writes only the
    // common fields for it.
    if (kind < 0 || kind > 255)
        Fail(where + ".Kind", "0 to 255 expected");
    task.Kind = static_cast<TaskKind>(kind);
    TakeRich(json, "Question", task.Question, baseDir, where);
    Take(json, "PictureFile", task.PictureFile, where);
    Take(json, "MediaFile", task.MediaFile, where);
    Take(json, "Points", task.Points, where);
    Take(json, "TimeLimit", task.TimeLimit, where);
    TakeRich(json, "Introduction", task.Introduction, baseDir, where);
    TakeRich(json, "Prompt", task.Prompt, baseDir, where);
    Take(json, "PromptPenalty", task.PromptPenalty, where);
    TakeRich(json, "Explanation", task.Explanation, baseDir, where);
    Take(json, "ThemeKey", task.ThemeKey, where);

    TakeRichSlots(json, "Variants", task.Variants, baseDir, where);
    TakeRichSlots(json, "Matches", task.Matches, baseDir, where);
    // Each value must be a whole number that fits int32; slots past the array's length keep their
    // values.
    const Json& values = ArrayAt(json, "VariantValues", TTask::kSlotCount, where);
    for (size_t i = 0; i < values.size(); ++i)
        task.VariantValues[i] = As<int32_t>(values[i], where + ".VariantValues");

    const Json& ranges = ArrayAt(json, "NumberRanges", TTask::kNumberSlotCount, where);
    for (size_t i = 0; i < ranges.size(); ++i) {
        // is_number accepts fractions as well as integers, and both ends are stored as double.
        if (!ranges[i].is_array() || ranges[i].size() != 2 || !ranges[i][0].is_number() ||
            !ranges[i][1].is_number())
            Fail(where + ".NumberRanges", "[Low, High] pairs of numbers expected");
        task.NumberRanges[i] = {ranges[i][0].get<double>(), ranges[i][1].get<double>()};
    }
    const Json& labels = ArrayAt(json, "NumberLabels", TTask::kNumberSlotCount, where);
    for (size_t i = 0; i < labels.size(); ++i)
        task.NumberLabels[i] = As<std::string>(labels[i], where + ".NumberLabels");
    // Unlike Kind, the starting value is the task's current NumberCount. Ranges and labels past
    // NumberCount are still stored: with NumberCount 2 and three ranges, TaskToJson writes back
    // only two.
    int numberCount = task.NumberCount;
    Take(json, "NumberCount", numberCount, where);
    if (numberCount < 1 || numberCount > static_cast<int>(TTask::kNumberSlotCount))
        Fail(where + ".NumberCount", "1 to 5 expected");
    task.NumberCount = static_cast<uint8_t>(numberCount);
    Take(json, "NumberOrderMatters", task.NumberOrderMatters, where);

    TakeTextAnswers(json, task, where);
    Take(json, "TextCaseSensitive", task.TextCaseSensitive, where);
    Take(json, "TextIsRegExp", task.TextIsRegExp, where);

    // Areas are appended to the task's list, up to 10,000 of them.
    for (const Json& area : ArrayAt(json, "Areas", 10'000, where)) {
        if (!area.is_array() || area.size() != 4)
            Fail(where + ".Areas", "[Left, Top, Right, Bottom] expected");
        // Each coordinate must be a whole int32. The path names Areas without the element's index.
        const auto side = [&](size_t i) { return As<int32_t>(area[i], where + ".Areas"); };
        task.Areas.push_back({side(0), side(1), side(2), side(3)});
    }
    Take(json, "Word", task.Word, where);
}

// Existing marks are cleared only when Marks is present: an absent key keeps the test's marks,
// while an empty array leaves none.
void MarksFromJson(const Json& json, TTest& test) {
    if (!json.contains("Marks"))
        return;
    const Json& marks = ArrayAt(json, "Marks", 10'000, "test");
    test.Marks.clear();
    for (size_t i = 0; i < marks.size(); ++i) {
        const std::string where = "test.Marks[" + std::to_string(i) + "]";
        if (!marks[i].is_object())
            Fail(where, "an object expected");
        OnlyKnownKeys(marks[i], kMarkKeys, where);
        TMark mark;
        // A mark without Value takes its 1-based position, so the second mark defaults to 2.
        mark.Value = static_cast<int32_t>(i + 1);
        Take(marks[i], "Value", mark.Value, where);
        Take(marks[i], "Percent", mark.Percent, where);
        Take(marks[i], "Name", mark.Name, where);
        test.Marks.push_back(mark);
    }
}

// Themes are not cleared first; each entry is passed to SetTheme. A fresh TTheme gives any field
// missing from the entry its default.
void ThemesFromJson(const Json& json, TTest& test) {
    const Json& themes = ArrayAt(json, "Themes", 10'000, "test");
    for (size_t i = 0; i < themes.size(); ++i) {
        const std::string where = "test.Themes[" + std::to_string(i) + "]";
        if (!themes[i].is_object())
            Fail(where, "an object expected");
        OnlyKnownKeys(themes[i], kThemeKeys, where);
        TTheme theme;
        Take(themes[i], "Key", theme.Key, where);
        Take(themes[i], "Name", theme.Name, where);
        Take(themes[i], "Comment", theme.Comment, where);
        Take(themes[i], "TakeCount", theme.TakeCount, where);
        Take(themes[i], "TakeLimited", theme.TakeLimited, where);
        test.SetTheme(theme.Key, theme.Name, theme.Comment, theme.TakeCount, theme.TakeLimited);
    }
}

// Appends to files without clearing. Path defaults to Name, and each file's whole content is read
// from baseDir.
void FilesFromJson(const Json& json, const std::filesystem::path& baseDir,
                   std::vector<EmbeddedFile>& files) {
    std::set<std::string> names;
    const Json& list = ArrayAt(json, "Files", 100'000, "test");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "test.Files[" + std::to_string(i) + "]";
        EmbeddedFile file;
        std::string path;
        if (!list[i].is_object())
            Fail(where, "an object expected");
        OnlyKnownKeys(list[i], kFileKeys, where);
        Take(list[i], "Name", file.Name, where);
        Take(list[i], "Path", path, where);
        if (path.empty())
            path = file.Name;
        // The duplicate check runs before the file is read: a second "a.png" fails at
        // test.Files[1].Name without touching the disk.
        if (!names.insert(file.Name).second)
            Fail(where + ".Name", "\"" + file.Name + "\" is embedded twice");
        try {
            file.Content = ReadFileBytes((baseDir / path).string());
        } catch (const IoError& error) {
            Fail(where + ".Path", error.what());
        }
        files.push_back(std::move(file));
    }
}

// A task's picture and media are embedded files of the test: a name that is
// not among them would show the pupil an error instead of the picture.
void RefersToEmbeddedFiles(const TTaskList& tasks, const std::vector<EmbeddedFile>& files) {
    // Matching is exact string comparison against the embedded names. An empty PictureFile or
    // MediaFile means none and is not checked.
    std::set<std::string> names;
    for (const EmbeddedFile& file : files)
        names.insert(file.Name);
    for (size_t i = 0; i < tasks.size(); ++i) {
        const std::string where = "test.Tasks[" + std::to_string(i) + "]";
        // Each pair holds the path suffix and a pointer to the field, so one loop checks both
        // names.
        for (const auto& [key, name] : {std::pair{".PictureFile", &tasks[i].PictureFile},
                                        std::pair{".MediaFile", &tasks[i].MediaFile}}) {
            if (!name->empty() && !names.contains(*name))
                Fail(where + key, "\"" + *name + "\" is not among the test's Files");
        }
    }
}

} // namespace

// Scalars are read in key order, then tasks, then files. The reference check comes last because it
// needs both lists. FileCrc and AskCount pass OnlyKnownKeys but are never taken. tasks and files
// are appended to, not cleared.
void TestFromJson(const Json& json, const std::filesystem::path& baseDir, TTest& test,
                  TTaskList& tasks, std::vector<EmbeddedFile>& files) {
    // The literal stands in for where, which is not yet declared.
    if (!json.is_object())
        Fail("test", "a JSON object expected");
    const std::string where = "test";
    OnlyKnownKeys(json, kTestKeys, where);
    Take(json, "Title", test.Title, where);
    Take(json, "Author", test.Author, where);
    TakeRich(json, "Description", test.Description, baseDir, where);
    TakeRich(json, "Instruction", test.Instruction, baseDir, where);
    Take(json, "ReservedText1", test.ReservedText1, where);
    Take(json, "RandomTaskOrder", test.RandomTaskOrder, where);
    Take(json, "RandomVariantOrder", test.RandomVariantOrder, where);
    Take(json, "TestTimeLimit", test.TestTimeLimit, where);
    Take(json, "TasksToAsk", test.TasksToAsk, where);
    Take(json, "ShowCorrectAnswer", test.ShowCorrectAnswer, where);
    Take(json, "PenalizeWrong", test.PenalizeWrong, where);
    Take(json, "AllowSkip", test.AllowSkip, where);
    Take(json, "ExclusiveMode", test.ExclusiveMode, where);
    Take(json, "ReportToServer", test.ReportToServer, where);
    Take(json, "ServerProgressFlag", test.ServerProgressFlag, where);
    Take(json, "ShowReport", test.ShowReport, where);
    Take(json, "ShowResult", test.ShowResult, where);
    Take(json, "SaveResult", test.SaveResult, where);
    Take(json, "SaveProtectedResult", test.SaveProtectedResult, where);
    Take(json, "ReservedText2", test.ReservedText2, where);
    Take(json, "OpenPassword", test.OpenPassword, where);
    Take(json, "StartPassword", test.StartPassword, where);
    Take(json, "ResultKey", test.ResultKey, where);
    MarksFromJson(json, test);
    Take(json, "WholeAnswerOnly", test.WholeAnswerOnly, where);
    ThemesFromJson(json, test);
    Take(json, "UseThemes", test.UseThemes, where);
    Take(json, "Created", test.Created, where);
    Take(json, "Saved", test.Saved, where);
    Take(json, "UId", test.UId, where);
    Take(json, "MaxRuns", test.MaxRuns, where);
    Take(json, "MinAnsweredPercent", test.MinAnsweredPercent, where);

    const Json& list = ArrayAt(json, "Tasks", 100'000, where);
    for (size_t i = 0; i < list.size(); ++i) {
        // Each task starts from a default TTask, so keys it omits keep TTask's defaults.
        TTask task;
        TaskFromJson(list[i], baseDir, task, "test.Tasks[" + std::to_string(i) + "]");
        tasks.push_back(std::move(task));
    }
    FilesFromJson(json, baseDir, files);
    RefersToEmbeddedFiles(tasks, files);
}

// Converts the stored Windows-1251 bytes back to UTF-8 text.
std::string RawRichText(const RichText& text) {
    return Cp1251ToUtf8(text.Bytes);
}

namespace {

// Writes the first count slots in order. count must not exceed N.
template <size_t N>
Json RichSlots(const std::array<RichText, N>& slots, int count, RichTextView richText) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(richText(slots[i]));
    return out;
}

// The common fields are always written. The switch adds only the fields of the task's own kind,
// and a kind with no case below gets the common fields alone.
Json TaskToJson(const TTask& task, RichTextView richText) {
    Json json;
    json["Kind"] = static_cast<int>(task.Kind);
    json["Question"] = richText(task.Question);
    json["PictureFile"] = task.PictureFile;
    json["MediaFile"] = task.MediaFile;
    json["Points"] = task.Points;
    json["TimeLimit"] = task.TimeLimit;
    json["Introduction"] = richText(task.Introduction);
    json["Prompt"] = richText(task.Prompt);
    json["PromptPenalty"] = task.PromptPenalty;
    json["Explanation"] = richText(task.Explanation);
    json["ThemeKey"] = task.ThemeKey;
    switch (task.Kind) {
    case TaskKind::tkSingleChoice:
    case TaskKind::tkMultipleChoice:
    case TaskKind::tkOrdering:
    case TaskKind::tkMatching:
    case TaskKind::tkTrueFalse: {
        json["Variants"] = RichSlots(task.Variants, task.VariantCount(), richText);
        if (task.Kind == TaskKind::tkMatching)
            json["Matches"] = RichSlots(task.Matches, task.MatchCount(), richText);
        // With values {3, 0, 5, 0, 0, ...} the array is written as [3, 0, 5]; all zeros give [].
        size_t values = task.VariantValues.size();
        while (values > 0 && task.VariantValues[values - 1] == 0)
            --values; // trailing zeros are the slots' defaults
        json["VariantValues"] =
            std::vector<int32_t>(task.VariantValues.begin(), task.VariantValues.begin() + values);
        break;
    }
    case TaskKind::tkNumberInput: {
        json["NumberCount"] = task.NumberCount;
        Json ranges = Json::array();
        Json labels = Json::array();
        // Only the first NumberCount ranges and labels are written, matching the count written
        // above.
        for (int i = 0; i < task.NumberCount; ++i) {
            // Each range becomes a two-element [Low, High] array, the only form TaskFromJson
            // accepts.
            ranges.push_back({task.NumberRanges[i].Low, task.NumberRanges[i].High});
            labels.push_back(task.NumberLabels[i]);
        }
        json["NumberRanges"] = ranges;
        json["NumberLabels"] = labels;
        json["NumberOrderMatters"] = task.NumberOrderMatters;
        break;
    }
    case TaskKind::tkTextInput:
        // Written as one CR LF separated text, which TakeTextAnswers accepts in its string form.
        json["TextAnswers"] = task.TextAnswers;
        json["TextCaseSensitive"] = task.TextCaseSensitive;
        json["TextIsRegExp"] = task.TextIsRegExp;
        break;
    case TaskKind::tkPointOnImage: {
        Json areas = Json::array();
        for (const TArea& area : task.Areas)
            areas.push_back({area.Left, area.Top, area.Right, area.Bottom});
        json["Areas"] = areas;
        break;
    }
    case TaskKind::tkComposeWord: json["Word"] = task.Word; break;
    default: break;
    }
    return json;
}

} // namespace

// Every test field is written, including FileCrc and AskCount, which TestFromJson accepts and
// ignores. Rich texts go through richText, which decides how each one appears in the JSON.
Json TestToJson(const TTest& test, const TTaskList& tasks, const std::vector<DumpedFile>& files,
                RichTextView richText) {
    Json json;
    json["Title"] = test.Title;
    json["Author"] = test.Author;
    json["Description"] = richText(test.Description);
    json["Instruction"] = richText(test.Instruction);
    json["ReservedText1"] = test.ReservedText1;
    json["RandomTaskOrder"] = test.RandomTaskOrder;
    json["RandomVariantOrder"] = test.RandomVariantOrder;
    json["TestTimeLimit"] = test.TestTimeLimit;
    json["TasksToAsk"] = test.TasksToAsk;
    json["ShowCorrectAnswer"] = test.ShowCorrectAnswer;
    json["PenalizeWrong"] = test.PenalizeWrong;
    json["AllowSkip"] = test.AllowSkip;
    json["ExclusiveMode"] = test.ExclusiveMode;
    json["ReportToServer"] = test.ReportToServer;
    json["ServerProgressFlag"] = test.ServerProgressFlag;
    json["ShowReport"] = test.ShowReport;
    json["ShowResult"] = test.ShowResult;
    json["SaveResult"] = test.SaveResult;
    json["SaveProtectedResult"] = test.SaveProtectedResult;
    json["ReservedText2"] = test.ReservedText2;
    json["OpenPassword"] = test.OpenPassword;
    json["StartPassword"] = test.StartPassword;
    json["ResultKey"] = test.ResultKey;
    // Marks is always written, even when empty. Reading back an empty array clears the marks
    // rather than keeping the defaults.
    json["Marks"] = Json::array();
    for (const TMark& mark : test.Marks)
        json["Marks"].push_back(
            {{"Value", mark.Value}, {"Percent", mark.Percent}, {"Name", mark.Name}});
    json["WholeAnswerOnly"] = test.WholeAnswerOnly;
    json["Themes"] = Json::array();
    for (const TTheme& theme : test.Themes)
        json["Themes"].push_back({{"Key", theme.Key},
                                  {"Name", theme.Name},
                                  {"Comment", theme.Comment},
                                  {"TakeCount", theme.TakeCount},
                                  {"TakeLimited", theme.TakeLimited}});
    json["UseThemes"] = test.UseThemes;
    json["Created"] = test.Created;
    json["Saved"] = test.Saved;
    json["UId"] = test.UId;
    json["MaxRuns"] = test.MaxRuns;
    json["MinAnsweredPercent"] = test.MinAnsweredPercent;
    json["FileCrc"] = test.FileCrc;
    json["AskCount"] = test.AskCount;
    json["Tasks"] = Json::array();
    for (const TTask& task : tasks)
        json["Tasks"].push_back(TaskToJson(task, richText));
    json["Files"] = Json::array();
    for (const DumpedFile& file : files) {
        // Size is written only for the reader's information. Path is left out when empty, and on
        // reading an absent Path falls back to Name.
        Json entry{{"Name", file.Name}, {"Size", file.Size}};
        if (!file.Path.empty())
            entry["Path"] = file.Path;
        json["Files"].push_back(entry);
    }
    return json;
}

} // namespace tevrix::tool
