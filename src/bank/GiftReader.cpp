// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/GiftReader.h"

#include "bank/BankNumber.h"
#include "text/Strings.h"

#include <charconv>
#include <optional>
#include <variant>

namespace tevrix {
namespace {

// The prefix of a category line. The splitter honours it only at brace depth zero, and the trimmed
// text after it becomes the category of every question that follows, up to the next such line.
constexpr std::string_view kCategory = "$CATEGORY:";

// substr clamps to the text's size, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The position of the first `c` not escaped by a backslash, from `from`.
size_t FindUnescaped(std::string_view text, char c, size_t from = 0) {
    // A backslash skips the character after it. Searching "a\=b=c" for '=' returns 4, the second
    // '=', not 2. A trailing backslash steps past the end and the loop ends.
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    // Callers pass npos straight to substr, which then takes the whole rest of the text.
    return std::string_view::npos;
}

// The open braces a line leaves, counting from `depth`.
int BraceDepth(std::string_view line, int depth) {
    // Escaped braces are skipped, and a '}' at depth 0 is ignored, so depth never goes negative.
    // For example, "{=a} {" read from depth 0 leaves depth 1.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '{')
            ++depth;
        else if (line[i] == '}' && depth > 0)
            --depth;
    }
    return depth;
}

// GIFT's escapes: \~ \= \# \{ \} \: \\ and \n for a new line.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone trailing backslash fails this test and is copied as it is. An escape outside the
        // list, such as \t, keeps both of its characters.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            if (next == 'n')
                out += '\n';
            else if (std::string_view("~=#{}:\\").find(next) != std::string_view::npos)
                out += next;
            else
                out += {'\\', next};
        } else {
            out += text[i];
        }
    }
    return out;
}

// A text in GIFT's markup: the format a [html], [plain], [markdown] or
// [moodle] prefix names, HTML by default, where a line break is a break.
BankText MakeText(std::string_view raw, bool defaultHtml = true) {
    // The text is trimmed first, so a format prefix counts only at the very start.
    raw = TrimView(raw);
    BankText text;
    text.IsHtml = defaultHtml;
    // A prefix sets the format. [html], [plain] and [markdown] return at once, with no line-break
    // conversion. [moodle] breaks out so that its content gets the same <br> treatment as the
    // unprefixed default.
    for (const auto& [prefix, html] : {std::pair{"[html]", true},
                                       {"[moodle]", true},
                                       {"[plain]", false},
                                       {"[markdown]", false}}) {
        if (StartsWith(raw, prefix)) {
            raw = TrimView(raw.substr(std::string_view(prefix).size()));
            text.IsHtml = html;
            if (std::string_view(prefix) == "[moodle]")
                break;
            text.Content = Unescape(raw);
            return text;
        }
    }
    std::string content = Unescape(raw);
    // Only HTML content turns newlines into breaks. A text made with defaultHtml false and no
    // prefix keeps its '\n' characters.
    if (text.IsHtml) {
        // The author's line breaks, which the default format keeps.
        for (size_t pos = 0; (pos = content.find('\n', pos)) != std::string::npos; pos += 5)
            content.replace(pos, 1, "<br>");
    }
    text.Content = std::move(content);
    return text;
}

// One answer of the braces: its mark (= or ~), weight, text and feedback.
struct RawAnswer {
    char Mark = '=';
    // This is read from a leading %…% of the body. It stays empty when there is no closing %.
    std::optional<double> Weight;
    // The body is a view into the question's raw text. Everything that is kept is copied out
    // through MakeText or Unescape before Flush clears that text.
    std::string_view Body;
    // This records only whether an unescaped # follows. The feedback text itself is not kept.
    bool HasFeedback = false;
};

