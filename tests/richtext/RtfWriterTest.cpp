// SPDX-License-Identifier: GPL-3.0-or-later
// Documents written as RTF and read back by the station's reader.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <gtest/gtest.h>
#include <variant>

namespace tevrix {
namespace {

RichRun TextRun(const std::string& text, RichCharFormat format = {}) {
    return RichRun{std::move(format), text, std::nullopt};
}

// The document packs into four blocks the characters RTF must escape ({, \, }), a tab, a newline,
// Cyrillic text and a character outside the 16-bit range, combined formats, a link whose URL holds
// '?', negative first-line indent, tab stops, a picture with a NUL and 0xFF byte, and a bordered
// two-cell table whose cells repeat `first`.
TEST(RtfWriter, WhatItWritesReadsBackTheSame) {
    RichCharFormat bold;
    bold.Bold = true;
    bold.Link = "https://example.org/?a=b";
    RichCharFormat sub;
    sub.VerticalPosition = RichVerticalPosition::Subscript;
    sub.StrikeOut = true;
    RichParagraph first;
    first.Format.Alignment = RichAlignment::Center;
    first.Runs = {TextRun("H"), TextRun("2", sub), TextRun("O {\\} \t line\nnext; Ω 😀 ё"),
                  TextRun("link", bold)};
    RichParagraph second;
    second.Format.LeftIndent = 360;
    second.Format.FirstLineIndent = -360;
    second.Format.TabStops = {{360, RichTabKind::Left}};
    // The length 6 is passed so that the string keeps the NUL byte and the 0xFF after it; built
    // from the literal alone it would end at the NUL.
    RichPicture picture{RichPictureFormat::Png, std::string("\x89PNG\0\xff", 6), 300, 150};
    second.Runs = {TextRun("\u2022\titem"), RichRun{{}, "", picture}};
    RichTable table;
    table.Bordered = true;
    RichTableCell cell{1995, {first}};
    table.Rows = {RichTableRow{{cell, cell}}};
    RichDocument document;
    document.Blocks = {first, second, table, second};

    const RichText rtf = WriteRtf(document);
    // Only the link may hold a '?': the first '?' in the output must be where "?a=" starts.
    EXPECT_EQ(rtf.Bytes.find('?'), rtf.Bytes.find("?a=")) << "no character became '?'";
    const RichDocument read = ReadRtf(rtf.Bytes);
    // Writing what was read must give the very same bytes, so a field the reader drops or alters
    // fails here even where the checks below do not look.
    EXPECT_EQ(WriteRtf(read), rtf);
    ASSERT_EQ(read.Blocks.size(), 4u);
    const auto& paragraph = std::get<RichParagraph>(read.Blocks[0]);
    EXPECT_EQ(paragraph.Format.Alignment, RichAlignment::Center);
    ASSERT_EQ(paragraph.Runs.size(), 4u);
    // The run with braces, backslash, tab, newline and the multi-byte characters comes back as one
    // run with its text unchanged.
    EXPECT_EQ(paragraph.Runs[2].Text, "O {\\} \t line\nnext; Ω 😀 ё");
    EXPECT_EQ(paragraph.Runs[1].Format, sub);
    EXPECT_EQ(paragraph.Runs[3].Format.Link, bold.Link);
    const auto& list = std::get<RichParagraph>(read.Blocks[1]);
    EXPECT_EQ(list.Format, second.Format);
    ASSERT_EQ(list.Runs.size(), 2u);
    ASSERT_TRUE(list.Runs[1].Picture);
    EXPECT_EQ(*list.Runs[1].Picture, picture);
    const auto& readTable = std::get<RichTable>(read.Blocks[2]);
    EXPECT_TRUE(readTable.Bordered);
    ASSERT_EQ(readTable.Rows.at(0).Cells.size(), 2u);
    EXPECT_EQ(readTable.Rows[0].Cells[1].Width, 1995);
}

} // namespace
} // namespace tevrix
