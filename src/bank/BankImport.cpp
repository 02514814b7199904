// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/BankImport.h"

#include "bank/BankNumber.h"
#include "bank/BankRichText.h"
#include "text/Cp1251.h"
#include "text/Strings.h"
#include "text/Translate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace tevrix {
namespace {

// Fractions are compared with >= kFull, so 99.9995 counts as fully right while 99.99 is only
// partly right.
constexpr double kFull = 99.999; // a fraction of 100 % as banks write it (100.0000000)

// "$course$/top/Algebra/Roots" -> "Algebra/Roots".
std::string ThemeName(std::string category) {
    // A '$' prefix with no closing "$/" leaves no name and so no theme; "top" on its own also
    // gives no name.
    if (!category.empty() && category[0] == '$') {
        const size_t close = category.find("$/", 1);
        category = close == std::string::npos ? std::string() : category.substr(close + 2);
    }
    if (category == "top")
        return {};
    if (category.rfind("top/", 0) == 0)
        category.erase(0, 4);
    return Trim(category);
}

// A short answer: plain text in every format, compared without the blanks
// around it.
std::string PlainAnswer(const BankText& text) {
    return Trim(text.Content);
}

// A bound of value ± tolerance as the decimal number the bank meant: the
// binary sum is rounded to the 15 significant digits the station shows, so
// 3.14 - 0.01 is 3.13, not 3.1299999999999999.
double Decimal(double value) {
    // Fifteen significant digits fit in the buffer; if from_chars fails, decimal still holds the
    // unrounded value.
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

// Puts a backslash before each listed metacharacter; every other byte, including the bytes of
// UTF-8 letters, is copied unchanged.
std::string EscapeRegExp(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// A backslash skips the character after it, so "5\*3" has no wildcard while "co*t" has one.
bool HasWildcard(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '*')
            return true;
    }
    return false;
}

// An answer with Moodle's wildcards as a regular expression matching the
// whole answer; \* stands for a star itself.
std::string WildcardPattern(std::string_view text, bool caseSensitive) {
    // The inline (?i) flag makes the match case-insensitive. Example, case-insensitive: "co*t"
    // gives "(?i)^co.*t$" and "5\*3" gives "(?i)^5\*3$".
    std::string pattern = caseSensitive ? "^" : "(?i)^";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '*')
            pattern += EscapeRegExp(text.substr(++i, 1));
        else if (text[i] == '*')
            pattern += ".*";
        else
            pattern += EscapeRegExp(text.substr(i, 1));
    }
    return pattern + "$";
}

// Drops the backslash of each "\*", and ++pos steps past the kept star, so "5\*3" becomes "5*3".
std::string WithoutStarEscapes(std::string text) {
    for (size_t pos = 0; (pos = text.find("\\*", pos)) != std::string::npos; ++pos)
        text.erase(pos, 1);
    return text;
}

// An order of n items that is not the right one (for n > 1), the same for
// the same items, so the pupil is not shown the answer and a bank imported
// again gives the same task.
std::vector<size_t> ShownOrder(const std::vector<std::string>& items) {
    // The item bytes are hashed into a seed, which then drives a Fisher–Yates shuffle through a
    // linear congruential step; nothing depends on time or a global random source.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    uint32_t state = 2166136261u;
    for (const std::string& item : items)
        for (const char c : item)
            state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
    for (size_t i = order.size(); i > 1; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(order[i - 1], order[(state >> 8) % i]);
    }
    // If the shuffle happens to leave the right order, the first two items swap: {0,1,2} becomes
    // {1,0,2}.
    if (order.size() > 1 && std::is_sorted(order.begin(), order.end()))
        std::swap(order[0], order[1]);
    return order;
}

