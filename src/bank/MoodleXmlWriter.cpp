// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/MoodleXmlWriter.h"

#include "bank/BankNumber.h"
#include "bank/RichHtml.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "richtext/RichDocument.h"
#include "richtext/RichToPlain.h"
#include "text/Base64.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <libxml/xmlwriter.h>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace tevrix {
namespace {

// Moodle's shortanswer answer for a line of the station's answers: a star
// is a wildcard there, so a star of the answer itself is escaped.
std::string ShortAnswerLine(const std::string& line) {
    // A star becomes "\*", so "a*b" is written as "a\*b". Every other character, backslash
    // included, passes unchanged.
    std::string out;
    for (const char c : line) {
        if (c == '*')
            out += '\\';
        out += c;
    }
    return out;
}

// The wildcard answer a pattern of the import's form ((?i)^...$ with .* for
// a star) came from; nothing for any other regular expression.
std::optional<std::string> WildcardAnswer(std::string_view pattern, bool& caseless) {
    // caseless is set even when the pattern is refused. "(?i)^Paris.*$" gives "Paris*" with
    // caseless true. "^a\.b$" gives "a.b", and "^[ab]$" gives nothing.
    caseless = pattern.substr(0, 4) == "(?i)";
    if (caseless)
        pattern.remove_prefix(4);
    if (pattern.size() < 2 || pattern.front() != '^' || pattern.back() != '$')
        return std::nullopt;
    pattern = pattern.substr(1, pattern.size() - 2);
    std::string answer;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[++i];
            // Only an escaped regex metacharacter is accepted. "\d" or "\w" refuses the pattern.
            if (std::string_view("\\^$.|?*+()[]{}").find(next) == std::string_view::npos)
                return std::nullopt;
            answer += next == '*' ? "\\*" : std::string(1, next);
        } else if (c == '.' && i + 1 < pattern.size() && pattern[i + 1] == '*') {
            answer += '*';
            ++i;
        } else if (std::string_view("^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            answer += c;
        }
    }
    return answer;
}

// This splits on \r, \n or \r\n and drops empty lines. "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        // compare at end == size is allowed and simply fails, so start moves past the end and the
        // loop stops.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// XmlOutput owns a libxml2 memory buffer and a text writer on it. Finish must run before the
// buffer's text is complete.
class XmlOutput {
public:
    XmlOutput() {
        m_buffer = xmlBufferCreate();
        m_writer = xmlNewTextWriterMemory(m_buffer, 0);
        if (!m_writer)
            throw std::runtime_error("cannot write XML");
        // Nested elements are indented by two spaces.
        xmlTextWriterSetIndent(m_writer, 1);
        xmlTextWriterSetIndentString(m_writer, BAD_CAST "  ");
        xmlTextWriterStartDocument(m_writer, nullptr, "UTF-8", nullptr);
    }
    // The writer is freed here only when Finish did not already free it.
    ~XmlOutput() {
        if (m_writer)
            xmlFreeTextWriter(m_writer);
        xmlBufferFree(m_buffer);
    }
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    void Start(const char* name) { xmlTextWriterStartElement(m_writer, BAD_CAST name); }
    void End() { xmlTextWriterEndElement(m_writer); }
    void Attribute(const char* name, const std::string& value) {
        xmlTextWriterWriteAttribute(m_writer, BAD_CAST name, BAD_CAST value.c_str());
    }
    void Element(const char* name, const std::string& value) {
        xmlTextWriterWriteElement(m_writer, BAD_CAST name, BAD_CAST value.c_str());
    }
    // This writes escaped text into the element currently open.
    void String(const std::string& value) {
        xmlTextWriterWriteString(m_writer, BAD_CAST value.c_str());
    }
    // Ending the document closes any open elements. Freeing the writer flushes its output into the
    // buffer before the copy. Finish is meant to run once.
    std::string Finish() {
        xmlTextWriterEndDocument(m_writer);
        xmlFreeTextWriter(m_writer);
        m_writer = nullptr;
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)),
                           static_cast<size_t>(xmlBufferLength(m_buffer)));
    }

private:
    xmlBufferPtr m_buffer = nullptr;
    xmlTextWriterPtr m_writer = nullptr;
};

class BankWriter {
public:
    // Notes are appended to the caller's vector. The folder is prefixed directly to picture names,
    // so it must end with a path separator.
    BankWriter(const TTest& test, const std::string& folder, std::vector<ExportNote>& notes)
        : m_test(test), m_folder(folder), m_notes(notes) {}

