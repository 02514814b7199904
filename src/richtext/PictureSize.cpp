// SPDX-License-Identifier: GPL-3.0-or-later
// The headers are read by hand: only a few fixed fields of each format are
// needed, and the core links no image library.
#include "richtext/PictureSize.h"

#include <algorithm>
#include <cstdlib>

namespace tevrix {
namespace {

// Fixed-width numbers at an offset of a picture's head; nothing past its end.
class Head {
public:
    explicit Head(std::string_view bytes) : m_bytes(bytes.substr(0, kPictureHeadBytes)) {}

    bool Has(size_t offset, size_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    uint32_t Byte(size_t offset) const { return static_cast<uint8_t>(m_bytes[offset]); }
    uint32_t Le16(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    uint32_t Le32(size_t at) const { return Le16(at) | Le16(at + 2) << 16; }
    uint32_t Be16(size_t at) const { return Byte(at) << 8 | Byte(at + 1); }
    uint32_t Be32(size_t at) const { return Be16(at) << 16 | Be16(at + 2); }
    bool StartsWith(size_t offset, std::string_view magic) const {
        return Has(offset, magic.size()) && m_bytes.substr(offset, magic.size()) == magic;
    }

private:
    std::string_view m_bytes;
};

std::optional<PixelSize> Sized(int64_t width, int64_t height) {
    const PixelSize size{width, height};
    if (size.Empty())
        return std::nullopt;
    return size;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::optional<PixelSize> PngSize(const Head& head, size_t at = 0) {
    // The signature, then IHDR: length, type, width and height (big-endian).
    if (!head.StartsWith(at, kPngSignature) || !head.StartsWith(at + 12, "IHDR") ||
        !head.Has(at + 16, 9))
        return std::nullopt;
    return Sized(head.Be32(at + 16), head.Be32(at + 20));
}

bool IsPng16(const Head& head) {
    return PngSize(head) && head.Byte(24) == 16;
}

bool IsStartOfFrame(uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PixelSize> JpegSize(const Head& head) {
    // Markers after SOI until the first start of frame: each with a length,
    // but for the stand-alone ones; 0xFF may be repeated as fill.
    if (!head.Has(0, 2) || head.Be16(0) != 0xFFD8)
        return std::nullopt;
    for (size_t at = 2; head.Has(at, 2);) {
        if (head.Byte(at) != 0xFF)
            return std::nullopt;
        const uint32_t marker = head.Byte(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9 || marker == 0xDA || !head.Has(at, 2) || head.Be16(at) < 2)
            return std::nullopt;
        if (IsStartOfFrame(marker))
            return head.Has(at, 7) ? Sized(head.Be16(at + 5), head.Be16(at + 3)) : std::nullopt;
        at += head.Be16(at);
    }
    return std::nullopt;
}

// A BITMAPCOREHEADER (12 bytes) or a BITMAPINFOHEADER or later at `at`.
std::optional<PixelSize> DibSize(const Head& head, size_t at, bool icon) {
    if (!head.Has(at, 12))
        return std::nullopt;
    const uint32_t headerSize = head.Le32(at);
    int64_t width = 0;
    int64_t height = 0;
    if (headerSize == 12) {
        width = head.Le16(at + 4);
        height = head.Le16(at + 6);
    } else if (headerSize >= 40) {
        width = static_cast<int32_t>(head.Le32(at + 4));
        height = std::abs(int64_t{static_cast<int32_t>(head.Le32(at + 8))});
    }
    // An icon's bitmap holds the picture and its mask, one above the other.
    return Sized(width, icon ? (height + 1) / 2 : height);
}

std::optional<PixelSize> BmpSize(const Head& head) {
    return head.StartsWith(0, "BM") ? DibSize(head, 14, false) : std::nullopt;
}

std::optional<PixelSize> GifSize(const Head& head) {
    if (!(head.StartsWith(0, "GIF87a") || head.StartsWith(0, "GIF89a")) || !head.Has(6, 4))
        return std::nullopt;
    return Sized(head.Le16(6), head.Le16(8));
}

std::optional<PixelSize> IcoSize(const Head& head) {
    // ICONDIR, then the first entry: width and height (0 for 256), the size
    // and the offset of its data, a PNG file or a bitmap without file header.
    if (!head.Has(0, 22) || head.Le16(0) != 0 || (head.Le16(2) != 1 && head.Le16(2) != 2) ||
        head.Le16(4) == 0)
        return std::nullopt;
    const auto side = [&](size_t at) { return head.Byte(at) == 0 ? 256 : int64_t{head.Byte(at)}; };
    const size_t offset = head.Le32(18);
    const std::optional<PixelSize> data = head.StartsWith(offset, kPngSignature)
                                              ? PngSize(head, offset)
                                              : DibSize(head, offset, true);
    if (!data)
        return std::nullopt;
    return Sized(std::max(side(6), data->Width), std::max(side(7), data->Height));
}

int64_t HundredthsOfMillimetreToPixels(int64_t length) {
    return std::min((length * 96 + 1270) / 2540, kMaxMetafileSide * 4);
}

std::optional<PixelSize> EmfSize(const Head& head) {
    // EMR_HEADER: type and size (4 bytes each), the bounds in device pixels
    // (16), then the frame: left, top, right, bottom as int32 in 0.01 mm.
    if (!head.Has(0, 40))
        return std::nullopt;
    const auto frame = [&](size_t at) { return int64_t{static_cast<int32_t>(head.Le32(at))}; };
    return Sized(HundredthsOfMillimetreToPixels(frame(32) - frame(24)),
                 HundredthsOfMillimetreToPixels(frame(36) - frame(28)));
}

std::optional<PixelSize> WmfSize(const Head& head) {
    // The placeable header: key, handle, left, top, right, bottom (int16) and
    // the units an inch.
    if (!head.Has(0, 22) || head.Le32(0) != 0x9AC6CDD7u || head.Le16(14) == 0)
        return std::nullopt;
    const auto coordinate = [&](size_t at) { return int64_t{static_cast<int16_t>(head.Le16(at))}; };
    const int64_t inch = head.Le16(14);
    const auto pixels = [&](int64_t units) {
        return std::min((units * 96 + inch / 2) / inch, kMaxMetafileSide * 4);
    };
    return Sized(pixels(coordinate(10) - coordinate(6)), pixels(coordinate(12) - coordinate(8)));
}

} // namespace

bool IsMetafile(PictureFormat format) {
    return format == PictureFormat::Wmf || format == PictureFormat::Emf;
}

PictureFormat PictureFormatOf(RichPictureFormat format) {
    switch (format) {
    case RichPictureFormat::Png: return PictureFormat::Png;
    case RichPictureFormat::Jpeg: return PictureFormat::Jpeg;
    case RichPictureFormat::Bmp: return PictureFormat::Bmp;
    case RichPictureFormat::Wmf: return PictureFormat::Wmf;
    case RichPictureFormat::Emf: return PictureFormat::Emf;
    }
    return PictureFormat::Png;
}

std::optional<PictureFormat> PictureFormatOfFileName(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    if (extension == "bmp" || extension == "rle" || extension == "dib")
        return PictureFormat::Bmp;
    if (extension == "jpg" || extension == "jpeg")
        return PictureFormat::Jpeg;
    if (extension == "png")
        return PictureFormat::Png;
    if (extension == "gif")
        return PictureFormat::Gif;
    if (extension == "ico")
        return PictureFormat::Ico;
    if (extension == "wmf")
        return PictureFormat::Wmf;
    if (extension == "emf")
        return PictureFormat::Emf;
    return std::nullopt;
}

std::optional<PixelSize> ReadPictureSize(std::string_view bytes, PictureFormat format) {
    const Head head(bytes);
    switch (format) {
    case PictureFormat::Png: return PngSize(head);
    case PictureFormat::Jpeg: return JpegSize(head);
    case PictureFormat::Bmp: return BmpSize(head);
    case PictureFormat::Gif: return GifSize(head);
    case PictureFormat::Ico: return IcoSize(head);
    case PictureFormat::Wmf: return WmfSize(head);
    case PictureFormat::Emf: return EmfSize(head);
    }
    return std::nullopt;
}

PixelSize WantedPixels(const RichPicture& picture) {
    // Twips at 96 pixels an inch are fifteenths of a pixel; rounded to nearest.
    const auto pixels = [](int twips) { return (int64_t{twips} * 2 + 15) / 30; };
    if (picture.WidthTwips <= 0 || picture.HeightTwips <= 0)
        return {};
    return {pixels(picture.WidthTwips), pixels(picture.HeightTwips)};
}

uint64_t DecodedPictureBytes(std::string_view bytes, PictureFormat format, PixelSize wanted) {
    if (IsMetafile(format)) {
        const PixelSize size = !wanted.Empty()
                                   ? wanted
                                   : ReadPictureSize(bytes, format)
                                         .value_or(PixelSize{kMaxMetafileSide, kMaxMetafileSide});
        return static_cast<uint64_t>(std::min(size.Width, kMaxMetafileSide)) *
               static_cast<uint64_t>(std::min(size.Height, kMaxMetafileSide)) * 4;
    }
    const std::optional<PixelSize> size = ReadPictureSize(bytes, format);
    if (!size)
        return 0;
    const uint64_t bytesPerPixel = format == PictureFormat::Png && IsPng16(Head(bytes)) ? 8 : 4;
    // Sides held below 2^28 keep the product in 64 bits; any such picture is far over every bound.
    const auto side = [](int64_t length) { return std::min<uint64_t>(length, uint64_t{1} << 28); };
    return side(size->Width) * side(size->Height) * bytesPerPixel;
}

uint64_t DecodedPictureBytes(const RichPicture& picture) {
    return DecodedPictureBytes(picture.Data, PictureFormatOf(picture.Format),
                               WantedPixels(picture));
}

} // namespace tevrix