// Splits the braces' content at unescaped = and ~; text before the first
// one is not an answer and is returned in `lead`.
std::vector<RawAnswer> SplitAnswers(std::string_view block, std::string_view& lead) {
    std::vector<RawAnswer> answers;
    // npos means no = or ~ has been seen yet, so the first call of finish fills `lead` instead of
    // adding an answer.
    size_t start = std::string_view::npos;
    // This closes the answer that began at `start`, ending before `end`.
    const auto finish = [&](size_t end) {
        if (start == std::string_view::npos) {
            lead = block.substr(0, end);
            return;
        }
        RawAnswer answer;
        answer.Mark = block[start];
        std::string_view body = block.substr(start + 1, end - start - 1);
        // For "=%50%Paris#good": close is 3, so Weight reads "50" and the body becomes
        // "Paris#good". The # is found at 5, so Body is "Paris" and HasFeedback is true. An
        // unclosed % stays in the body.
        if (!body.empty() && body[0] == '%') {
            const size_t close = body.find('%', 1);
            if (close != std::string_view::npos) {
                answer.Weight = ReadBankNumber(body.substr(1, close - 1));
                body.remove_prefix(close + 1);
            }
        }
        const size_t feedback = FindUnescaped(body, '#');
        answer.HasFeedback = feedback != std::string_view::npos;
        answer.Body = TrimView(body.substr(0, feedback));
        answers.push_back(answer);
    };
    for (size_t i = 0; i < block.size(); ++i) {
        // An escaped \= or \~ is skipped, so it stays inside the answer's text instead of starting
        // a new answer.
        if (block[i] == '\\') {
            ++i;
            continue;
        }
        if (block[i] == '=' || block[i] == '~') {
            finish(i);
            start = i;
        }
    }
    // This closes the last answer. With no marker at all, it puts the whole block into `lead` and
    // leaves `answers` empty.
    finish(block.size());
    return answers;
}

class GiftQuestionReader {
public:
    // m_raw is only a view, so the caller's text must outlive Read. Each reader is used once,
    // because Read moves m_question out.
    GiftQuestionReader(std::string_view raw, int line, std::string category) : m_raw(raw) {
        m_question.Line = line;
        m_question.Category = std::move(category);
    }

    // The question, or a problem's message.
    std::variant<BankQuestion, std::string> Read() {
        std::string_view text = TrimView(m_raw);
        if (StartsWith(text, "::")) {
            // The name ends at the next "::". This search does not handle escapes.
            const size_t close = text.find("::", 2);
            if (close == std::string_view::npos)
                return std::string("the question's name is not closed by \"::\"");
            m_question.Name = Unescape(TrimView(text.substr(2, close - 2)));
            text = TrimView(text.substr(close + 2));
        }
        // Without an unescaped '{', the whole text is a description question.
        const size_t open = FindUnescaped(text, '{');
        if (open == std::string_view::npos) {
            m_question.Type = BankQuestionType::Description;
            m_question.SourceType = "description";
            m_question.Text = MakeText(text);
            return std::move(m_question);
        }
        // Braces do not nest here: the first unescaped '}' closes the answers. A later {...} stays
        // in the text after them.
        const size_t close = FindUnescaped(text, '}', open + 1);
        if (close == std::string_view::npos)
            return std::string("the answers' brace \"{\" is never closed");
        const std::string_view before = TrimView(text.substr(0, open));
        const std::string_view after = TrimView(text.substr(close + 1));
        if (before.empty() && after.empty())
            return std::string("answers without a question");
        // Text after the braces makes a missing-word question. "Paris is {=the capital ~a city} of
        // France" becomes "Paris is _____ of France".
        if (!after.empty()) {
            m_question.MissingWord = true;
            m_question.Text = MakeText(std::string(before) + " _____ " + std::string(after));
        } else {
            m_question.Text = MakeText(before);
        }
        // An empty result means success. Otherwise the message replaces the question, and the
        // splitter records it as a problem.
        std::string problem = ReadAnswers(text.substr(open + 1, close - open - 1));
        if (!problem.empty())
            return problem;
        return std::move(m_question);
    }

private:
    std::string ReadAnswers(std::string_view block) {
        // General feedback: #### at the end of the block.
        const size_t general = block.find("####");
        // The first "####" in the block splits it. What follows becomes the general feedback in
        // the HTML default; what precedes is read as answers.
        if (general != std::string_view::npos) {
            m_question.GeneralFeedback = MakeText(block.substr(general + 4));
            block = block.substr(0, general);
        }
        const std::string_view trimmed = TrimView(block);
        // Empty braces record only the source type "essay". Type is not set here.
        if (trimmed.empty()) {
            m_question.SourceType = "essay";
            return {};
        }
        // A leading # picks the numerical forms, whatever follows.
        if (trimmed[0] == '#')
            return ReadNumerical(TrimView(trimmed.substr(1)));
        // The text before any feedback is compared exactly and with case. "{T#right}" is
        // true-false. "{true}" matches nothing, has no = or ~, and fails below as unreadable
        // answers.
        const std::string_view verdict = TrimView(trimmed.substr(0, FindUnescaped(trimmed, '#')));
        for (const auto& [word, right] :
             {std::pair{"T", true}, {"TRUE", true}, {"F", false}, {"FALSE", false}}) {
            if (verdict == word) {
                m_question.Type = BankQuestionType::TrueFalse;
                m_question.SourceType = "truefalse";
                m_question.TrueIsRight = right;
                return {};
            }
        }
        std::string_view lead;
        const std::vector<RawAnswer> answers = SplitAnswers(trimmed, lead);
        // The check fails on text before the first = or ~, or on no marker at all. The message
        // quotes at most 40 bytes.
        if (!TrimView(lead).empty() || answers.empty())
            return "cannot read the answers \"" + std::string(TrimView(trimmed).substr(0, 40)) +
                   "\"";
        bool anyWrong = false;
        bool allPairs = true;
        bool anyRightMark = false;
        // The order of the tests matters. If every answer is "=" with "->", the question is
        // matching. If any answer is "~", it is a choice. Otherwise it is a short answer. "{=cat
        // ~dog}" is a choice and "{=cat =kitten}" is a short answer.
        for (const RawAnswer& answer : answers) {
            anyWrong |= answer.Mark == '~';
            anyRightMark |= answer.Mark == '=';
            allPairs &= answer.Mark == '=' && answer.Body.find("->") != std::string_view::npos;
        }
        if (allPairs)
            return ReadMatching(answers);
        if (anyWrong)
            return ReadChoice(answers, anyRightMark);
        m_question.Type = BankQuestionType::ShortAnswer;
        m_question.SourceType = "shortanswer";
        // Short answers are read with plain text as the default, so no <br> is added. A missing
        // weight counts as 100.
        for (const RawAnswer& raw : answers)
            m_question.Answers.push_back(
                {MakeText(raw.Body, false), raw.Weight.value_or(100), 0, raw.HasFeedback});
        return {};
    }

