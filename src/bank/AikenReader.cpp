// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/AikenReader.h"

#include "text/Strings.h"

#include <vector>

namespace tevrix {
namespace {

// "B. text" or "B) text": the option's letter, or 0.
char OptionLetter(std::string_view line) {
    // Needs an uppercase letter, then '.' or ')', then a blank or the end of the line: "C) four"
    // gives 'C', while "C)four" and "c) four" give 0.
    if (line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' &&
        (line[1] == '.' || line[1] == ')') &&
        (line.size() == 2 || line[2] == ' ' || line[2] == '\t'))
        return line[0];
    return 0;
}

// The line arrives trimmed and the rest is trimmed again, so "ANSWER:B" and "ANSWER: B" both
// count; lowercase "answer:" does not.
bool IsAnswerLine(std::string_view line) {
    return line.substr(0, 7) == "ANSWER:";
}

// Builds one question at a time in m_question and m_letters, which Reset clears after every ANSWER
// line and whenever a question is abandoned; finished questions and problems collect in m_reading.
class AikenParser {
public:
    AikenParser() { Reset(); }

    BankReading Run(std::string_view text) {
        int number = 0;
        // Runs up to pos == size, so text without a final newline still gets its last line; line
        // numbers count from 1.
        for (size_t pos = 0; pos <= text.size();) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            Line(TrimView(text.substr(pos, end - pos)), ++number);
            pos = end + 1;
        }
        if (!m_question.Text.Empty() || !m_letters.empty())
            m_reading.Problems.push_back({m_question.Line, "the question has no \"ANSWER:\" line"});
        return std::move(m_reading);
    }

private:
    void Line(std::string_view line, int number) {
        // Blank lines separate nothing: a question's text and its options may be spread across
        // them.
        if (line.empty())
            return;
        if (IsAnswerLine(line)) {
            Answer(TrimView(line.substr(7)), number);
            return;
        }
        // An option-looking line that comes before any question text is taken as question text
        // instead.
        if (const char letter = OptionLetter(line); letter && !m_question.Text.Empty()) {
            m_letters.push_back(letter);
            m_question.Answers.push_back(
                {BankText{std::string(TrimView(line.substr(2))), false, {}}});
            return;
        }
        if (!m_letters.empty()) {
            // Text after the options: the question before never got its answer.
            m_reading.Problems.push_back({m_question.Line, "the question has no \"ANSWER:\" line"});
            Reset();
        }
        // The question's line is its first text line; any further text lines are joined to it with
        // newlines.
        if (m_question.Text.Content.empty())
            m_question.Line = number;
        else
            m_question.Text.Content += '\n';
        m_question.Text.Content += line;
    }

    // Only a single letter that some option carries is accepted, so "ANSWER: AB" or a letter
    // beyond the options is a problem; the question is dropped either way.
    void Answer(std::string_view letters, int number) {
        // Problems point at the question's first line, or at the ANSWER line itself when no
        // question is open.
        const int line = m_question.Text.Empty() ? number : m_question.Line;
        if (m_question.Text.Empty())
            m_reading.Problems.push_back({line, "an answer without a question"});
        else if (m_letters.empty())
            m_reading.Problems.push_back({line, "the question has no options"});
        else if (letters.size() != 1 ||
                 std::string_view(m_letters.data(), m_letters.size()).find(letters[0]) ==
                     std::string_view::npos)
            m_reading.Problems.push_back(
                {line, "\"ANSWER: " + std::string(letters) + "\" names no option of the question"});
        else
            Finish(letters[0]);
        Reset();
    }

    // Every option carrying the right letter gets 100 and the rest get 0, so a repeated letter
    // marks each copy right.
    void Finish(char right) {
        for (size_t i = 0; i < m_letters.size(); ++i)
            m_question.Answers[i].Fraction = m_letters[i] == right ? 100 : 0;
        m_question.Type = BankQuestionType::Choice;
        m_question.SourceType = "multichoice";
        m_reading.Questions.push_back(std::move(m_question));
    }

    void Reset() {
        m_question = BankQuestion{};
        m_question.Text.IsHtml = false;
        m_letters.clear();
    }

    BankReading m_reading;
    BankQuestion m_question;
    std::vector<char> m_letters;
};

} // namespace

BankReading ReadAiken(std::string_view text) {
    // Three leading bytes, when present, are dropped so they do not join the first question's
    // text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return AikenParser().Run(text);
}

} // namespace tevrix