class Importer {
public:
    // A problem whose line is lower than a question's goes before that question in the report; one
    // on the same line goes after it.
    BankImport Run(const BankReading& reading) {
        // Questions and problems come in the bank's order, each list by line.
        size_t problem = 0;
        for (const BankQuestion& question : reading.Questions) {
            for (; problem < reading.Problems.size() &&
                   reading.Problems[problem].Line < question.Line;
                 ++problem)
                NotRead(reading.Problems[problem]);
            Question(question);
        }
        for (; problem < reading.Problems.size(); ++problem)
            NotRead(reading.Problems[problem]);
        // A description still pending at the end already had its entry pushed as an introduction,
        // so that entry is rewritten as refused.
        if (m_introductionEntry) {
            ImportEntry& entry = m_result.Report[*m_introductionEntry];
            entry.Imported = false;
            entry.Became = "refused";
            entry.Notes = {"no question follows the description to take it as its introduction"};
        }
        return std::move(m_result);
    }

private:
    // Problems from reading carry no name and never produce a task.
    void NotRead(const BankProblem& problem) {
        m_result.Report.push_back({problem.Line, "", false, "not read", {problem.Message}});
    }

    // All per-question state is reset, so the losses and pictures of the previous question do not
    // carry over; a description adds a report entry but no task.
    void Question(const BankQuestion& question) {
        m_entry = ImportEntry{question.Line, question.Name, true, "", {}};
        m_task = TTask{};
        m_rich = BankRichText{};
        if (question.Type == BankQuestionType::Description) {
            Description(question);
            return;
        }
        const std::optional<std::string> refusal = Map(question);
        if (refusal) {
            m_entry.Imported = false;
            m_entry.Became = "refused";
            m_entry.Notes = {*refusal};
        } else {
            Common(question);
        }
        m_result.Report.push_back(std::move(m_entry));
    }

    void Description(const BankQuestion& question) {
        if (m_introductionEntry) // two in a row: the first joins the second
            m_result.Report[*m_introductionEntry].Became =
                "part of the introduction of the question that follows";
        // The blocks of consecutive descriptions pile up in m_introduction, and
        // m_introductionEntry moves to the newest entry.
        for (RichBlock& block : m_rich.Read(question.Text).Blocks)
            m_introduction.Blocks.push_back(std::move(block));
        NoteLosses();
        m_entry.Became = "the introduction of the question that follows";
        // The index of the entry about to be pushed, kept so Run can rewrite it if no question
        // follows.
        m_introductionEntry = m_result.Report.size();
        m_result.Report.push_back(std::move(m_entry));
    }

    // The kind-specific part; a refusal's reason, or nothing.
    std::optional<std::string> Map(const BankQuestion& question) {
        // A question with attached files but no text passes this check.
        if (question.Text.Empty() && question.Text.Files.empty())
            return "the question has no text";
        switch (question.Type) {
        case BankQuestionType::Choice:
            return question.Single ? SingleChoice(question) : MultipleChoice(question);
        case BankQuestionType::TrueFalse: return TrueFalse(question);
        case BankQuestionType::Matching: return Matching(question);
        case BankQuestionType::Ordering: return Ordering(question);
        case BankQuestionType::ShortAnswer: return ShortAnswer(question);
        case BankQuestionType::Numerical: return Numerical(question);
        default: break;
        }
        // Reached for every type without a case above; two source types get a reason of their own.
        if (question.SourceType == "gapselect" || question.SourceType == "ddwtos")
            return "\"" + question.SourceType +
                   "\" (missing words chosen from lists) has no kind at the station";
        const std::string type = question.SourceType.empty() ? "this" : question.SourceType;
        return "\"" + type + "\" questions have no kind at the station that judges them the same";
    }

    // Allowed counts run from 1 to kSlotCount; zero gives "no answers", "no pairs" and the like.
    static std::optional<std::string> TooMany(size_t count, const char* what) {
        if (count > TTask::kSlotCount)
            return std::to_string(count) + " " + what + ": the station shows at most " +
                   std::to_string(TTask::kSlotCount);
        if (count == 0)
            return std::string("no ") + what;
        return std::nullopt;
    }

