// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/results/ReportDocumentWriter.h"

#include "model/TestFileFormat.h"
#include "ui/UiText.h"
#include "ui/richtext/LazyPictures.h"
#include "ui/richtext/RichTextRoutines.h"
#include "ui/richtext/RichZoom.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace tevrix {

// The pictures live in a LazyPictures attached to the document, whose provider keeps them alive
// after the writer is gone.
ReportDocumentWriter::ReportDocumentWriter(QTextDocument& document)
    : m_document(document),
      m_cursor(&document),
      m_pictures(std::make_shared<LazyPictures>(tvf::kMaxShownPictureBytes)) {
    LazyPictures::Attach(document, m_pictures);
    m_cursor.movePosition(QTextCursor::End);
    // An explicit size gives MakeSmaller and MakeLarger a base.
    RichZoom::SetPointSize(m_format, CurrentPointSize());
}

qreal ReportDocumentWriter::CurrentPointSize() const {
    if (m_format.fontPointSize() > 0)
        return m_format.fontPointSize();
    const QFont font = m_document.defaultFont();
    // A pixel-sized font is converted at 0.75 points per pixel: 16 pixels give 12 points.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

void ReportDocumentWriter::ChangeSize(qreal points) {
    // Clamped at 1 point: 2 points made smaller give 1.
    RichZoom::SetPointSize(m_format, std::max<qreal>(1, CurrentPointSize() + points));
}

void ReportDocumentWriter::AppendLine(const std::string& text) {
    const QStringList lines = ToQt(text).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        // Each CR LF piece ends its own block, so an empty text still gives one empty line; the
        // new block keeps the alignment and the current format.
        m_cursor.insertText(line, m_format);
        m_cursor.insertBlock(m_cursor.blockFormat(), m_format);
    }
}

void ReportDocumentWriter::InsertText(const std::string& text) {
    m_cursor.insertText(ToQt(text), m_format);
}

void ReportDocumentWriter::InsertRichText(const RichText& text) {
    if (text.Empty())
        return;
    AppendRichText(text, m_cursor, m_pictures.get());
    // The current format becomes that of the rich text's end, so later lines continue its style.
    m_format = m_cursor.charFormat();
    // A link at the end of the text does not carry over to the report's lines.
    m_format.setAnchor(false);
    m_format.clearProperty(QTextFormat::AnchorHref);
    // A rich text without its own size gets the current one, so ChangeSize has a base.
    if (m_format.fontPointSize() <= 0)
        RichZoom::SetPointSize(m_format, CurrentPointSize());
}

void ReportDocumentWriter::InsertPicture(const QImage& picture, std::function<QImage()> make) {
    QTextImageFormat format;
    format.merge(m_format);
    format.setName(m_pictures->Add(std::move(make), picture));
    // The size is set in the format, since the layout never asks a lazy picture for it.
    RichZoom::SetImageSize(format, picture.size());
    m_cursor.insertImage(format);
}

void ReportDocumentWriter::SetAlignment(Qt::Alignment alignment) {
    // Only the cursor's block changes; AppendLine passes its format on to the blocks after it.
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setAlignment(alignment);
    m_cursor.setBlockFormat(format);
}

} // namespace tevrix
