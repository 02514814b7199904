// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/BankQuestion.h"
#include "richtext/RichDocument.h"

#include <string>
#include <vector>

namespace tevrix {

// A rich text's document as HTML for a question bank: paragraphs with their
// alignment, character formatting, links, line breaks, bullet and numbered
// lists (as the import writes them), tables and pictures. Pictures are
// added to `files` as image1.png, image2.jpg, ... (counting on from what
// `files` holds) and referred to as @@PLUGINFILE@@/name. What HTML of a
// bank does not carry (fonts, colours, indents, tab stops) is left out.
std::string RichDocumentToHtml(const RichDocument& document, std::vector<BankFile>& files);

} // namespace tevrix
