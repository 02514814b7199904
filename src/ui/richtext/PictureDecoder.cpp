// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/richtext/PictureDecoder.h"

#include "model/TestFileFormat.h"
#include "ui/richtext/MetafileConverter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <string_view>

namespace tevrix {
namespace {

// A view over the array's bytes that copies nothing, so it stays valid only while `bytes` lives
// unchanged.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

// The format name handed to QImageReader, so the reader does not guess the format from the
// content.
const char* QtFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Ico: return "ico";
    case PictureFormat::Wmf: return "wmf";
    case PictureFormat::Emf: return "emf";
    }
    return "";
}

// No size, or a side above four times kMaxMetafileSide, gives an empty QSize. DrawSvg then falls
// back to the SVG's own default size.
QSize ToQSize(const std::optional<PixelSize>& size) {
    if (!size || size->Width > kMaxMetafileSide * 4 || size->Height > kMaxMetafileSide * 4)
        return {};
    return {static_cast<int>(size->Width), static_cast<int>(size->Height)};
}

} // namespace

QImage PictureDecoder::Decode(const QByteArray& bytes, PictureFormat format, QSize size) {
    // Only a metafile without a wanted size takes its header's size; a bitmap ignores `size` and
    // decodes at its own.
    if (size.isEmpty() && IsMetafile(format))
        size = ToQSize(ReadPictureSize(View(bytes), format));
    if (format == PictureFormat::Wmf)
        return DrawSvg(MetafileConverter::WmfToSvg(bytes), size);
    if (format == PictureFormat::Emf)
        return DrawSvg(MetafileConverter::EmfToSvg(bytes), size);
    // The bytes go through a buffer device so that a bitmap takes the same bounded path as one
    // read from a file in LoadFile.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodeBitmap(buffer, View(bytes), format);
}

QImage PictureDecoder::DecodeBitmap(QIODevice& device, std::string_view head,
                                    PictureFormat format) {
    // Zero means the header gave no size, and such a picture is refused. So is one above
    // kMaxShownPictureBytes.
    const uint64_t counted = DecodedPictureBytes(head, format);
    if (counted == 0 || counted > tvf::kMaxShownPictureBytes)
        return {};
    QImageReader reader(&device, QtFormatName(format));
    // Qt's reader may see the picture otherwise than its header did (another
    // image of an icon, frames of a GIF): never more than was counted.
    const QSize seen = reader.size();
    // At 4 bytes a pixel, a 100×100 header counts 40000. If the reader then sees 200×100, that is
    // 80000 > 40000, and the picture is refused before anything is decoded.
    if (seen.isValid() &&
        uint64_t(seen.width()) * uint64_t(seen.height()) * 4 > std::max<uint64_t>(counted, 4))
        return {};
    constexpr uint64_t kMiB = 1024 * 1024;
    // The limit is in whole MiB, rounded up, so any counted size above zero gets at least 1. For
    // example, 1.5 MiB becomes 2.
    reader.setAllocationLimit(static_cast<int>((counted + kMiB - 1) / kMiB));
    QImage image;
    reader.read(&image);
    return image;
}

QImage PictureDecoder::LoadFile(const QString& path) {
    const std::optional<PictureFormat> format = PictureFormatOfFileName(path.toStdString());
    QFile file(path);
    if (!format || !file.open(QIODevice::ReadOnly))
        return {};
    if (IsMetafile(*format))
        return file.size() <= kMaxMetafileFileBytes ? Decode(file.readAll(), *format) : QImage();
    // A bitmap is read from the file as it decodes, not held whole.
    const QByteArray head = file.peek(kPictureHeadBytes);
    return DecodeBitmap(file, View(head), *format);
}

QImage PictureDecoder::DrawSvg(const QByteArray& svg, QSize size) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // Scaling keeps the proportions: a side twice the cap with the other side equal to it becomes
    // the cap by half the cap.
    if (size.width() > kMaxMetafileSide || size.height() > kMaxMetafileSide)
        size.scale(kMaxMetafileSide, kMaxMetafileSide, Qt::KeepAspectRatio);
    // expandedTo keeps a side that scaling brought to zero at one pixel. A failed allocation gives
    // a null image, handled next.
    QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage's pixels are not cleared; the fill makes what the SVG leaves undrawn
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace tevrix
