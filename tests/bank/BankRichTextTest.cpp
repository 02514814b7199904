// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML of question banks as the station's rich text: what the station's
// own reader finds in the result.
#include "bank/BankRichText.h"
#include "richtext/RichDocument.h"
#include "richtext/RichToPlain.h"
#include "richtext/RtfReader.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <variant>

namespace tevrix {
namespace {

using testing::CaseName;

// The eight-byte PNG signature followed by filler bytes. The tests expect these bytes to come out
// as a PNG picture with its data unchanged.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "rest";
// A GIF header followed by filler. The tests expect a GIF from the bank to end up in OtherPictures
// rather than inside the document.
const std::string kGif = "GIF89a-rest";

// Uses a fresh converter unless the caller passes one it wants to inspect afterwards. The result
// is parsed by the station's own reader, so the tests check what that reader finds rather than the
// output bytes.
RichDocument Convert(const std::string& html, std::vector<BankFile> files = {},
                     BankRichText* converter = nullptr) {
    BankRichText own;
    BankRichText& rich = converter ? *converter : own;
    return ReadRichDocument(rich.Convert(BankText{html, true, std::move(files)}));
}

// Throws if block i is missing or is a table rather than a paragraph, so a wrong block structure
// stops the test with an exception.
const RichParagraph& ParagraphAt(const RichDocument& document, size_t i) {
    return std::get<RichParagraph>(document.Blocks.at(i));
}

// Each case puts "x" in the second run of a one-paragraph document, after a plain "a" run.
struct FormatCase {
    const char* Name;
    const char* Html;
    RichCharFormat Expected; // of the run holding "x"
};

// Sets only these four fields and leaves every other field at its default. Because the test
// compares whole formats, it also demands those defaults on the "x" run.
RichCharFormat Format(bool bold, bool italic, bool underline,
                      RichVerticalPosition position = RichVerticalPosition::Normal) {
    RichCharFormat format;
    format.Bold = bold;
    format.Italic = italic;
    format.Underline = underline;
    format.VerticalPosition = position;
    return format;
}

// StyleSpan shows that inline CSS weight and style count the same as tags, with or without a blank
// after the colon.
const FormatCase kFormatCases[] = {
    {"Bold", "a <b>x</b>", Format(true, false, false)},
    {"StrongEm", "a <strong><em>x</em></strong>", Format(true, true, false)},
    {"Underline", "a <u>x</u>", Format(false, false, true)},
    {"Sup", "a<sup>x</sup>", Format(false, false, false, RichVerticalPosition::Superscript)},
    {"Sub", "a<sub>x</sub>", Format(false, false, false, RichVerticalPosition::Subscript)},
    {"StyleSpan", "a <span style=\"font-weight: bold; font-style:italic\">x</span>",
     Format(true, true, false)},
};

class BankRichTextFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BankRichTextFormatTest, KeepsTheFormat) {
    const RichDocument document = Convert(GetParam().Html);
    ASSERT_EQ(document.Blocks.size(), 1u);
    const RichParagraph& paragraph = ParagraphAt(document, 0);
    // There are exactly two runs: the plain "a", with its blank where one is written, and the
    // formatted "x".
    ASSERT_EQ(paragraph.Runs.size(), 2u);
    EXPECT_EQ(paragraph.Runs[1].Text, "x");
    RichCharFormat format = paragraph.Runs[1].Format;
    EXPECT_EQ(format, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Html, BankRichTextFormatTest, ::testing::ValuesIn(kFormatCases), CaseName);

TEST(BankRichText, PlainTextStaysPlainAndBlanksFoldAsInHtml) {
    BankRichText rich;
    const RichText text =
        rich.Convert(BankText{"<p>  Один   <i></i>два\n три </p><p>4</p>", true, {}});
    EXPECT_FALSE(text.IsRtf());
    EXPECT_EQ(text.Bytes, "\xCE\xe4\xe8\xed \xe4\xe2\xe0 \xf2\xf0\xe8\r\n4");
    // Without markup the same folding holds.
    EXPECT_EQ(rich.Convert(BankText{"  Один\n   два ", true, {}}).Bytes,
              "\xCE\xe4\xe8\xed \xe4\xe2\xe0");
}

TEST(BankRichText, ABlankKeepsTheFormatOfItsText) {
    const RichDocument document = Convert("a <u>b</u> c <u>d </u>e");
    const RichParagraph& paragraph = ParagraphAt(document, 0);
    // Runs split at each format change: "a ", "b", " c ", "d ", "e". The blank closed inside the
    // second underline stays in the underlined run instead of moving into the plain run that
    // follows.
    ASSERT_EQ(paragraph.Runs.size(), 5u);
    EXPECT_EQ(paragraph.Runs[0].Text, "a ");
    EXPECT_EQ(paragraph.Runs[1].Text, "b");
    EXPECT_EQ(paragraph.Runs[2].Text, " c ");
    EXPECT_EQ(paragraph.Runs[3].Text, "d ");
    EXPECT_TRUE(paragraph.Runs[3].Format.Underline);
    EXPECT_EQ(paragraph.Runs[4].Text, "e");
}

TEST(BankRichText, KeepsEveryScriptAsUnicodeNeverAQuestionMark) {
    BankRichText rich;
    const std::string html = "Ελλάδα, 中文, ქართ, 😀 и Ё";
    const RichText text = rich.Convert(BankText{html, true, {}});
    // This text cannot stay plain, so it must come out as RTF. The input holds no '?', so any '?'
    // in the bytes would be a replaced character.
    ASSERT_TRUE(text.IsRtf());
    EXPECT_EQ(text.Bytes.find('?'), std::string::npos) << text.Bytes;
    // Reading the RTF back to plain text must give the exact UTF-8 input, including the four-byte
    // emoji.
    EXPECT_EQ(RichToPlain(text), html);
}

TEST(BankRichText, LineBreaksListsAndTables) {
    const RichDocument document = Convert(
        "<p>a<br>b</p><ul><li>one</li><li>two</li></ul><ol><li>first</li></ol>"
        "<table border=\"1\"><tr><th>h</th><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>"
        "<p>after</p>");
    // Six blocks: the paragraph with the break, one paragraph per list item (two bullets and one
    // number), the table, and the closing paragraph.
    ASSERT_EQ(document.Blocks.size(), 6u);
    EXPECT_EQ(ParagraphAt(document, 0).Runs[0].Text, "a\nb");
    EXPECT_EQ(ParagraphAt(document, 1).Runs[0].Text, "\u2022\tone");
    // List items use a hanging indent: the first line starts 360 twips left of the rest, so the
    // marker and its tab stand before the item's text.
    EXPECT_EQ(ParagraphAt(document, 1).Format.FirstLineIndent, -360);
    EXPECT_EQ(ParagraphAt(document, 3).Runs[0].Text, "1.\tfirst");
    const RichTable& table = std::get<RichTable>(document.Blocks[4]);
    EXPECT_TRUE(table.Bordered);
    ASSERT_EQ(table.Rows.size(), 2u);
    ASSERT_EQ(table.Rows[0].Cells.size(), 2u);
    // A th cell's text comes out bold.
    EXPECT_TRUE(table.Rows[0].Cells[0].Paragraphs.at(0).Runs.at(0).Format.Bold);
    EXPECT_EQ(table.Rows[1].Cells[1].Paragraphs.at(0).Runs.at(0).Text, "e");
    EXPECT_EQ(ParagraphAt(document, 5).Runs[0].Text, "after");
}

TEST(BankRichText, PicturesFromTheBankAndFromData) {
    const RichDocument document =
        Convert("<p>a <img src=\"@@PLUGINFILE@@/p%201.png\" width=\"20\" height=\"10\"> "
                "<img src=\"data:image/png;base64,iVBORw0KGgpyZXN0\"></p>",
                {{"p 1.png", kPng, false}});
    const RichParagraph& paragraph = ParagraphAt(document, 0);
    std::vector<RichPicture> pictures;
    for (const RichRun& run : paragraph.Runs)
        if (run.Picture)
            pictures.push_back(*run.Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Format, RichPictureFormat::Png);
    EXPECT_EQ(pictures[0].Data, kPng);
    // Pixel sizes become twips at 15 per pixel: 20 wide gives 300, and 10 high gives 150.
    EXPECT_EQ(pictures[0].WidthTwips, 300);
    EXPECT_EQ(pictures[0].HeightTwips, 150);
    // The data URL's base64 payload decodes to the same bytes as kPng, so the inline picture
    // carries them unchanged.
    EXPECT_EQ(pictures[1].Data, kPng);
}

TEST(BankRichText, NamesThePicturesItCannotKeep) {
    BankRichText rich;
    // Four pictures, four outcomes. The GIF is set aside, none.png is absent from the files, and
    // bad.png is listed but its entry leads to "does not decode". The web address names no bank
    // file at all.
    Convert("<img src=\"@@PLUGINFILE@@/g.gif\"><img src=\"@@PLUGINFILE@@/none.png\">"
            "<img src=\"@@PLUGINFILE@@/bad.png\"><img src=\"http://example.org/x.png\">",
            {{"g.gif", kGif, false}, {"bad.png", "", true}}, &rich);
    ASSERT_EQ(rich.OtherPictures.size(), 1u);
    EXPECT_EQ(rich.OtherPictures[0].Name, "g.gif");
    // Losses follow document order. For the web picture, the message only has to contain the full
    // address somewhere.
    ASSERT_EQ(rich.Losses.size(), 3u);
    EXPECT_EQ(rich.Losses[0], "the picture \"none.png\" is not in the bank");
    EXPECT_EQ(rich.Losses[1], "the picture \"bad.png\" does not decode");
    EXPECT_NE(rich.Losses[2].find("http://example.org/x.png"), std::string::npos);
}

TEST(BankRichText, ScriptsAndStylesShowNothing) {
    // The content of style and script elements is dropped, not shown as text.
    EXPECT_EQ(RichToPlain(BankRichText().Convert(
                  BankText{"<style>p{}</style><script>alert(1)</script>Text", true, {}})),
              "Text");
}

} // namespace
} // namespace tevrix
