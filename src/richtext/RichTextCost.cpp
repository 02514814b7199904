// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtext/RichTextCost.h"

#include "richtext/PictureSize.h"
#include "richtext/RichDocument.h"
#include "richtext/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tevrix {
namespace {

// Matched against the whole word, so a control word such as "pard" or "rowd", which only starts
// with a break's name, is not counted as a break.
bool IsBreak(std::string_view word) {
    static constexpr std::array<std::string_view, 6> kBreaks = {"par", "line", "cell",
                                                                "row", "page", "sect"};
    return std::find(kBreaks.begin(), kBreaks.end(), word) != kBreaks.end();
}

// Walks the tokens once and tracks the group depth. From a \pict until the group that holds it
// closes, nothing is counted. For example, in "{\pict{\*\x}ab}" the \pict is read at depth 1. The
// inner group goes to depth 2 and back without ending the skip, and the last brace at depth 1 ends
// it.
RichTextCost MeasureRtf(std::string_view rtf) {
    RichTextCost cost;
    RtfTokenizer tokens(rtf);
    int depth = 0;
    int pictureDepth = -1; // the depth of the picture group being passed over
    for (RtfToken token = tokens.Next(); token.Type != RtfTokenType::End; token = tokens.Next()) {
        switch (token.Type) {
        case RtfTokenType::GroupStart: ++depth; break;
        case RtfTokenType::GroupEnd:
            if (depth == pictureDepth)
                pictureDepth = -1;
            --depth;
            break;
        case RtfTokenType::ControlWord:
            // \binN is followed by N raw bytes. They are taken off the tokenizer here so that they
            // are never read as text or control words.
            if (token.Text == "bin" && token.HasParameter)
                tokens.TakeBinary(token.Parameter);
            else if (token.Text == "pict" && pictureDepth < 0)
                pictureDepth = depth;
            // The \pict word itself is not counted, because pictureDepth was set just before this
            // test.
            if (pictureDepth >= 0)
                break;
            ++cost.Controls;
            if (token.Text == "u")
                ++cost.Characters;
            else if (IsBreak(token.Text))
                ++cost.Breaks;
            break;
        case RtfTokenType::ControlSymbol:
            if (pictureDepth < 0)
                ++cost.Characters;
            break;
        case RtfTokenType::Text:
            if (pictureDepth < 0)
                cost.Characters += token.Text.size();
            break;
        case RtfTokenType::End: break;
        }
    }
    return cost;
}

// Adds up DecodedPictureBytes for each run that holds a picture; text runs add nothing.
uint64_t PictureBytes(const RichParagraph& paragraph) {
    uint64_t bytes = 0;
    for (const RichRun& run : paragraph.Runs)
        if (run.Picture)
            bytes += DecodedPictureBytes(*run.Picture);
    return bytes;
}

} // namespace

// Plain text has no control words: every byte counts as a character and each '\n' counts as a
// break.
RichTextCost MeasureRichText(const RichText& text) {
    if (text.IsRtf())
        return MeasureRtf(text.Bytes);
    RichTextCost cost;
    cost.Characters = text.Bytes.size();
    cost.Breaks = static_cast<uint64_t>(std::count(text.Bytes.begin(), text.Bytes.end(), '\n'));
    return cost;
}

uint64_t MeasurePictures(const RichText& text) {
    // A text with no "\pict" in it can hold no picture, so the costlier ReadRichDocument is
    // skipped; text that is not RTF costs 0.
    if (!text.IsRtf() || text.Bytes.find("\\pict") == std::string::npos)
        return 0;
    uint64_t bytes = 0;
    for (const RichBlock& block : ReadRichDocument(text).Blocks) {
        if (const auto* paragraph = std::get_if<RichParagraph>(&block)) {
            bytes += PictureBytes(*paragraph);
            continue;
        }
        // A block that is not a paragraph is a table; its pictures are found in the paragraphs of
        // each cell of each row.
        for (const RichTableRow& row : std::get<RichTable>(block).Rows)
            for (const RichTableCell& cell : row.Cells)
                for (const RichParagraph& paragraph : cell.Paragraphs)
                    bytes += PictureBytes(paragraph);
    }
    return bytes;
}

} // namespace tevrix
