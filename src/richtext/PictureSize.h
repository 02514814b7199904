// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "richtext/RichDocument.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tevrix {

// The formats of the pictures a test shows: those inside rich texts and
// those of task picture files.
enum class PictureFormat { Png, Jpeg, Bmp, Gif, Ico, Wmf, Emf };

PictureFormat PictureFormatOf(RichPictureFormat format);
// WMF and EMF: drawn at a size of choice rather than decoded.
bool IsMetafile(PictureFormat format);
// By the extension, in any case: bmp (also rle and dib), ico, jpg and jpeg,
// gif, png, wmf, emf; nothing for any other.
std::optional<PictureFormat> PictureFormatOfFileName(std::string_view fileName);

struct PixelSize {
    int64_t Width = 0;
    int64_t Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A picture's size is looked for in this many bytes at its start; a header
// further in counts as none, wherever the picture comes from.
inline constexpr size_t kPictureHeadBytes = 1024 * 1024;
// Metafiles are never drawn larger than this many pixels a side.
inline constexpr int64_t kMaxMetafileSide = 4096;

// The size a picture's header gives without decoding it: pixels for bitmaps
// (for an icon, its first image, which is the one shown); for metafiles the
// frame of an EMF or the placeable header of a WMF at 96 pixels an inch.
// Nothing when the header is missing, cut off or malformed.
std::optional<PixelSize> ReadPictureSize(std::string_view bytes, PictureFormat format);

// The pixels a rich text's picture asks to be drawn at: its size in the
// document at 96 pixels an inch, or nothing when it gives no whole size.
PixelSize WantedPixels(const RichPicture& picture);

// The most memory the decoded picture may take. Bitmaps take 4 bytes a pixel
// (8 for 16-bit PNG) at the size their header gives, and 0 when it gives
// none: the window shows no bitmap whose size it cannot read. Metafiles are
// drawn at `wanted`, else their own size, at most kMaxMetafileSide a side;
// one of neither size counts as the largest.
uint64_t DecodedPictureBytes(std::string_view bytes, PictureFormat format, PixelSize wanted = {});
uint64_t DecodedPictureBytes(const RichPicture& picture);

} // namespace tevrix
