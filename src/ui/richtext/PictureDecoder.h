// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "richtext/PictureSize.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <string_view>

namespace tevrix {

// Turns picture bytes into an image: BMP, ICO, JPEG, GIF and PNG through
// Qt's image readers, WMF and EMF drawn from the SVG their libraries make.
// A bitmap is decoded only when its header gives its size and within the
// memory that size takes (DecodedPictureBytes), which is what a test's
// bound counted for it, and never above that bound. Every failure gives a
// null image.
class PictureDecoder {
public:
    // A metafile is drawn at `size` when it is valid, else at its own size
    // (96 pixels an inch; an EMF's frame, a WMF's placeable header), on a
    // transparent background, at most kMaxMetafileSide pixels a side.
    static QImage Decode(const QByteArray& bytes, PictureFormat format, QSize size = {});
    // Reads a picture file, its format chosen by the extension.
    static QImage LoadFile(const QString& path);

private:
    // Metafile files are read whole for their libraries; larger ones are refused.
    static constexpr qint64 kMaxMetafileFileBytes = 32 * 1024 * 1024;

    static QImage DecodeBitmap(QIODevice& device, std::string_view head, PictureFormat format);
    static QImage DrawSvg(const QByteArray& svg, QSize size);
};

} // namespace tevrix