    // One note per question, however many answers carry feedback.
    void NoteFeedback(const BankQuestion& question) {
        if (std::any_of(question.Answers.begin(), question.Answers.end(),
                        [](const BankAnswer& a) { return a.HasFeedback; }))
            m_entry.Notes.push_back("the feedback of each answer is not kept");
    }

    // Answer i fills slot i, so callers must check the count with TooMany first.
    void Variants(const std::vector<BankAnswer>& answers) {
        for (size_t i = 0; i < answers.size(); ++i)
            m_task.Variants[i] = m_rich.Convert(answers[i].Text);
    }

    std::optional<std::string> SingleChoice(const BankQuestion& question) {
        if (auto refusal = TooMany(question.Answers.size(), "answers"))
            return refusal;
        // Exactly one answer must be fully right. Example: fractions 100, 50 and 0 give values 1,
        // 0 and 0, plus a note about the 50.
        const auto right = std::count_if(question.Answers.begin(), question.Answers.end(),
                                         [](const BankAnswer& a) { return a.Fraction >= kFull; });
        if (right == 0)
            return "no answer is fully right";
        if (right > 1)
            return std::to_string(right) +
                   " answers are fully right; a one-choice task accepts exactly one";
        m_task.Kind = TaskKind::tkSingleChoice;
        m_entry.Became = "one choice";
        Variants(question.Answers);
        bool partial = false;
        for (size_t i = 0; i < question.Answers.size(); ++i) {
            const double fraction = question.Answers[i].Fraction;
            m_task.VariantValues[i] = fraction >= kFull ? 1 : 0;
            partial |= fraction > 0 && fraction < kFull;
        }
        if (partial)
            m_entry.Notes.push_back("answers weighted below 100 % count as wrong");
        NoteFeedback(question);
        return std::nullopt;
    }

    std::optional<std::string> MultipleChoice(const BankQuestion& question) {
        if (auto refusal = TooMany(question.Answers.size(), "answers"))
            return refusal;
        // Any positive fraction counts as right. Example: 50, 50 and -100 give values 1, 1 and 0,
        // plus the note on negative weights; if every fraction is 0 or below, the question is
        // refused.
        if (std::none_of(question.Answers.begin(), question.Answers.end(),
                         [](const BankAnswer& a) { return a.Fraction > 0; }))
            return "no answer is right";
        m_task.Kind = TaskKind::tkMultipleChoice;
        m_entry.Became = "several choices";
        Variants(question.Answers);
        bool negative = false;
        for (size_t i = 0; i < question.Answers.size(); ++i) {
            m_task.VariantValues[i] = question.Answers[i].Fraction > 0 ? 1 : 0;
            negative |= question.Answers[i].Fraction < 0;
        }
        if (negative)
            m_entry.Notes.push_back(
                "negative weights are not kept: those answers are wrong ones to leave unticked");
        NoteFeedback(question);
        return std::nullopt;
    }

    std::optional<std::string> TrueFalse(const BankQuestion& question) {
        // The bank's answers are not read here: the task always gets two translated variants
        // stored in Windows-1251, and TrueIsRight picks which one is worth 1.
        m_task.Kind = TaskKind::tkSingleChoice;
        m_entry.Became = "one choice (true or false)";
        m_task.Variants[0] = RichText{Utf8ToCp1251(TranslateText(N_("Верно")))};
        m_task.Variants[1] = RichText{Utf8ToCp1251(TranslateText(N_("Неверно")))};
        m_task.VariantValues[0] = question.TrueIsRight ? 1 : 0;
        m_task.VariantValues[1] = question.TrueIsRight ? 0 : 1;
        NoteFeedback(question);
        return std::nullopt;
    }

