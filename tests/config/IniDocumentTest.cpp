// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTestSupport.h"
#include "config/IniDocument.h"
#include "support/CaseNames.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tevrix {
namespace {

using testing::StationBytes;

IniDocument FromText(const std::string& text) {
    // Passes the text through StationBytes before parsing, so the cases can be written as readable
    // text.
    return IniDocument::FromBytes(StationBytes(text));
}

std::string Repeat(const std::string& piece, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct ReadCase {
    std::string Name;
    std::string Text;
    std::string Section;
    std::string Key;
    std::optional<std::string> Expected;
};

// Lets the test framework show a case by its name.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.Name;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheProfileFunctionsDo) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(FromText(c.Text).ReadValue(c.Section, c.Key), c.Expected);
}

// Worked rules: only the first section of a name is searched, so FirstSectionCounts finds nothing.
// A header's name runs up to the last ']'. Quotes drop only as a matching pair of two or more
// characters, so a lone or mismatched quote stays. A line without '=' is never a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"Plain", "[Net]\nRemotePort=5005\n", "Net", "RemotePort", "5005"},
        ReadCase{"NamesIgnoreCase", "[net]\nremoteport=1\n", "NET", "RemotePort", "1"},
        ReadCase{"CyrillicNamesIgnoreCase", "[Имя]\nключ=да\n", "ИМЯ", "Ключ", "да"},
        ReadCase{"BlanksAroundRemoved", "  [ Net ]  \n\t RemotePort =  7 \t\n", "Net", "RemotePort",
                 "7"},
        ReadCase{"DoubleQuotesRemoved", "[S]\nK=\"  a b  \"\n", "S", "K", "  a b  "},
        ReadCase{"SingleQuotesRemoved", "[S]\nK='x'\n", "S", "K", "x"},
        ReadCase{"UnmatchedQuotesKept", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\nK=\"\n", "S", "K", "\""},
        ReadCase{"EqualsInValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"EmptyValue", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"KeyWithoutEquals", "[S]\nK\n", "S", "K", std::nullopt},
        ReadCase{"CommentIsNoKey", "[S]\n;K=1\n", "S", ";K", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "K=1\n[S]\n", "S", "K", std::nullopt},
        ReadCase{"OtherSection", "[T]\nK=1\n[S]\nL=2\n", "S", "K", std::nullopt},
        ReadCase{"FirstKeyCounts", "[S]\nK=1\nk=2\n", "S", "K", "1"},
        ReadCase{"FirstSectionCounts", "[S]\nA=1\n[T]\n[S]\nK=2\n", "S", "K", std::nullopt},
        ReadCase{"HeaderUpToLastBracket", "[a]b]\nK=1\n", "a]b", "K", "1"},
        ReadCase{"BareLineFeeds", "[S]\nK=v\n", "S", "K", "v"},
        ReadCase{"MissingSection", "", "S", "K", std::nullopt}),
    testing::CaseName);

TEST(IniDocumentTest, ReadsLineFeedOnlyFiles) {
    const IniDocument document = IniDocument::FromBytes("[S]\nK=v\n[T]\nL=w");
    EXPECT_EQ(document.ReadValue("S", "K"), "v");
    EXPECT_EQ(document.ReadValue("T", "L"), "w");
    // A line-feed-only file comes back with CR LF on every line, including a newly added one after
    // the last line, which had none.
    EXPECT_EQ(document.ToBytes(), "[S]\r\nK=v\r\n[T]\r\nL=w\r\n");
}

TEST(IniDocumentTest, ReadsValuesUpToTheLengthLimit) {
    const std::string longValue = Repeat("я", 3000);
    const IniDocument document = FromText("[S]\nK=" + longValue + "\n");
    // The limit counts letters, not bytes. A 3000-letter value reads back as its first
    // kMaxValueLength letters.
    EXPECT_EQ(document.ReadValue("S", "K"), Repeat("я", IniDocument::kMaxValueLength));
}

