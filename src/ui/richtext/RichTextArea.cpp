// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/richtext/RichTextArea.h"

#include "ui/richtext/RichZoom.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevrix {

RichTextArea::RichTextArea(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setUndoRedoEnabled(false);
    setTabStopDistance(kDefaultTabStop);
    connect(this, &QTextBrowser::anchorClicked, this, &RichTextArea::OpenLink);
}

void RichTextArea::SetZoom(int percent) {
    percent = RichZoom::ClampPercent(percent);
    if (percent == m_zoom)
        return;
    RichZoom::Apply(*document(), m_zoom, percent);
    m_zoom = percent;
    ApplyZoomToDefaults();
}

void RichTextArea::ZoomFrom(int percent) {
    if (percent != m_zoom)
        RichZoom::Apply(*document(), percent, m_zoom);
    ApplyZoomToDefaults();
}

void RichTextArea::ApplyZoomToDefaults() {
    QFont zoomed = font();
    const qreal points = zoomed.pointSizeF() > 0 ? zoomed.pointSizeF() : zoomed.pixelSize() * 0.75;
    zoomed.setPointSizeF(std::clamp(points * m_zoom / 100.0, 1.0, RichZoom::kMaxPointSize));
    // Either change lays the whole document out again: only when needed.
    if (document()->defaultFont() != zoomed)
        document()->setDefaultFont(zoomed);
    const qreal tabStop = kDefaultTabStop * m_zoom / 100.0;
    if (tabStopDistance() != tabStop)
        setTabStopDistance(tabStop);
}

std::unique_ptr<QTextDocument> RichTextArea::NewDocument() const {
    const QTextDocument& current = *document();
    auto fresh = std::make_unique<QTextDocument>();
    fresh->setUndoRedoEnabled(false);
    fresh->setDefaultFont(current.defaultFont());
    fresh->setDefaultTextOption(current.defaultTextOption());
    fresh->setDefaultStyleSheet(current.defaultStyleSheet());
    fresh->setIndentWidth(current.indentWidth());
    fresh->setUseDesignMetrics(current.useDesignMetrics());
    fresh->rootFrame()->setFrameFormat(current.rootFrame()->frameFormat());
    // A layout made now, with no page to lay out on, follows the filling
    // without laying anything out; shown, it gets the area's width and lays
    // out what is seen first.
    fresh->setPageSize(QSizeF(0, 0));
    fresh->documentLayout();
    return fresh;
}

void RichTextArea::ShowDocument(std::unique_ptr<QTextDocument> content, int percent) {
    if (percent != m_zoom)
        RichZoom::Apply(*content, percent, m_zoom);
    // The area's first document belongs to its control, which deletes it
    // when replaced; the ones given here belong to the area.
    std::unique_ptr<QTextDocument> previous(document()->parent() == this ? document() : nullptr);
    // A document that is surely taller than the view gets its scroll bar
    // before it is laid out: the bar appearing afterwards would narrow the
    // page and have everything laid out again.
    const bool makeRoom =
        verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && SurelyTallerThanView(*content);
    if (makeRoom)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content->setParent(this);
    setDocument(content.release());
    ApplyZoomToDefaults();
    if (makeRoom)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    moveCursor(QTextCursor::Start);
}

bool RichTextArea::SurelyTallerThanView(const QTextDocument& content) const {
    // Every paragraph takes a line at least, and its characters fill lines
    // of the view's width no faster than at the width of the narrowest one.
    const QFontMetricsF metrics(content.defaultFont());
    const qreal width = std::max<qreal>(viewport()->width(), 1);
    const qreal narrowest = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('i')), 1);
    qreal lines = 0;
    for (QTextBlock block = content.begin(); block.isValid(); block = block.next())
        lines += std::max<qreal>(1, std::floor(block.length() * narrowest / width));
    return lines * metrics.lineSpacing() > viewport()->height();
}

void RichTextArea::MarkLinks() {
    MarkLinks(*document());
}

void RichTextArea::MarkLinks(QTextDocument& document) const {
    static const QRegularExpression address(
        QStringLiteral(R"((?:(?:https?|ftp|file)://|mailto:|www\.)[^\s<>"]*[^\s<>".,;:!?'()\[\]])"),
        QRegularExpression::CaseInsensitiveOption);
    struct Link {
        int Position;
        int Length;
        QString Target;
    };
    std::vector<Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        auto matches = address.globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QString target = match.captured();
            if (target.startsWith("www.", Qt::CaseInsensitive))
                target.prepend("http://");
            links.push_back({block.position() + static_cast<int>(match.capturedStart()),
                             static_cast<int>(match.capturedLength()), target});
        }
    }
    QTextCursor cursor(&document);
    for (const Link& link : links) {
        cursor.setPosition(link.Position);
        cursor.setPosition(link.Position + link.Length, QTextCursor::KeepAnchor);
        if (cursor.charFormat().isAnchor())
            continue; // a link the document made itself
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(link.Target);
        format.setFontUnderline(true);
        format.setForeground(palette().link());
        cursor.mergeCharFormat(format);
    }
}

void RichTextArea::OpenLink(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace tevrix