    std::optional<std::string> Matching(const BankQuestion& question) {
        // answers holds each distinct answer text in first-seen order, while pairs keeps only the
        // pairs that have a question, so a pair with an empty question adds a distractor answer
        // but no slot.
        std::vector<std::string> answers;
        std::vector<const BankPair*> pairs;
        for (const BankPair& pair : question.Pairs) {
            if (std::find(answers.begin(), answers.end(), pair.Answer) == answers.end())
                answers.push_back(pair.Answer);
            if (!pair.Question.Empty() || !pair.Question.Files.empty())
                pairs.push_back(&pair);
        }
        if (auto refusal = TooMany(pairs.size(), "pairs"))
            return refusal;
        if (auto refusal = TooMany(answers.size(), "answers to match"))
            return refusal;
        m_task.Kind = TaskKind::tkMatching;
        m_entry.Became = "matching";
        for (size_t i = 0; i < pairs.size(); ++i) {
            m_task.Variants[i] = m_rich.Convert(pairs[i]->Question);
            const auto match = std::find(answers.begin(), answers.end(), pairs[i]->Answer);
            // A slot's value is the 1-based position of its answer in answers. Example:
            // Cat→Mammal, Dog→Mammal and empty→Bird give answers Mammal and Bird, with values 1
            // and 1.
            m_task.VariantValues[i] = static_cast<int32_t>(match - answers.begin()) + 1;
        }
        for (size_t i = 0; i < answers.size(); ++i)
            m_task.Matches[i] = m_rich.Convert(BankText{answers[i], false, {}});
        return std::nullopt;
    }

    std::optional<std::string> Ordering(const BankQuestion& question) {
        if (auto refusal = TooMany(question.Answers.size(), "items"))
            return refusal;
        // The bank lists items in their right order; ShownOrder hashes the converted bytes, so the
        // same bank always gives the same shown order.
        m_task.Kind = TaskKind::tkOrdering;
        m_entry.Became = "ordering";
        std::vector<RichText> items;
        std::vector<std::string> texts;
        for (const BankAnswer& answer : question.Answers) {
            items.push_back(m_rich.Convert(answer.Text));
            texts.push_back(items.back().Bytes);
        }
        const std::vector<size_t> shown = ShownOrder(texts);
        for (size_t slot = 0; slot < shown.size(); ++slot) {
            m_task.Variants[slot] = items[shown[slot]];
            // A slot's value is the right 1-based position of the item it shows. Example: shown
            // {2,0,1} puts the third item in slot 0 with value 3.
            m_task.VariantValues[slot] = static_cast<int32_t>(shown[slot]) + 1;
        }
        // An empty grading method counts as absolute position, so it adds no note.
        if (!question.OrderingGrading.empty() && question.OrderingGrading != "ABSOLUTE_POSITION")
            m_entry.Notes.push_back("graded by the absolute position of each item, not \"" +
                                    question.OrderingGrading + "\"");
        return std::nullopt;
    }

    std::optional<std::string> ShortAnswer(const BankQuestion& question) {
        std::vector<std::string> right;
        bool partial = false;
        // Only fully right answers are kept; each must fit Windows-1251 and hold no line break,
        // because the answers are joined with CRLF.
        for (const BankAnswer& answer : question.Answers) {
            if (answer.Fraction >= kFull)
                right.push_back(PlainAnswer(answer.Text));
            partial |= answer.Fraction > 0 && answer.Fraction < kFull;
        }
        if (right.empty())
            return "no answer is fully right";
        for (const std::string& answer : right) {
            if (!FitsCp1251(answer))
                return "the answer \"" + answer + "\" holds characters Windows-1251 cannot store";
            if (answer.find_first_of("\r\n") != std::string::npos)
                return "the answer \"" + answer + "\" spans several lines";
        }
        m_task.Kind = TaskKind::tkTextInput;
        m_entry.Became = "text input";
        // One wildcard in any answer turns every answer into a pattern, with the others escaped so
        // they still match literally. Example, case-insensitive: "Paris" and "Par*" give
        // "(?i)^Paris$" and "(?i)^Par.*$".
        const bool wildcards = std::any_of(right.begin(), right.end(), HasWildcard);
        std::string lines;
        for (const std::string& answer : right) {
            lines += lines.empty() ? "" : "\r\n";
            lines += wildcards ? WildcardPattern(answer, question.CaseSensitive)
                               : WithoutStarEscapes(answer);
        }
        m_task.TextAnswers = lines;
        m_task.TextIsRegExp = wildcards;
        m_task.TextCaseSensitive = question.CaseSensitive;
        if (partial)
            m_entry.Notes.push_back("partly right answers are not kept");
        NoteFeedback(question);
        return std::nullopt;
    }

