// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/IdentityCheck.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <ostream>

namespace tevrix {
namespace {

// The name pattern asks for two words, each one capital Cyrillic letter followed by lowercase
// ones, with one space between them. The group pattern asks for a digit 1–9, optionally a 0 or 1,
// a space and one letter. The last two strings are the examples the balloon quotes.
IdentityPatterns DefaultPatterns() {
    return {"^[А-Я]{1}[а-я]{1,} [А-Я]{1}[а-я]{1,}$", "^[1-9]{1}[0-1]{0,1} [А-Яа-я]{1}$",
            "Иванов Иван", "10 А"};
}

// Name and Group are the raw input, NormalName and NormalGroup what CheckIdentity must return,
// Failed the field reported, Example the sample the balloon must quote.
struct IdentityCase {
    const char* Name;
    const char* Group;
    const char* NormalName;
    const char* NormalGroup;
    IdentityField Failed;
    const char* Example;
};

class CheckIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

// As the cases show, surrounding whitespace is trimmed and inner runs of spaces, tabs or CR LF
// become one space, but letter case is never changed ("иванов" stays lowercase and fails).
TEST_P(CheckIdentityTest, NormalisesAndChecksBothFields) {
    const IdentityCase& c = GetParam();
    const IdentityCheckResult result =
        CheckIdentity(c.Name, c.Group, DefaultPatterns(), TextLocale{});
    EXPECT_EQ(result.Name, c.NormalName);
    EXPECT_EQ(result.Group, c.NormalGroup);
    EXPECT_EQ(result.Failed, c.Failed);
    EXPECT_EQ(result.PatternError, "");
    if (c.Failed == IdentityField::None) {
        EXPECT_EQ(result.BalloonText, "");
    } else {
        EXPECT_EQ(result.BalloonHeader, "Ошибка ввода!");
        EXPECT_EQ(result.BalloonText,
                  std::string("Не соответствует шаблону!\n\rОбразец: \"") + c.Example + "\".");
    }
}

// "12 А" fails because the second digit may only be 0 or 1, while "11 б" passes: 1, then 1, a
// space and one letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckIdentityTest,
    ::testing::Values(
        IdentityCase{"  Иванов   Иван ", "10 А", "Иванов Иван", "10 А", IdentityField::None, ""},
        IdentityCase{"Ёлкин Пётр", "11 б", "Ёлкин Пётр", "11 б", IdentityField::None, ""},
        IdentityCase{"  иванов   Иван ", "10 А", "иванов Иван", "10 А", IdentityField::Name,
                     "Иванов Иван"},
        IdentityCase{"Иванов Иван", "12 А", "Иванов Иван", "12 А", IdentityField::Group, "10 А"},
        // Both fail: the balloon points at the name.
        IdentityCase{"x", "\t12  А\r\n", "x", "12 А", IdentityField::Name, "Иванов Иван"}),
    testing::CaseName);

// With no patterns both fields pass, yet normalisation still runs: the single space becomes an
// empty name.
TEST(CheckIdentityTest, EmptyPatternsLetEverythingPass) {
    const IdentityCheckResult result = CheckIdentity(" ", "", IdentityPatterns{}, TextLocale{});
    EXPECT_EQ(result.Failed, IdentityField::None);
    EXPECT_EQ(result.Name, "");
}

// The message says which setting of which file to correct, with the
// engine's own words after it.
struct InvalidPatternCase {
    // Name labels the case in test output, NameFails picks which expression is broken, Setting is
    // the settings key the message must name.
    const char* Name;
    bool NameFails;
    const char* Setting;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const InvalidPatternCase& c, std::ostream* os) {
    *os << c.Name;
}

class InvalidPatternTest : public ::testing::TestWithParam<InvalidPatternCase> {};

TEST_P(InvalidPatternTest, IsReportedWithItsSettingAndNeverPasses) {
    // "([0-9]" opens a group it never closes, so it cannot compile. The other field keeps its
    // valid default.
    IdentityPatterns patterns = DefaultPatterns();
    (GetParam().NameFails ? patterns.NameExpression : patterns.GroupExpression) = "([0-9]";
    const IdentityCheckResult result = CheckIdentity("Иванов Иван", "10 А", patterns, TextLocale{});
    // The input matches the default patterns, so the failure comes only from the broken pattern: a
    // pattern that does not compile never lets its field pass.
    EXPECT_EQ(result.Failed, GetParam().NameFails ? IdentityField::Name : IdentityField::Group);
    // rfind with position 0 can only match at the start, so this checks that PatternError begins
    // with the fixed text.
    EXPECT_EQ(result.PatternError.rfind(std::string("Шаблон ") + GetParam().Setting +
                                            " в файле настроек TevrixStudent_Config.txt не "
                                            "является правильным регулярным выражением: ",
                                        0),
              0u)
        << result.PatternError;
    // After the fixed text comes the regex engine's own message about the unclosed group.
    EXPECT_NE(result.PatternError.find("missing closing parenthesis"), std::string::npos)
        << result.PatternError;
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidPatternTest,
                         ::testing::Values(InvalidPatternCase{"Name", true, "UserNameExpression"},
                                           InvalidPatternCase{"Group", false,
                                                              "UserGroupExpression"}),
                         testing::CaseName);

} // namespace
} // namespace tevrix
