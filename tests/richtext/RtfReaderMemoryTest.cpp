// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a document read from RTF keeps is proportional to the RTF, also
// for the shapes that make the most of few bytes.
#include "richtext/RichDocument.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>
#include <malloc.h>

namespace tevrix {
namespace {

// Bytes of memory per byte of RTF a document may keep: runs of alternating
// formats take the most (about 44), empty paragraphs about 20.
constexpr double kBytesPerByte = 48;

std::string Repeat(const std::string& part, size_t bytes) {
    std::string all = "{\\rtf1\\ansi ";
    while (all.size() < bytes)
        all += part;
    return all + "}";
}

struct ShapeCase {
    const char* Name;
    std::string Part;
};

// Heap in use, the blocks malloc maps on their own included.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class RtfReaderMemoryTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RtfReaderMemoryTest, KeepsAFewBytesPerByte) {
    const RichText rtf{Repeat(GetParam().Part, 2u << 20)};
    const size_t before = HeapInUse();
    const RichDocument document = ReadRichDocument(rtf);
    const size_t kept = HeapInUse() - before;
    EXPECT_FALSE(document.Blocks.empty());
    EXPECT_LT(double(kept) / rtf.Bytes.size(), kBytesPerByte) << kept << " bytes kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderMemoryTest,
                         ::testing::Values(ShapeCase{"EmptyParagraphs", "\\par"},
                                           ShapeCase{"LineBreaks", "\\line"},
                                           ShapeCase{"BoldToggles", "\\b a\\b0 b"},
                                           ShapeCase{"ColourToggles", "\\cf1 a\\cf2 b"},
                                           ShapeCase{"TableCells", "\\trowd\\cellx10 a\\cell\\row"},
                                           ShapeCase{"Groups", "{\\i x}"}),
                         testing::CaseName);

} // namespace
} // namespace tevrix