    std::string ReadChoice(const std::vector<RawAnswer>& answers, bool anyRightMark) {
        m_question.Type = BankQuestionType::Choice;
        m_question.SourceType = "multichoice";
        // Without a = every answer is weighted: check boxes.
        m_question.Single = anyRightMark;
        for (const RawAnswer& raw : answers) {
            // An explicit weight wins. Otherwise '=' scores 100 and '~' scores 0.
            const double fraction = raw.Weight.value_or(raw.Mark == '=' ? 100 : 0);
            m_question.Answers.push_back({MakeText(raw.Body), fraction, 0, raw.HasFeedback});
        }
        return {};
    }

    std::string ReadMatching(const std::vector<RawAnswer>& answers) {
        m_question.Type = BankQuestionType::Matching;
        m_question.SourceType = "matching";
        for (const RawAnswer& raw : answers) {
            // The "->" is always found, because ReadAnswers chose matching only when every body
            // held one. The first arrow splits the pair.
            const size_t arrow = raw.Body.find("->");
            m_question.Pairs.push_back({MakeText(raw.Body.substr(0, arrow)),
                                        Unescape(TrimView(raw.Body.substr(arrow + 2)))});
        }
        return {};
    }

    // {#value:tolerance}, {#low..high}, or answers =value:tolerance.
    std::string ReadNumerical(std::string_view block) {
        m_question.Type = BankQuestionType::Numerical;
        m_question.SourceType = "numerical";
        std::string_view lead;
        std::vector<RawAnswer> answers = SplitAnswers(block, lead);
        // Text before the first = or ~ is the short form. "{#3.14:0.01}" leaves "3.14:0.01" in
        // `lead`, which is inserted first as a '=' answer worth 100.
        if (!TrimView(lead).empty()) {
            const size_t feedback = FindUnescaped(lead, '#');
            answers.insert(answers.begin(),
                           RawAnswer{'=', std::nullopt, TrimView(lead.substr(0, feedback)),
                                     feedback != std::string_view::npos});
        }
        for (const RawAnswer& raw : answers) {
            BankAnswer answer;
            answer.Fraction = raw.Weight.value_or(raw.Mark == '=' ? 100 : 0);
            answer.HasFeedback = raw.HasFeedback;
            // A range comes first. "1..5" gives value 3 and tolerance 2. Without "..", a colon
            // separates the value from the tolerance.
            const size_t range = raw.Body.find("..");
            const size_t colon = raw.Body.find(':');
            std::optional<double> value;
            // The tolerance stays 0 when there is no colon. It becomes empty only when a written
            // tolerance cannot be read.
            std::optional<double> tolerance = 0.0;
            if (range != std::string_view::npos) {
                const auto low = ReadBankNumber(raw.Body.substr(0, range));
                const auto high = ReadBankNumber(raw.Body.substr(range + 2));
                if (low && high) {
                    value = (*low + *high) / 2;
                    tolerance = (*high - *low) / 2;
                }
            } else {
                value = ReadBankNumber(raw.Body.substr(0, colon));
                if (colon != std::string_view::npos)
                    tolerance = ReadBankNumber(raw.Body.substr(colon + 1));
            }
            // One unreadable answer fails the whole question. A range with an unreadable end
            // leaves `value` empty and fails here too.
            if (!value || !tolerance)
                return "not a number: \"" + std::string(raw.Body.substr(0, 40)) + "\"";
            // The answer's text is the number rewritten by WriteBankNumber, as plain text, not the
            // source spelling.
            answer.Text = BankText{WriteBankNumber(*value), false, {}};
            answer.Tolerance = *tolerance;
            m_question.Answers.push_back(answer);
        }
        // "{#}" reaches here with an empty block. SplitAnswers then leaves both `lead` and the
        // answers empty.
        if (m_question.Answers.empty())
            return "a number question without a number";
        return {};
    }