    // m_number is the task's 1-based number. Names and notes use it, including for refused tasks.
    std::string Run(const TTaskList& tasks) {
        m_xml.Start("quiz");
        for (size_t i = 0; i < tasks.size(); ++i) {
            m_number = i + 1;
            Task(tasks[i]);
        }
        m_xml.End();
        return m_xml.Finish();
    }

private:
    // Why the task cannot be written, or nothing.
    std::optional<std::string> Refusal(const TTask& task) const {
        const int count = task.VariantCount();
        switch (task.Kind) {
        // A one-choice task needs exactly one right variant.
        case TaskKind::tkSingleChoice: {
            int right = 0;
            for (int i = 0; i < count; ++i)
                right += task.IsCorrectVariant(i) ? 1 : 0;
            if (right != 1)
                return "a one-choice task with " + std::to_string(right) + " right variants";
            return std::nullopt;
        }
        case TaskKind::tkMultipleChoice: return std::nullopt;
        // The positions must be a permutation of 1..n. {2,1,3} passes, and {1,1,3} is refused.
        case TaskKind::tkOrdering: {
            std::vector<int32_t> values(task.VariantValues.begin(),
                                        task.VariantValues.begin() + count);
            std::sort(values.begin(), values.end());
            for (int i = 0; i < count; ++i)
                if (values[i] != i + 1)
                    return std::string("the positions of the ordering are not 1 to n");
            return std::nullopt;
        }
        case TaskKind::tkMatching:
            // Every variant must point at an existing match, 1 to MatchCount. Matching later
            // indexes with value - 1.
            for (int i = 0; i < count; ++i)
                if (task.VariantValue(i) < 1 || task.VariantValue(i) > task.MatchCount())
                    return "variant " + std::to_string(i + 1) + " matches no item";
            return std::nullopt;
        case TaskKind::tkNumberInput:
            if (task.NumberCount != 1)
                return std::string("several numbers: no Moodle type asks for them");
            return std::nullopt;
        case TaskKind::tkTextInput:
            if (task.TextIsRegExp)
                for (const std::string& line : Lines(task.TextAnswers)) {
                    bool caseless = false;
                    if (!WildcardAnswer(line, caseless))
                        return "the regular expression \"" + line + "\" has no Moodle form";
                }
            return std::nullopt;
        case TaskKind::tkTrueFalse:
            return std::string("true or false per variant: no Moodle type judges it the same");
        case TaskKind::tkPointOnImage:
            return std::string("a point on a picture: no Moodle type judges it the same");
        case TaskKind::tkComposeWord:
            return std::string("composing a word: no Moodle type judges it the same");
        default: return std::string("a task without an answer form");
        }
    }

    void Note(bool written, const std::string& text) {
        // Each note carries the current task's number and whether the task was still written.
        m_notes.push_back({m_number, written, text});
    }

    void Task(const TTask& task) {
        // A refused task writes nothing, not even its category.
        if (const auto refusal = Refusal(task)) {
            Note(false, *refusal);
            return;
        }
        // A category entry is written only when the theme changes. An introduction becomes its own
        // description question just before the question.
        Category(task.ThemeKey);
        if (!task.Introduction.Empty())
            Description(task);
        // The table is indexed by the kind's numeric value. Refusal has already let through only
        // the kinds handled in the switch below.
        static const char* const kTypes[] = {"",          "multichoice", "multichoice",
                                             "ordering",  "matching",    "",
                                             "numerical", "shortanswer"};
        m_xml.Start("question");
        m_xml.Attribute("type", kTypes[static_cast<int>(task.Kind)]);
        Name(task.Question);
        Text("questiontext", task.Question, Picture(task));
        Text("generalfeedback", task.Explanation);
        m_xml.Element("defaultgrade", std::to_string(task.Points));
        m_xml.Element("penalty", "0");
        m_xml.Element("hidden", "0");
        switch (task.Kind) {
        case TaskKind::tkSingleChoice:
        case TaskKind::tkMultipleChoice: Choice(task); break;
        case TaskKind::tkOrdering: Ordering(task); break;
        case TaskKind::tkMatching: Matching(task); break;
        case TaskKind::tkNumberInput: Numerical(task); break;
        case TaskKind::tkTextInput: ShortAnswer(task); break;
        default: break;
        }
        m_xml.End();
        // These features are lost but the question is written, so the notes say written = true.
        if (!task.Prompt.Empty())
            Note(true, "the prompt is not kept");
        if (task.TimeLimit > 0)
            Note(true, "the time limit is not kept");
        if (!task.MediaFile.empty())
            Note(true, "the media file is not kept");
    }