    std::optional<std::string> Numerical(const BankQuestion& question) {
        std::vector<TNumberRange> ranges;
        bool partial = false;
        // Partial answers are noted before they are skipped; each fully right answer becomes value
        // ± |tolerance|, and "*" or an unreadable number refuses the question.
        for (const BankAnswer& answer : question.Answers) {
            partial |= answer.Fraction > 0 && answer.Fraction < kFull;
            if (answer.Fraction < kFull)
                continue;
            if (Trim(answer.Text.Content) == "*")
                return "a right answer accepts any number";
            const auto value = ReadBankNumber(answer.Text.Content);
            if (!value)
                return "\"" + Trim(answer.Text.Content) + "\" is not a number";
            const double tolerance = std::fabs(answer.Tolerance);
            ranges.push_back({Decimal(*value - tolerance), Decimal(*value + tolerance)});
        }
        if (ranges.empty())
            return "no answer is fully right";
        // Ranges sorted by Low must overlap or touch to join. Example: 3.14±0.01 and 3.15±0.01
        // give [3.13, 3.15] and [3.14, 3.16], which join into [3.13, 3.16]; 1±0 and 2±0 leave a
        // gap and the question is refused.
        std::sort(ranges.begin(), ranges.end(),
                  [](const TNumberRange& a, const TNumberRange& b) { return a.Low < b.Low; });
        TNumberRange joined = ranges.front();
        for (const TNumberRange& range : ranges) {
            if (range.Low > joined.High)
                return "the right values do not form one range";
            joined.High = std::max(joined.High, range.High);
        }
        m_task.Kind = TaskKind::tkNumberInput;
        m_entry.Became = "number input";
        // The task asks for one number, whose range is the joined one.
        m_task.NumberCount = 1;
        m_task.NumberRanges[0] = joined;
        if (partial)
            m_entry.Notes.push_back("partly right answers are not kept");
        if (question.HasUnits)
            m_entry.Notes.push_back("units are not kept");
        NoteFeedback(question);
        return std::nullopt;
    }

    // What every imported task gets: question, explanation, points, theme,
    // the introduction waiting for it and the pictures.
    void Common(const BankQuestion& question) {
        m_task.Question = m_rich.Convert(question.Text);
        if (question.MissingWord)
            m_entry.Became += ", the missing word shown as \"_____\"";
        m_task.Explanation = m_rich.Convert(question.GeneralFeedback);
        // The grade is clamped to 0..1,000,000 and rounded half away from zero, and any change
        // above 1e-6 is noted. Example: 2.5 becomes 3 and -1 becomes 0, each with a note.
        const double points = std::clamp(question.Grade, 0.0, 1'000'000.0);
        m_task.Points = static_cast<int32_t>(std::lround(points));
        if (std::fabs(points - m_task.Points) > 1e-6)
            m_entry.Notes.push_back("the grade " + WriteBankNumber(question.Grade) +
                                    " is rounded to " + std::to_string(m_task.Points) + " points");
        m_task.ThemeKey = ThemeKey(question.Category);
        // A pending introduction goes to this question and is then cleared, so it is used only
        // once.
        if (m_introductionEntry) {
            m_task.Introduction = DocumentToRichText(m_introduction);
            m_introduction = RichDocument{};
            m_introductionEntry.reset();
        }
        // Runs after every conversion of this question, including its answers in Map, so pictures
        // from any of them are considered.
        TaskPicture();
        NoteLosses();
        m_result.Tasks.push_back(std::move(m_task));
    }