    std::string_view m_raw;
    BankQuestion m_question;
};

// Cuts the bank into questions with their first lines.
class GiftSplitter {
public:
    explicit GiftSplitter(std::string_view text) : m_text(text) {}

    // Run splits the bank into lines, then gathers each question's lines into m_current. Flush
    // hands a gathered question to GiftQuestionReader.
    BankReading Run() {
        std::vector<std::string_view> lines;
        // `<=` keeps a final empty line after a trailing '\n'. An empty text yields one empty
        // line.
        for (size_t pos = 0; pos <= m_text.size();) {
            size_t end = m_text.find('\n', pos);
            if (end == std::string_view::npos)
                end = m_text.size();
            lines.push_back(m_text.substr(pos, end - pos));
            pos = end + 1;
        }
        // This counts the braces still open in the question being gathered. It decides whether a
        // blank line ends the question.
        int depth = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line = TrimView(lines[i]);
            // Comment lines are dropped even inside braces, because the test runs on the trimmed
            // line.
            if (StartsWith(line, "//"))
                continue;
            if (line.empty()) {
                // A blank line inside braces is kept only when the next non-blank line starts like
                // an answer. Otherwise the question is flushed unclosed, and the reader reports
                // its open brace.
                if (depth == 0 || !AnswersGoOn(lines, i + 1)) {
                    Flush();
                    depth = 0;
                }
                continue;
            }
            // Flushing first keeps the earlier question in its own category.
            if (depth == 0 && StartsWith(line, kCategory)) {
                Flush();
                m_category = std::string(TrimView(line.substr(kCategory.size())));
                continue;
            }
            // This stores the 1-based line of the question's first line, used for problems and for
            // the question's Line.
            if (m_current.empty())
                m_startLine = static_cast<int>(i) + 1;
            // The untrimmed line is kept with its newline. MakeText later turns inner newlines
            // into <br> for HTML texts.
            m_current += lines[i];
            m_current += '\n';
            depth = BraceDepth(line, depth);
        }
        // This flushes a question that no blank line followed.
        Flush();
        return std::move(m_reading);
    }

private:
    // Whether the next non-blank line continues answers (starts as one).
    static bool AnswersGoOn(const std::vector<std::string_view>& lines, size_t from) {
        for (size_t i = from; i < lines.size(); ++i) {
            const std::string_view line = TrimView(lines[i]);
            if (line.empty())
                continue;
            // For example, after a blank line, "~Rome" or "}" continues the answers, but "Next
            // question" does not.
            return std::string_view("=~#}%").find(line[0]) != std::string_view::npos;
        }
        return false;
    }

    void Flush() {
        if (m_current.empty())
            return;
        // The question is read with the category current when it ends. A failure is stored with
        // the question's first line.
        auto read = GiftQuestionReader(m_current, m_startLine, m_category).Read();
        if (auto* question = std::get_if<BankQuestion>(&read))
            m_reading.Questions.push_back(std::move(*question));
        else
            m_reading.Problems.push_back({m_startLine, std::get<std::string>(read)});
        // Clearing makes the next non-blank line set a new start line.
        m_current.clear();
    }

    std::string_view m_text;
    BankReading m_reading;
    std::string m_category;
    // The raw lines of the question being gathered. GiftQuestionReader keeps views into this text
    // only until this clear.
    std::string m_current;
    int m_startLine = 0;
};

} // namespace

BankReading ReadGift(std::string_view text) {
    // Three leading bytes are dropped when present, so that the first line's prefix tests see its
    // real start.
    if (StartsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return GiftSplitter(text).Run();
}

} // namespace tevrix