    void Category(int32_t key) {
        // m_theme starts empty, so the first written task always writes a category, even for key
        // 0.
        if (m_theme == key)
            return;
        m_theme = key;
        std::string path = "$course$/top";
        // Key 0 stays at "$course$/top". Each theme with a matching key appends its name.
        for (const TTheme& theme : m_test.Themes)
            if (theme.Key == key && key != 0)
                path += "/" + theme.Name;
        m_xml.Start("question");
        m_xml.Attribute("type", "category");
        m_xml.Start("category");
        m_xml.Element("text", path);
        m_xml.End();
        m_xml.End();
    }

    void Description(const TTask& task) {
        m_xml.Start("question");
        m_xml.Attribute("type", "description");
        Name(task.Introduction);
        Text("questiontext", task.Introduction);
        // A description carries no grade.
        m_xml.Element("defaultgrade", "0");
        m_xml.End();
    }

    void Name(const RichText& text) {
        std::string plain = RichToPlain(text);
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        size_t cut = 0;
        // DecodeUtf8 moves pos on by one character each call, so the cut lands on a character
        // boundary. The name holds the characters that start in its first 60 bytes, after an "N. "
        // prefix.
        for (size_t pos = 0; pos < plain.size() && pos < 60;) {
            DecodeUtf8(plain, pos);
            cut = pos;
        }
        m_xml.Start("name");
        m_xml.Element("text", std::to_string(m_number) + ". " + plain.substr(0, cut));
        m_xml.End();
    }

    // The task's own picture, put before the question's text.
    std::optional<BankFile> Picture(const TTask& task) {
        // No picture means no file and no <img>.
        if (task.PictureFile.empty())
            return std::nullopt;
        // The name comes from the test: it never reaches out of its folder.
        if (!IsPlainFileName(task.PictureFile)) {
            Note(true, "the picture \"" + task.PictureFile + "\" is no plain file name");
            return std::nullopt;
        }
        try {
            const std::vector<uint8_t> bytes = ReadFileBytes(m_folder + task.PictureFile);
            // The file keeps its name from the test and is not marked damaged.
            return BankFile{task.PictureFile, std::string(bytes.begin(), bytes.end()), false};
        } catch (const IoError&) {
            Note(true, "the picture \"" + task.PictureFile + "\" is not in the test");
            return std::nullopt;
        }
    }

    void Text(const char* element, const RichText& text,
              const std::optional<BankFile>& picture = std::nullopt) {
        std::vector<BankFile> files;
        std::string html;
        // The picture goes first in both the file list and the HTML. RichDocumentToHtml then adds
        // the text's own files to the same list.
        if (picture) {
            files.push_back(*picture);
            html = "<p><img src=\"@@PLUGINFILE@@/" + picture->Name + "\" alt=\"\"></p>";
        }
        html += RichDocumentToHtml(ReadRichDocument(text), files);
        m_xml.Start(element);
        m_xml.Attribute("format", "html");
        m_xml.Element("text", html);
        // Each file is embedded as base64 under path "/", matching the @@PLUGINFILE@@ references
        // in the HTML.
        for (const BankFile& file : files) {
            m_xml.Start("file");
            m_xml.Attribute("name", file.Name);
            m_xml.Attribute("path", "/");
            m_xml.Attribute("encoding", "base64");
            m_xml.String(Base64Encode(file.Content));
            m_xml.End();
        }
        m_xml.End();
    }

    void Answer(const std::string& fraction, const std::string& text, bool html) {
        m_xml.Start("answer");
        m_xml.Attribute("fraction", fraction);
        m_xml.Attribute("format", html ? "html" : "plain_text");
        m_xml.Element("text", text);
        m_xml.End();
    }

    std::string Html(const RichText& text) {
        std::vector<BankFile> files;
        std::string html = RichDocumentToHtml(ReadRichDocument(text), files);
        // An answer's files are collected but not written, so only a note records them.
        if (!files.empty())
            Note(true, "pictures in answers are not kept");
        return html;
    }

