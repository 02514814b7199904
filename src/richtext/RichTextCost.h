// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "richtext/RichText.h"

#include <cstdint>

namespace tevrix {

// What showing a rich text costs, counted from its bytes without reading it
// into a document: the characters it shows, the breaks it makes (paragraphs,
// line breaks, table cells and rows, pages) and its control words, each of
// which may start a run of its own format. Picture data and binary data count
// as none of them; the rest of an RTF document counts, its tables of fonts and
// colours included, so the figures err on the high side.
struct RichTextCost {
    uint64_t Characters = 0;
    uint64_t Breaks = 0;
    uint64_t Controls = 0;

    RichTextCost& operator+=(const RichTextCost& other) {
        Characters += other.Characters;
        Breaks += other.Breaks;
        Controls += other.Controls;
        return *this;
    }
};

RichTextCost MeasureRichText(const RichText& text);

// The memory the pictures of a rich text take decoded (DecodedPictureBytes),
// found by reading the text as the window does; a text without \pict is not
// read. Measure the text first: reading it costs memory in proportion to it.
uint64_t MeasurePictures(const RichText& text);

} // namespace tevrix
