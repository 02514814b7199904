// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "richtext/RichDocument.h"
#include "richtext/RichText.h"

namespace tevrix {

// Writes a neutral document as an RTF document the station's reader reads
// back into the same document: character formatting (bold, italic,
// underline, strike-out, super- and subscript, links), paragraph alignment
// and indents, line breaks, tabs, pictures (PNG, JPEG, BMP, WMF, EMF) and
// simple tables. Text the Windows-1251 code page holds is written as its
// bytes, any other character as \uN with no fallback, so no script is lost.
// Fonts, sizes and colours are left to the area that shows the text.
RichText WriteRtf(const RichDocument& document);

} // namespace tevrix