    void Choice(const TTask& task) {
        const bool single = task.Kind == TaskKind::tkSingleChoice;
        m_xml.Element("single", single ? "true" : "false");
        // The shuffle setting comes from the test's random variant order.
        m_xml.Element("shuffleanswers", m_test.RandomVariantOrder ? "1" : "0");
        m_xml.Element("answernumbering", "abc");
        const int count = task.VariantCount();
        int right = 0;
        for (int i = 0; i < count; ++i)
            right += task.IsCorrectVariant(i) ? 1 : 0;
        const int wrong = count - right;
        for (int i = 0; i < count; ++i) {
            // Check boxes: the right ones share 100 %, the wrong ones take
            // it away again, so only the right ticks alone score it whole.
            std::string fraction = task.IsCorrectVariant(i) ? "100" : "0";
            // With 2 right of 5 variants, each right one gets 50.00000 and each wrong one
            // -33.33333. A zero divisor is never reached, because each branch runs only when its
            // group has members.
            if (!single)
                fraction =
                    task.IsCorrectVariant(i) ? Fraction(100.0 / right) : Fraction(-100.0 / wrong);
            Answer(fraction, Html(task.Variants[i]), true);
        }
    }

    // A weight as Moodle writes them, five decimals.
    static std::string Fraction(double value) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 5);
        return std::string(text, written.ptr);
    }

    void Ordering(const TTask& task) {
        m_xml.Element("layouttype", "VERTICAL");
        m_xml.Element("selecttype", "ALL");
        m_xml.Element("selectcount", "0");
        m_xml.Element("gradingtype", "ABSOLUTE_POSITION");
        const int count = task.VariantCount();
        std::vector<int> order(count);
        // Indices are sorted by their position values, so the answers come out in the right order.
        // With values {3,1,2}, the order is [1,2,0].
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return task.VariantValue(a) < task.VariantValue(b); });
        for (int position = 0; position < count; ++position)
            Answer(std::to_string(position + 1), Html(task.Variants[order[position]]), true);
    }

    void Matching(const TTask& task) {
        m_xml.Element("shuffleanswers", "true");
        // This marks which matches a variant uses. Unused matches are written afterwards with
        // empty subquestion text.
        std::vector<bool> used(task.MatchCount());
        const auto subquestion = [&](const std::string& html, const RichText& answer) {
            m_xml.Start("subquestion");
            m_xml.Attribute("format", "html");
            m_xml.Element("text", html);
            m_xml.Start("answer");
            // Matching answers are written as plain text.
            m_xml.Element("text", RichToPlain(answer));
            m_xml.End();
            m_xml.End();
        };
        for (int i = 0; i < task.VariantCount(); ++i) {
            used[task.VariantValue(i) - 1] = true;
            subquestion(Html(task.Variants[i]), task.Matches[task.VariantValue(i) - 1]);
        }
        for (int m = 0; m < task.MatchCount(); ++m)
            if (!used[m])
                subquestion("", task.Matches[m]);
    }

    void Numerical(const TTask& task) {
        // The import reads value ± tolerance back to 15 significant digits.
        const TNumberRange& range = task.NumberRanges[0];
        // The halves are added separately so that Low + High cannot overflow. Low 1 and High 5
        // give value 3 and tolerance 2.
        const double value = range.Low / 2 + range.High / 2;
        const double tolerance = (range.High - range.Low) / 2;
        m_xml.Start("answer");
        m_xml.Attribute("fraction", "100");
        m_xml.Element("text", WriteBankNumber(value));
        m_xml.Element("tolerance", WriteBankNumber(tolerance));
        m_xml.End();
        // Only the first label is checked, because Refusal allows only one number.
        if (!task.NumberLabels[0].empty())
            Note(true, "the number's label is not kept");
    }

    void ShortAnswer(const TTask& task) {
        // In regular-expression mode, WildcardAnswer overwrites this for each line, so the last
        // line's (?i) decides usecase.
        bool caseless = !task.TextCaseSensitive;
        std::vector<std::string> answers;
        for (const std::string& line : Lines(task.TextAnswers)) {
            if (task.TextIsRegExp)
                answers.push_back(*WildcardAnswer(line, caseless));
            else
                answers.push_back(ShortAnswerLine(line));
        }
        m_xml.Element("usecase", caseless ? "0" : "1");
        for (const std::string& answer : answers)
            Answer("100", answer, false);
    }

    const TTest& m_test;
    std::string m_folder;
    std::vector<ExportNote>& m_notes;
    XmlOutput m_xml;
    size_t m_number = 0;
    // This holds the theme of the last category written. It is empty until the first task is
    // written.
    std::optional<int32_t> m_theme;
};

} // namespace

std::string WriteMoodleXml(const TTest& test, const TTaskList& tasks, const std::string& fileFolder,
                           std::vector<ExportNote>& notes) {
    // Each call writes one complete document with a fresh writer.
    return BankWriter(test, fileFolder, notes).Run(tasks);
}

} // namespace tevrix