TEST(IniDocumentTest, ListsKeyNamesInFileOrderWithoutComments) {
    const IniDocument document =
        FromText("[S]\n;comment=1\nB=1\n\nA\n c = 3\n[T]\nD=4\n[S]\nE=5\n");
    // The section name matches regardless of case, and only the first [S] is listed. A key without
    // '=' still counts, blanks around a name drop, and E, in the second [S], is absent.
    EXPECT_EQ(document.KeyNames("s"), (std::vector<std::string>{"B", "A", "c"}));
    EXPECT_TRUE(document.KeyNames("missing").empty());
}

TEST(IniDocumentTest, KeepsEveryByteOfAnUntouchedFile) {
    // A file left untouched must come back byte for byte, including comments, blank lines, blanks
    // around keys, lines without '=' and quotes.
    const std::string bytes = StationBytes(
        "; комментарий\n\n[Раздел]\n  Ключ = значение с пробелами  \nбез знака\n[S]\nK=\"q\"\n");
    EXPECT_EQ(IniDocument::FromBytes(bytes).ToBytes(), bytes);
    // Every byte value survives, the one Windows-1251 leaves undefined too.
    std::string all = "[S]\r\nK=";
    // Starts at 0x20, so no control byte enters the value.
    for (int b = 0x20; b < 0x100; ++b)
        all += static_cast<char>(b);
    all += "\r\n";
    EXPECT_EQ(IniDocument::FromBytes(all).ToBytes(), all);
}

TEST(IniDocumentTest, WritesInPlaceAndKeepsEveryOtherLine) {
    IniDocument document =
        FromText("; top\n[Net]\n  remoteport = 7 \nHost=a\n\n; next\n[Dir]\nX=1\n");
    ASSERT_TRUE(document.WriteValue("NET", "RemotePort", "8000"));
    // The section matches regardless of case, and the key keeps its spelling from the file. Only
    // this line is rewritten, and the blanks around the key and value are dropped.
    EXPECT_EQ(document.ToBytes(),
              StationBytes("; top\n[Net]\nremoteport=8000\nHost=a\n\n; next\n[Dir]\nX=1\n"));
}

TEST(IniDocumentTest, AddsAMissingKeyAfterTheLastKeyOfItsSection) {
    IniDocument document = FromText("[Net]\nHost=a\n\n; next\n[Dir]\nX=1\n");
    ASSERT_TRUE(document.WriteValue("Net", "Port", "1"));
    ASSERT_TRUE(document.WriteValue("Dir", "Y", "2"));
    // A new key goes right after the last key of its section, before any blank line or comment
    // that ends the section.
    EXPECT_EQ(document.ToBytes(),
              StationBytes("[Net]\nHost=a\nPort=1\n\n; next\n[Dir]\nX=1\nY=2\n"));
}

TEST(IniDocumentTest, AddsAMissingSectionAtTheEnd) {
    IniDocument document = FromText("[Net]\nHost=a");
    ASSERT_TRUE(document.WriteValue("Звук", "Файл", "ок"));
    ASSERT_TRUE(document.WriteValue("Empty", "Key", ""));
    // The first file has no final line break, so one is added before the new section. An empty
    // value is still written as "Key=".
    EXPECT_EQ(document.ToBytes(), StationBytes("[Net]\nHost=a\n[Звук]\nФайл=ок\n[Empty]\nKey=\n"));
}

class IniValueRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(IniValueRoundTripTest, ReadsBackWhatWasWritten) {
    IniDocument document;
    // Writing starts from an empty document, so this covers creating both the section and the key.
    ASSERT_TRUE(document.WriteValue("S", "K", GetParam()));
    EXPECT_EQ(IniDocument::FromBytes(document.ToBytes()).ReadValue("S", "K"), GetParam());
}