    // A picture the rich text cannot carry is shown as the task's picture.
    void TaskPicture() {
        if (m_rich.OtherPictures.empty())
            return;
        const BankFile& picture = m_rich.OtherPictures.front();
        // The extension is kept only if it has at most 8 characters, all alphanumeric after the
        // dot, and a name without a dot gives none. Example: a first picture "graph.svg" becomes
        // "picture1.svg", while "a.b c" drops to "picture1".
        std::string extension =
            picture.Name.substr(std::min(picture.Name.size(), picture.Name.find_last_of('.')));
        if (extension.size() > 8 ||
            !std::all_of(extension.begin() + (extension.empty() ? 0 : 1), extension.end(),
                         [](char c) { return std::isalnum(static_cast<uint8_t>(c)); }))
            extension.clear();
        // Numbering from the count of files already imported keeps the names unique within one
        // import.
        m_task.PictureFile = "picture" + std::to_string(m_result.Files.size() + 1) + extension;
        m_result.Files.push_back({m_task.PictureFile, std::vector<uint8_t>(picture.Content.begin(),
                                                                           picture.Content.end())});
        m_entry.Notes.push_back("the picture \"" + picture.Name +
                                "\" is shown as the task's picture, beside the question");
        // Only the first leftover picture is kept; each further one gets a note.
        for (size_t i = 1; i < m_rich.OtherPictures.size(); ++i)
            m_entry.Notes.push_back("the picture \"" + m_rich.OtherPictures[i].Name +
                                    "\" is not kept: only PNG, JPEG, BMP, WMF and EMF go into "
                                    "the text, and the task shows one picture of its own");
    }

    // Losses are moved to the entry and then cleared, so a later NoteLosses does not repeat them.
    void NoteLosses() {
        for (std::string& loss : m_rich.Losses)
            m_entry.Notes.push_back(std::move(loss));
        m_rich.Losses.clear();
    }

    // Themes get keys 1, 2, ... in first-seen order; the same name reuses its key, and no name
    // gives 0.
    int32_t ThemeKey(const std::string& category) {
        const std::string name = ThemeName(category);
        if (name.empty())
            return 0;
        const auto found = m_themes.find(name);
        if (found != m_themes.end())
            return found->second;
        const auto key = static_cast<int32_t>(m_result.Themes.size()) + 1;
        m_themes.emplace(name, key);
        m_result.Themes.push_back({key, name});
        return key;
    }

    // The report, tasks, themes and files that Run returns.
    BankImport m_result;
    // m_entry, m_task and m_rich belong to the question being imported and are reset by Question.
    ImportEntry m_entry;
    TTask m_task;
    BankRichText m_rich;
    std::map<std::string, int32_t> m_themes;
    // The blocks of the pending description or descriptions, and the report index of the latest
    // one while it waits for a question.
    RichDocument m_introduction;
    std::optional<size_t> m_introductionEntry;
};

} // namespace

BankImport ImportQuestions(const BankReading& reading) {
    return Importer().Run(reading);
}

std::string ReportLine(const ImportEntry& entry) {
    std::string line = "line " + std::to_string(entry.Line);
    if (!entry.Name.empty())
        line += " \"" + entry.Name + "\"";
    line += ": " + entry.Became;
    if (!entry.Notes.empty()) {
        line += entry.Imported ? "; lost: " : ": ";
        for (size_t i = 0; i < entry.Notes.size(); ++i)
            line += (i ? "; " : "") + entry.Notes[i];
    }
    return line;
}

} // namespace tevrix
