// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/richtext/RichTextRoutines.h"

#include "richtext/RichDocument.h"
#include "ui/richtext/RichDocumentWriter.h"
#include "ui/richtext/RichTextArea.h"

#include <QTextCursor>
#include <QTextDocument>

namespace tevrix {
namespace {

// A short text is written into the area's own document: handing the area a
// new document costs more than laying a few lines out again.
constexpr size_t kDetachedFromBytes = 16 * 1024;

void WriteRichText(const RichText& text, QTextCursor& cursor) {
    cursor.beginEditBlock();
    RichDocumentWriter(cursor).Write(ReadRichDocument(text), false);
    cursor.endEditBlock();
}

} // namespace

void LoadRichText(const RichText& text, RichTextArea& area) {
    if (text.Bytes.size() < kDetachedFromBytes) {
        area.clear();
        if (!text.Empty()) {
            QTextCursor cursor(area.document());
            WriteRichText(text, cursor);
            area.MarkLinks();
        }
        area.ZoomFrom(100);
        area.moveCursor(QTextCursor::Start);
        return;
    }
    // Filled while no layout watches it, a long document costs no layout
    // until the area shows it, and then only for what is seen first. The
    // previous document and its pictures go first: two are never held at once.
    area.clear();
    std::unique_ptr<QTextDocument> document = area.NewDocument();
    QTextCursor cursor(document.get());
    WriteRichText(text, cursor);
    area.MarkLinks(*document);
    area.ShowDocument(std::move(document), 100);
}

void CopyRichText(const RichTextArea& source, RichTextArea& target) {
    QTextDocument* copy = source.document()->clone(&target);
    copy->setUndoRedoEnabled(false);
    target.setDocument(copy); // the previous copy, owned by the target, goes
    target.ZoomFrom(source.Zoom());
    const QTextCursor selection = source.textCursor();
    QTextCursor cursor(copy);
    cursor.setPosition(selection.anchor());
    cursor.setPosition(selection.position(), QTextCursor::KeepAnchor);
    target.setTextCursor(cursor);
}

void AppendRichText(const RichText& text, QTextCursor& cursor, LazyPictures* pictures) {
    if (text.Empty())
        return;
    cursor.beginEditBlock();
    RichDocumentWriter(cursor, pictures).Write(ReadRichDocument(text), true);
    cursor.endEditBlock();
}

} // namespace tevrix
