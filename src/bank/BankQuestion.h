// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tevrix {

// A file a question text carries (Moodle XML embeds them; a text refers to
// one as @@PLUGINFILE@@/name). Content holds the decoded bytes.
struct BankFile {
    std::string Name;
    std::string Content;
    bool Damaged = false; // its encoded form did not decode
};

// A text of a question bank as its author wrote it: HTML (Moodle XML, GIFT's
// own markup once its escapes are read) or plain text (Aiken, GIFT's
// [plain]).
struct BankText {
    std::string Content; // UTF-8
    bool IsHtml = true;
    std::vector<BankFile> Files;

    bool Empty() const { return Content.find_first_not_of(" \t\r\n") == std::string::npos; }
};

// What kind of question the bank holds. Types the station has no kind for
// keep the source's own name in BankQuestion::SourceType.
enum class BankQuestionType {
    Choice, // radio buttons (one right) or check boxes (Single false)
    TrueFalse,
    Matching,
    Ordering,
    ShortAnswer,
    Numerical,
    Description,
    Other,
};

struct BankAnswer {
    BankText Text;
    double Fraction = 0;  // percent of the question's grade, -100 to 100
    double Tolerance = 0; // numerical answers
    bool HasFeedback = false;
};

// A pair of a matching question; a pair with an empty question is an answer
// without a question (a distractor).
struct BankPair {
    BankText Question;
    std::string Answer; // plain text, as Moodle shows it in its list
};

// One question read from a bank, whatever its format.
struct BankQuestion {
    int Line = 0; // where it starts in the bank, from 1
    std::string Name;
    std::string Category; // empty: the bank's top
    BankQuestionType Type = BankQuestionType::Other;
    std::string SourceType; // the bank's name of the type ("essay", "cloze", ...)
    BankText Text;
    BankText GeneralFeedback;
    double Grade = 1;         // the question's points in the bank
    bool Single = true;       // a choice of one answer (radio buttons)
    bool MissingWord = false; // GIFT: text after the answers' braces
    bool CaseSensitive = false;
    bool TrueIsRight = true;     // true/false
    bool HasUnits = false;       // numerical
    std::string OrderingGrading; // ordering: the bank's grading type
    std::vector<BankAnswer> Answers;
    std::vector<BankPair> Pairs;
};

// A question that could not be read at all: where and why.
struct BankProblem {
    int Line = 0;
    std::string Message;
};

struct BankReading {
    std::vector<BankQuestion> Questions;
    std::vector<BankProblem> Problems;
};

} // namespace tevrix
