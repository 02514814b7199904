// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"
#include "richtext/RichDocument.h"
#include "richtext/RichText.h"

#include <string>
#include <vector>

namespace tevrix {

// A question bank's text as the station's rich text. HTML is read with
// libxml2's HTML parser; bold, italic, underline, strike-out, super- and
// subscript, links, line breaks, paragraphs and their alignment, headings,
// lists, simple tables and pictures are kept. Pictures come from the text's
// embedded files (@@PLUGINFILE@@/name) or from data: addresses. A text with
// no formatting whose characters Windows-1251 holds stays plain text; any
// other becomes RTF, with characters beyond Windows-1251 as Unicode.
class BankRichText {
public:
    // What the conversion could not keep, one sentence each.
    std::vector<std::string> Losses;
    // Pictures the rich text cannot carry (GIF and the like), in the order
    // met; the import may show the first one as the task's picture.
    std::vector<BankFile> OtherPictures;

    RichText Convert(const BankText& text);
    RichDocument Read(const BankText& text);
    // The document of an HTML text, pictures resolved against `files`.
    RichDocument ReadHtml(const std::string& html, const std::vector<BankFile>& files);
};

// The neutral document as rich text: plain Windows-1251 text when it has no
// formatting and its characters fit, RTF otherwise.
RichText DocumentToRichText(const RichDocument& document);

// The picture format of a file's bytes, when the rich text can carry it.
std::optional<RichPictureFormat> PictureFormatOf(std::string_view bytes);

} // namespace tevrix