// These values test the read rules: outer blanks, outer quote pairs and an unmatched quote must
// survive a write and read back unchanged. The last one sits exactly at the length limit.
INSTANTIATE_TEST_SUITE_P(Values, IniValueRoundTripTest,
                         ::testing::Values("", "plain", "Фамилия Имя", " leading", "trailing ",
                                           "\tboth\t", "\"quoted\"", "'quoted'", "\"half", "a=b;c",
                                           "[x]", "$^[А-Я]{1}$", "€",
                                           Repeat("ё", IniDocument::kMaxValueLength)),
                         testing::CaseName);

TEST(IniDocumentTest, QuotesOnlyTheValuesThatNeedIt) {
    IniDocument document;
    ASSERT_TRUE(document.WriteValue("S", "A", " x"));
    ASSERT_TRUE(document.WriteValue("S", "B", "'y'"));
    ASSERT_TRUE(document.WriteValue("S", "C", "a b"));
    // A value gets quotes only where reading would change it otherwise. A leading blank would be
    // removed, and matching single quotes would be stripped. A blank inside the value needs no
    // quotes.
    EXPECT_EQ(document.ToBytes(), "[S]\r\nA=\" x\"\r\nB=\"'y'\"\r\nC=a b\r\n");
}

struct RefusedCase {
    std::string Name;
    std::string Section;
    std::string Key;
    std::string Value;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

class IniRefusedWriteTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IniRefusedWriteTest, ChangesNothing) {
    const RefusedCase& c = GetParam();
    IniDocument document = FromText("[S]\nK=old\n");
    const std::string before = document.ToBytes();
    // A refused write must return false and leave every byte as it was.
    EXPECT_FALSE(document.WriteValue(c.Section, c.Key, c.Value));
    EXPECT_EQ(document.ToBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniRefusedWriteTest,
    ::testing::Values(RefusedCase{"LineBreakInValue", "S", "K", "a\r\n[T]\r\nX=1"},
                      RefusedCase{"LineFeedInValue", "S", "K", "a\nb"},
                      RefusedCase{"NotInCodePage", "S", "K", "中文"},
                      RefusedCase{"TooLong", "S", "K",
                                  Repeat("a", IniDocument::kMaxValueLength + 1)},
                      RefusedCase{"EqualsInKey", "S", "K=1", "v"},
                      RefusedCase{"KeyLooksLikeSection", "S", "[T]", "v"},
                      RefusedCase{"KeyLooksLikeComment", "S", ";K", "v"},
                      RefusedCase{"BlankAroundKey", "S", " K", "v"},
                      RefusedCase{"EmptyKey", "S", "", "v"},
                      RefusedCase{"EmptySection", "", "K", "v"},
                      RefusedCase{"LineBreakInSection", "S]\n[T", "K", "v"},
                      RefusedCase{"LineBreakInKey", "S", "K\nL", "v"}),
    testing::CaseName);

// A file saved as UTF-8 by an editor reads as UTF-8 and goes back in the
// bytes it came in; Windows-1251 stays what every other file is.
struct EncodingCase {
    std::string Name;
    std::string Bytes;
    IniDocument::Encoding Encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.Name;
}

class IniEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(IniEncodingTest, ReadsTheTextAndWritesItBackInItsEncoding) {
    const EncodingCase& c = GetParam();
    IniDocument document = IniDocument::FromBytes(c.Bytes);
    // The encoding is found from the bytes, and writing back an untouched document returns the
    // same bytes, BOM included.
    EXPECT_EQ(document.FileEncoding(), c.Encoding);
    EXPECT_EQ(document.ReadValue("DefaultUser", "UserNameExpression"), "^[А-Я]{1}[а-я]{1,}$");
    EXPECT_EQ(document.ToBytes(), c.Bytes);
    ASSERT_TRUE(document.WriteValue("DefaultUser", "UserNameExample", "Ёлкин Пётр"));
    // After a write, parsing again must find the same encoding, so a new Cyrillic value does not
    // change how the file is read.
    const IniDocument again = IniDocument::FromBytes(document.ToBytes());
    EXPECT_EQ(again.FileEncoding(), c.Encoding);
    EXPECT_EQ(again.ReadValue("DefaultUser", "UserNameExample"), "Ёлкин Пётр");
}

const std::string kPatternLine = "[DefaultUser]\r\nUserNameExpression=^[А-Я]{1}[а-я]{1,}$\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEncodingTest,
    ::testing::Values(EncodingCase{"Windows1251", Utf8ToCp1251(kPatternLine),
                                   IniDocument::Encoding::Windows1251},
                      EncodingCase{"Utf8", kPatternLine, IniDocument::Encoding::Utf8},
                      EncodingCase{"Utf8WithBom", "\xEF\xBB\xBF" + kPatternLine,
                                   IniDocument::Encoding::Utf8WithBom}),
    testing::CaseName);

