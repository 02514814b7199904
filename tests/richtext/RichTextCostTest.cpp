// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtext/RichTextCost.h"
#include "support/CaseNames.h"
#include "support/PictureHeads.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

// Expected counts for one rich text: characters shown, line or row breaks, and control words
// counted.
struct CostCase {
    const char* Name;
    std::string Bytes;
    uint64_t Characters;
    uint64_t Breaks;
    uint64_t Controls;
};

// Gives an empty string when `times` is zero or less.
std::string Repeat(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += part;
    return all;
}

class RichTextCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(RichTextCostTest, CountsWhatTheWindowWouldShow) {
    const RichTextCost cost = MeasureRichText(RichText{GetParam().Bytes});
    EXPECT_EQ(cost.Characters, GetParam().Characters);
    EXPECT_EQ(cost.Breaks, GetParam().Breaks);
    EXPECT_EQ(cost.Controls, GetParam().Controls);
}

// Plain text counts every byte, line ends too: "one\r\ntwo\n" is 9 characters and 2 breaks. In
// RTF, \par and \line are breaks and each control word counts, \rtf1 included: 1000 \par give 1000
// breaks and 1001 controls. Picture data, hex or \bin, counts as no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextCostTest,
    ::testing::Values(
        CostCase{"PlainLines", "one\r\ntwo\n", 9, 2, 0}, CostCase{"Empty", "", 0, 0, 0},
        CostCase{"Paragraphs", "{\\rtf1 ab\\par cd\\line e}", 5, 2, 3},
        CostCase{"TableCellsAndRows", "{\\rtf1\\trowd\\cellx100 a\\cell\\row}", 1, 2, 5},
        CostCase{"EscapesAreOneCharacterEach", "{\\rtf1 \\'e0\\{\\u1071?}", 4, 0, 2},
        CostCase{"PictureDataIsNoText", "{\\rtf1 x{\\pict\\pngblip 89504e470d0a}y\\par}", 2, 1, 2},
        CostCase{"NestedGroupInAPicture", "{\\rtf1 {\\pict{\\*\\blipuid 00ff}ffee}z}", 1, 0, 1},
        CostCase{"BinaryDataIsPassedOver", "{\\rtf1 {\\pict\\bin4 \\par}z}", 1, 0, 1},
        CostCase{"EmptyParagraphs", "{\\rtf1 " + Repeat("\\par", 1000) + "}", 0, 1000, 1001}),
    testing::CaseName);

// The pictures a window would decode, counted by their headers.
struct PictureCase {
    const char* Name;
    std::string Bytes;
    uint64_t Decoded;
};

// A \pict group holding the hex of a 100 × 50 PNG head, 20000 bytes decoded.
const std::string kPng = "{\\pict\\pngblip " + ToHex(testing::PngHead(100, 50)) + "}";

class MeasurePicturesTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MeasurePicturesTest, CountsEveryPictureShown) {
    EXPECT_EQ(MeasurePictures(RichText{GetParam().Bytes}), GetParam().Decoded);
}

// The \nonshppict copy is not counted, and a WMF goal of 1500 × 750 twips counts as 100 × 50. A
// picture with no readable header counts 0, and so does text without an RTF start.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasurePicturesTest,
    ::testing::Values(
        PictureCase{"OnePicture", "{\\rtf1 a" + kPng + "b}", 100 * 50 * 4},
        PictureCase{"InATableCellAndAParagraph",
                    "{\\rtf1\\trowd\\cellx1000 " + kPng + "\\cell\\row " + kPng + "}",
                    2 * 100 * 50 * 4},
        PictureCase{"SecondCopyForOldReadersIsNotShown",
                    "{\\rtf1 {\\*\\shppict" + kPng + "}{\\nonshppict" + kPng + "}}", 100 * 50 * 4},
        PictureCase{"MetafileAtItsGoalSize",
                    "{\\rtf1 {\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100090000}}",
                    100 * 50 * 4},
        PictureCase{"PictureWithoutAReadableHeader", "{\\rtf1 {\\pict\\jpegblip ffd8ffd9}}", 0},
        PictureCase{"PlainTextIsNotRead", "\\pict " + kPng, 0}),
    testing::CaseName);

} // namespace
} // namespace tevrix
