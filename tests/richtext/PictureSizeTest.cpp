// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtext/PictureSize.h"
#include "support/ByteBuilder.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/PictureHeads.h"

#include <gtest/gtest.h>

namespace tevrix {
namespace {

using testing::ByteBuilder;
using testing::PngHead;

// Every fixture is the same 16 × 8 picture in another format.
class PictureFixtureSizeTest : public ::testing::TestWithParam<const char*> {};

// The format comes from the fixture's extension. A 16 × 8 picture at four bytes a pixel decodes to
// 512 bytes.
TEST_P(PictureFixtureSizeTest, HeaderGivesSixteenByEight) {
    const std::string name = GetParam();
    const std::optional<PictureFormat> format = PictureFormatOfFileName(name);
    ASSERT_TRUE(format);
    const std::string bytes = testing::ReadWholeFile(TEVRIX_FIXTURES "/pictures/" + name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ReadPictureSize(bytes, *format), (PixelSize{16, 8}));
    EXPECT_EQ(DecodedPictureBytes(bytes, *format), 16u * 8 * 4);
}

// The .jpeg, .dib and .rle names must reach the same sizes as .jpg and .bmp through the extension
// mapping.
INSTANTIATE_TEST_SUITE_P(Formats, PictureFixtureSizeTest,
                         ::testing::Values("picture.png", "picture.jpg", "picture.jpeg",
                                           "picture.bmp", "picture.dib", "picture.rle",
                                           "picture.gif", "picture.ico", "picture.wmf",
                                           "picture.emf"));

// High byte first: 0x0102 gives "\x01\x02".
std::string Be16(uint16_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length field counts its own two bytes and the body but not the marker, so a 14-byte body
// gets length 16.
std::string JpegSegment(uint8_t marker, const std::string& body) {
    return std::string{'\xFF', static_cast<char>(marker)} +
           Be16(static_cast<uint16_t>(body.size() + 2)) + body;
}

// A start of frame: precision, height, width, one component.
std::string JpegFrame(uint8_t marker, uint16_t width, uint16_t height) {
    // The frame body is 10 bytes (precision 8, height before width, a component count of 1, one
    // component spec), so its length field is 12.
    return JpegSegment(marker,
                       "\x08" + Be16(height) + Be16(width) + std::string("\x01\x01\x11\x00", 4));
}

// The start-of-image marker that every JPEG case begins with.
const std::string kSoi = "\xFF\xD8";

// A 14-byte file header ("BM", size 0, reserved 0, pixels at 54), then a 40-byte info header: its
// size, width, height, and 28 zero bytes. That totals 54 bytes, with no pixel data.
std::string BmpFile(int32_t width, int32_t height) {
    return "BM" + ByteBuilder().UInt32(0).UInt32(0).UInt32(54).Bytes() +
           ByteBuilder().UInt32(40).Int32(width).Int32(height).Bytes() + std::string(28, '\0');
}

// ICONDIR and one entry whose data starts right after it, at byte 22.
std::string IcoFile(uint8_t width, uint8_t height, const std::string& data) {
    // Six bytes of ICONDIR (reserved 0, type 1, one entry), then a 16-byte entry: width, height,
    // colours, reserved, planes 1 and 32 bits (0x200001 little-endian), data size and offset 22. 6
    // + 16 = 22, so `data` follows directly.
    return ByteBuilder().Byte(0).Byte(0).Byte(1).Byte(0).Byte(1).Byte(0).Bytes() +
           ByteBuilder().Byte(width).Byte(height).Byte(0).Byte(0).UInt32(0x200001).Bytes() +
           ByteBuilder().UInt32(static_cast<uint32_t>(data.size())).UInt32(22).Bytes() + data;
}

std::string WmfPlaceable(int16_t right, int16_t bottom, uint16_t inch) {
    // The placeable key, a zero handle, left and top 0, then right and bottom as little-endian
    // 16-bit values, units per inch, and six zero bytes.
    return ByteBuilder().UInt32(0x9AC6CDD7).Byte(0).Byte(0).UInt32(0).Bytes() +
           std::string{static_cast<char>(right),  static_cast<char>(right >> 8),
                       static_cast<char>(bottom), static_cast<char>(bottom >> 8),
                       static_cast<char>(inch),   static_cast<char>(inch >> 8)} +
           std::string(6, '\0');
}

// Record type 1, size 88, four bounds values, then the frame (left, top, right, bottom in
// hundredths of a millimetre) and the signature. 254000 is 100 inches and 2540 one inch, which the
// EMF case expects as 9600 × 96.
std::string EmfHeader(int32_t frameRight, int32_t frameBottom) {
    ByteBuilder b;
    b.UInt32(1).UInt32(88).Int32(0).Int32(0).Int32(0).Int32(0);
    b.Int32(0).Int32(0).Int32(frameRight).Int32(frameBottom).UInt32(0x464D4520);
    return b.Bytes();
}

// Size is nullopt when the header gives no usable size. Decoded is then 0, except for a metafile
// without a placeable header, which counts as kLargestMetafile.
struct SizeCase {
    const char* Name;
    std::string Bytes;
    PictureFormat Format;
    std::optional<PixelSize> Size;
    uint64_t Decoded;
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, ReadsTheHeaderAndCountsTheDecodedPicture) {
    EXPECT_EQ(ReadPictureSize(GetParam().Bytes, GetParam().Format), GetParam().Size);
    EXPECT_EQ(DecodedPictureBytes(GetParam().Bytes, GetParam().Format), GetParam().Decoded);
}

// A metafile is counted as drawn at most 4096 pixels a side, four bytes a pixel.
constexpr uint64_t kLargestMetafile = 4096u * 4096 * 4;

// Notes on the cases. PNG at 16 bits counts eight bytes a pixel. At the largest sides, the
// expected count is (1 << 56) × 4, not sides × sides × 4, which would not fit in 64 bits. A BMP
// with a negative height is top-down and reads as 200. An icon entry of 0 means 256. An icon
// bitmap's height of 1024 holds picture and mask, so it reads 512. WMF 2880 × 1440 units at 1440
// an inch is 2 × 1 inches, or 192 × 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSizeTest,
    ::
        testing::
            Values(SizeCase{"Png", PngHead(4000, 3000), PictureFormat::Png, PixelSize{4000, 3000},
                            4000u * 3000 * 4},
                   SizeCase{"Png16BitTakesEightBytesAPixel", PngHead(100, 50, 16),
                            PictureFormat::Png, PixelSize{100, 50}, 100u * 50 * 8},
                   SizeCase{"PngCutInItsHeader", PngHead(100, 50).substr(0, 20), PictureFormat::Png,
                            std::nullopt, 0},
                   SizeCase{"PngOfZeroWidth", PngHead(0, 50), PictureFormat::Png, std::nullopt, 0},
                   SizeCase{"PngSidesAsLargeAsTheFormatAllows", PngHead(0xFFFFFFFF, 0xFFFFFFFF),
                            PictureFormat::Png, PixelSize{0xFFFFFFFF, 0xFFFFFFFF},
                            (uint64_t{1} << 56) * 4},
                   SizeCase{"JpegAfterApplicationSegmentsAndFillBytes",
                            kSoi + JpegSegment(0xE0, std::string(14, 'j')) + "\xFF\xFF" +
                                JpegSegment(0xE1, std::string(300, 'x')) + JpegSegment(0xDB, "q") +
                                JpegFrame(0xC2, 512, 256),
                            PictureFormat::Jpeg, PixelSize{512, 256}, 512u * 256 * 4},
                   SizeCase{"JpegHuffmanTableIsNoFrame",
                            kSoi + JpegSegment(0xC4, std::string(7, '\x01')) +
                                JpegFrame(0xC0, 30, 20),
                            PictureFormat::Jpeg, PixelSize{30, 20}, 30u * 20 * 4},
                   SizeCase{"JpegScanBeforeAnyFrame",
                            kSoi + JpegSegment(0xDA, "s") + JpegFrame(0xC0, 8, 8),
                            PictureFormat::Jpeg, std::nullopt, 0},
                   SizeCase{"JpegHeightGivenLater", kSoi + JpegFrame(0xC0, 8, 0),
                            PictureFormat::Jpeg, std::nullopt, 0},
                   SizeCase{
                       "JpegSegmentOfLengthOne", kSoi + "\xFF\xE0" + Be16(1) + JpegFrame(0xC0, 8, 8),
                       PictureFormat::Jpeg,
                       std::
                           nullopt,
                       0},
                   SizeCase{
                       "JpegFrameBeyondTheHead",
                       [] {
                           // Segments of 65000 bytes (length 65002, within 16 bits) are added
                           // until the bytes reach kPictureHeadBytes. The frame therefore lies
                           // past the head, and nullopt shows that no reading goes beyond it.
                           std::string bytes = kSoi;
                           while (bytes.size() < kPictureHeadBytes)
                               bytes += JpegSegment(0xE2, std::string(65000, 'i'));
                           return bytes + JpegFrame(0xC0, 8, 8);
                       }(),
                       PictureFormat::Jpeg, std::nullopt, 0},
                   SizeCase{"BmpTopDown", BmpFile(300, -200), PictureFormat::Bmp,
                            PixelSize{300, 200}, 300u * 200 * 4},
                   SizeCase{"BmpCoreHeader",
                            "BM" + ByteBuilder().UInt32(0).UInt32(0).UInt32(26).UInt32(12).Bytes() +
                                std::string("\x40\x01\xC8\x00\x01\x00\x18\x00", 8),
                            PictureFormat::Bmp, PixelSize{320, 200}, 320u * 200 * 4},
                   SizeCase{"BmpWithoutItsMark", BmpFile(300, 200).substr(2), PictureFormat::Bmp,
                            std::nullopt, 0},
                   SizeCase{"GifScreen",
                            "GIF87a" + ByteBuilder().Byte(0x20).Byte(3).Byte(0x58).Byte(2).Bytes(),
                            PictureFormat::Gif, PixelSize{800, 600}, 800u * 600 * 4},
                   SizeCase{"GifOfAnotherVersion", "GIF88a" + std::string(4, '\x10'),
                            PictureFormat::Gif, std::nullopt, 0},
                   SizeCase{"IconWhosePngIsLargerThanItsEntry", IcoFile(16, 16, PngHead(300, 200)),
                            PictureFormat::Ico, PixelSize{300, 200}, 300u * 200 * 4},
                   SizeCase{"IconBitmapHoldsPictureAndMask",
                            IcoFile(0, 0, ByteBuilder().UInt32(40).Int32(512).Int32(1024).Bytes()),
                            PictureFormat::Ico, PixelSize{512, 512}, 512u * 512 * 4},
                   SizeCase{"IconEntryOf256",
                            IcoFile(0, 0, ByteBuilder().UInt32(40).Int32(32).Int32(64).Bytes()),
                            PictureFormat::Ico, PixelSize{256, 256}, 256u * 256 * 4},
                   SizeCase{"IconDataOutsideTheFile",
                            IcoFile(16, 16, "").substr(0, 18) + ByteBuilder().UInt32(4000).Bytes(),
                            PictureFormat::Ico, std::nullopt, 0},
                   SizeCase{"WmfPlaceableAt1440AnInch", WmfPlaceable(2880, 1440, 1440),
                            PictureFormat::Wmf, PixelSize{192, 96}, 192u * 96 * 4},
                   SizeCase{"WmfWithoutPlaceableHeaderCountsAsTheLargest", std::string(40, '\x01'),
                            PictureFormat::Wmf, std::nullopt, kLargestMetafile},
                   SizeCase{"EmfFrameIsDrawnAtMost4096ASide", EmfHeader(2540 * 100, 2540),
                            PictureFormat::Emf, PixelSize{9600, 96}, 4096u * 96 * 4},
                   SizeCase{"NoBytes", "", PictureFormat::Png, std::nullopt, 0}),
    testing::CaseName);

// Without a wanted size, the placeable metafile is 96 units at 96 an inch, one inch, 96 × 96
// pixels. A wanted 300 × 20 is used as given; 9000 is cut to 4096.
TEST(PictureSizeTest, MetafilesAreCountedAtTheSizeTheyAreDrawn) {
    const std::string wmf = WmfPlaceable(96, 96, 96);
    EXPECT_EQ(DecodedPictureBytes(wmf, PictureFormat::Wmf), 96u * 96 * 4);
    EXPECT_EQ(DecodedPictureBytes(wmf, PictureFormat::Wmf, {300, 20}), 300u * 20 * 4);
    EXPECT_EQ(DecodedPictureBytes(wmf, PictureFormat::Wmf, {9000, 20}), 4096u * 20 * 4);
    // A bitmap is decoded at its own size whatever the document asks.
    EXPECT_EQ(DecodedPictureBytes(PngHead(10, 10), PictureFormat::Png, {300, 300}), 400u);
}

// 1500 twips give 100 pixels and 757 give 50, consistent with 15 twips a pixel. A zero height
// makes the result Empty, whatever the width.
TEST(PictureSizeTest, WantedPixelsNeedBothSides) {
    RichPicture picture;
    picture.WidthTwips = 1500;
    picture.HeightTwips = 757;
    EXPECT_EQ(WantedPixels(picture), (PixelSize{100, 50}));
    picture.HeightTwips = 0;
    EXPECT_TRUE(WantedPixels(picture).Empty());
}

struct NameCase {
    const char* Name;
    const char* FileName;
    std::optional<PictureFormat> Format;
};

class PictureFormatOfFileNameTest : public ::testing::TestWithParam<NameCase> {};

// The extension is matched without regard to case, only after the last dot of the last path part.
// "f.png/g" and a bare "png" give nothing.
TEST_P(PictureFormatOfFileNameTest, GoesByTheExtension) {
    EXPECT_EQ(PictureFormatOfFileName(GetParam().FileName), GetParam().Format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFormatOfFileNameTest,
    ::testing::Values(NameCase{"UpperCaseJpg", "Фото.JPG", PictureFormat::Jpeg},
                      NameCase{"Jpeg", "a.jpeg", PictureFormat::Jpeg},
                      NameCase{"RunLengthBitmap", "b.rle", PictureFormat::Bmp},
                      NameCase{"DeviceIndependentBitmap", "b.Dib", PictureFormat::Bmp},
                      NameCase{"Icon", "c.ico", PictureFormat::Ico},
                      NameCase{"Metafile", "d.emf", PictureFormat::Emf},
                      NameCase{"Text", "e.txt", std::nullopt},
                      NameCase{"DotInAFolderName", "f.png/g", std::nullopt},
                      NameCase{"NoExtension", "png", std::nullopt}),
    testing::CaseName);

} // namespace
} // namespace tevrix