TEST(IniDocumentTest, AnAsciiFileStaysWindows1251) {
    IniDocument document = IniDocument::FromBytes("[Net]\r\nRemotePort=5005\r\n");
    EXPECT_EQ(document.FileEncoding(), IniDocument::Encoding::Windows1251);
    ASSERT_TRUE(document.WriteValue("DefaultUser", "UserNameExample", "Иванов Иван"));
    // A file with only ASCII bytes counts as Windows-1251, so new Cyrillic text is stored in
    // Windows-1251 bytes.
    EXPECT_NE(document.ToBytes().find(Utf8ToCp1251("Иванов Иван")), std::string::npos);
}

TEST(IniDocumentTest, AUtf8FileHoldsWhatWindows1251CannotHold) {
    IniDocument document = IniDocument::FromBytes("\xEF\xBB\xBF[S]\r\nK=ё\r\n");
    // A UTF-8 file with a BOM accepts text that Windows-1251 cannot hold.
    EXPECT_TRUE(document.WriteValue("S", "K", "中文"));
    EXPECT_EQ(IniDocument::FromBytes(document.ToBytes()).ReadValue("S", "K"), "中文");
}

// A value is refused, and the text kept, where the file could not read it
// back: bytes that are no UTF-8 in a UTF-8 file, and Windows-1251 letters
// whose bytes would make the whole file read as UTF-8.
TEST(IniDocumentTest, RefusesWhatTheFileWouldReadBackOtherwise) {
    IniDocument utf8 = IniDocument::FromBytes("\xEF\xBB\xBF[S]\r\nK=ё\r\n");
    EXPECT_FALSE(utf8.WriteValue("S", "K\xF3", "1"));
    EXPECT_FALSE(utf8.WriteValue("S", "K", "\xF3"));
    // Both refused writes leave the old value in place.
    EXPECT_EQ(utf8.ReadValue("S", "K"), "ё");

    IniDocument ascii = IniDocument::FromBytes("[S]\r\nK=1\r\n");
    const std::string before = ascii.ToBytes();
    EXPECT_FALSE(ascii.WriteValue("S", "K", "Сі"));
    EXPECT_EQ(ascii.ToBytes(), before);
    // The longer value is accepted, and the file still reads as Windows-1251.
    ASSERT_TRUE(ascii.WriteValue("S", "K", "Сіла"));
    EXPECT_EQ(IniDocument::FromBytes(ascii.ToBytes()).ReadValue("S", "K"), "Сіла");
}

TEST(IniDocumentTest, ErasesEverySectionOfTheNameWithItsLines) {
    IniDocument document =
        FromText("; top\n[S]\nA=1\n\n[T]\nB=2\n[s]\nC=3\n; tail of s\n[U]\nD=4\n");
    // Every section named S, regardless of case, goes together with all its lines up to the next
    // header: the blank line and the trailing comment included. The top comment and the other
    // sections stay.
    document.EraseSection("S");
    EXPECT_EQ(document.ToBytes(), StationBytes("; top\n[T]\nB=2\n[U]\nD=4\n"));
    EXPECT_EQ(document.ReadValue("S", "A"), std::nullopt);
}

} // namespace
} // namespace tevrix
