// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text routines on real widgets: LoadRichText, CopyRichText,
// AppendRichText, zoom and links.
#include "richtext/RichDocument.h"
#include "ui/richtext/RichDocumentWriter.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/richtext/RichTextRoutines.h"
#include "ui/richtext/RichZoom.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <string>

namespace tevrix {
namespace {

// Reads a fixture from the rtf folder under TEVRIX_FIXTURES and wraps its bytes in a RichText. A
// missing file stops the whole run with qFatal, so a bad fixture name cannot pass as an empty
// document.
RichText Fixture(const QString& name) {
    QFile file(QStringLiteral(TEVRIX_FIXTURES "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return {file.readAll().toStdString()};
}

// The character format of the first fragment whose text is `text`.
QTextCharFormat FormatOfText(const QTextDocument& document, const QString& text) {
    // Visits blocks in document order, then the fragments of each block. A fragment matches only
    // when its entire text equals `text`, so a word that shares a fragment with other text, or is
    // split over two fragments, is not found.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    // With no match it warns and returns a default format, so the caller's comparison fails
    // instead of the test crashing.
    qWarning("no fragment \"%s\"", qPrintable(text));
    return {};
}

// Image formats are collected in document order; the tests index them in that order, for example
// PNG, JPEG, WMF in picture.rtf.
QList<QTextImageFormat> Images(const QTextDocument& document) {
    QList<QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
        }
    }
    return images;
}

QImage ImageOf(const QTextDocument& document, const QTextImageFormat& format) {
    // The format's name is the resource URL the picture was registered under; an unregistered name
    // gives a null QImage.
    return document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

QTextTable* FirstTable(QTextDocument& document) {
    // Only direct children of the root frame are searched, so a table nested inside another frame
    // is not returned; nullptr when there is none.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    }
    return nullptr;
}

// `fixture` with `paragraphs` paragraphs added before its end, each of
// runs that alternate plain, bold and italic text and carry an address.
RichText Lengthened(const RichText& fixture, int paragraphs) {
    std::string rtf = fixture.Bytes;
    // The last '}' is taken to close the outer RTF group, so new paragraphs go inside it; a
    // fixture without any '}' would make insert throw std::out_of_range.
    const size_t end = rtf.rfind('}');
    std::string added;
    // Each paragraph is roughly 230 bytes: about 25 for the heading, 6 runs of 30, and about 27
    // for the address. 150 paragraphs therefore add about 34 KB, which clears the 32 KiB check in
    // LongTextShowsEverything.
    for (int p = 0; p < paragraphs; ++p) {
        added += "\\pard\\plain Paragraph " + std::to_string(p) + ": ";
        for (int r = 0; r < 6; ++r)
            added += "{\\b bold " + std::to_string(r) + "} plain {\\i italic} ";
        // The bare www address gives link marking something to find in every paragraph.
        added += "see www.example.org/" + std::to_string(p) + "\\par\r\n";
    }
    rtf.insert(end, added);
    return {rtf};
}

// What the area must show for `text` at `zoom`: the text written straight
// into a document, sizes scaled, links marked.
struct Shown {
    QString Text;
    // One string per text fragment, "text|weight|italic|href|pointSize", so a single list
    // comparison checks text, format and links together.
    QStringList Fragments; // text, weight, italic, link and size of each
    // Decoded pictures in document order, compared pixel by pixel rather than by resource name.
    QList<QImage> Pictures;
    // Display size taken from the image format, which zoom scales.
    QList<QSizeF> PictureSizes;
};

// Image fragments go only to Pictures and PictureSizes and are skipped in Fragments. Resource
// names never enter the description, so two documents whose images are registered under different
// names still compare equal.
Shown Describe(const QTextDocument& document) {
    Shown shown{document.toPlainText(), {}, {}, {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                shown.Pictures.append(ImageOf(document, image));
                shown.PictureSizes.append({image.width(), image.height()});
                continue;
            }
            shown.Fragments.append(QString("%1|%2|%3|%4|%5")
                                       .arg(it.fragment().text())
                                       .arg(format.fontWeight())
                                       .arg(format.fontItalic())
                                       .arg(format.anchorHref())
                                       .arg(format.fontPointSize()));
        }
    }
    return shown;
}

// Builds the reference by writing the parsed document straight into a fresh QTextDocument,
// bypassing LoadRichText. It then marks links with a throwaway area and scales from 100 to `zoom`,
// so it matches what the area should show after its own load and zoom.
Shown Expected(const RichText& text, int zoom) {
    RichTextArea marker;
    QTextDocument document;
    QTextCursor cursor(&document);
    RichDocumentWriter(cursor).Write(ReadRichDocument(text), false);
    marker.MarkLinks(document);
    RichZoom::Apply(document, 100, zoom);
    return Describe(document);
}

} // namespace

class RichTextAreaTest : public QObject {
    Q_OBJECT

private slots:
    void LoadsFormattedText();
    void LoadsATable();
    void LoadsPicturesAsDocumentImages();
    void LoadsAMetafileFromARichEditDocument();
    void PlainTextAndEmptyText();
    void TabStopsCountFromTheLineStart();
    void ZoomScalesFontsPicturesAndIndentsFromTheirBase();
    void ZoomAppliesToLoadedContent();
    void DetectsLinksInText();
    void ClickOnALinkOpensIt();
    void CopyGivesTheSameContentAndSelection();
    void AppendInsertsAtTheCursorWithAParagraphBreak();
    void AppendOfPlainAndEmptyText();
    void LongTextShowsEverything_data();
    void LongTextShowsEverything();
    void LongTextIsLaidOutToItsEnd();
    void ManyRunsLoadInLinearTime();
};

// The first block's title and the runs below are looked up by their exact fragment text in
// formatting.rtf.
void RichTextAreaTest::LoadsFormattedText() {
    RichTextArea area;
    LoadRichText(Fixture("formatting.rtf"), area);
    const QTextDocument& document = *area.document();
    QVERIFY(document.toPlainText().startsWith(
        "Вопрос по физике\nКакая из величин является векторной?"));

    const QTextCharFormat title = FormatOfText(document, "Вопрос по физике");
    QCOMPARE(title.fontWeight(), QFont::Bold);
    QCOMPARE(title.fontPointSize(), 12.0);
    QCOMPARE(title.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    QVERIFY(FormatOfText(document, "векторной").fontItalic());
    QVERIFY(FormatOfText(document, "подчёркнутый").fontUnderline());
    QVERIFY(FormatOfText(document, "зачёркнутый").fontStrikeOut());
    QCOMPARE(FormatOfText(document, "Красный").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatOfText(document, "выделенный").background().color(), QColor(255, 255, 0));
    QCOMPARE(FormatOfText(document, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(FormatOfText(document, "Крупный Arial").fontPointSize(), 16.0);

    const QTextCharFormat link = FormatOfText(document, "пример");
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QString("https://example.org/test"));

    // Blocks 0, 2 and 3 are the centred title, a right-aligned paragraph and the justified,
    // indented paragraph of the fixture.
    QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);
    const QTextBlockFormat indented = document.findBlockByNumber(3).blockFormat();
    QCOMPARE(indented.alignment(), Qt::AlignJustify);
    // 96 pixels is one inch at 96 dpi, that is 1440 twips at 15 twips per pixel.
    QCOMPARE(indented.leftMargin(), 96.0); // one inch
    // A load leaves the cursor at the start of the document.
    QCOMPARE(area.textCursor().position(), 0);
}

void RichTextAreaTest::LoadsATable() {
    RichTextArea area;
    LoadRichText(Fixture("table.rtf"), area);
    QTextTable* table = FirstTable(*area.document());
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 2);
    // Selects from the first to the last cursor position inside the cell, so selectedText gives
    // exactly the cell's text.
    const auto cellText = [&](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    QCOMPARE(cellText(0, 0), QString("Величина"));
    QCOMPARE(cellText(2, 1), QString("Джоуль"));
    // Checks that the table keeps a one-pixel border and a fixed width for its first column.
    QCOMPARE(table->format().border(), 1.0);
    QCOMPARE(table->format().columnWidthConstraints().at(0).type(), QTextLength::FixedLength);
    QVERIFY(FormatOfText(*area.document(), "Джоуль").fontItalic());
    // The table sits between a paragraph before it and one after it, so both ends of the plain
    // text are checked.
    QVERIFY(area.document()->toPlainText().startsWith("Сопоставьте величины и единицы:\n"));
    QVERIFY(area.document()->toPlainText().endsWith("\nКонец вопроса."));
}

void RichTextAreaTest::LoadsPicturesAsDocumentImages() {
    RichTextArea area;
    LoadRichText(Fixture("picture.rtf"), area);
    const QList<QTextImageFormat> images = Images(*area.document());
    QCOMPARE(images.size(), 3);
    // The sizes follow the order in which Images returns the pictures.
    const QSizeF sizes[] = {
        {64, 32}, {32, 16}, {48, 24}}; // PNG, JPEG, WMF as the document sizes them
    for (int i = 0; i < images.size(); ++i) {
        QCOMPARE(QSizeF(images[i].width(), images[i].height()), sizes[i]);
        const QImage image = ImageOf(*area.document(), images[i]);
        QVERIFY2(!image.isNull(), qPrintable(QString("picture %1").arg(i)));
        // Every picture is red on the left and blue on the right.
        const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
        const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
        QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
    }
}

void RichTextAreaTest::LoadsAMetafileFromARichEditDocument() {
    RichTextArea area;
    LoadRichText(Fixture("richedit.rtf"), area);
    QVERIFY(area.document()->toPlainText().contains("α = 3°, x ≥ 0, café"));
    const QList<QTextImageFormat> images = Images(*area.document());
    QCOMPARE(images.size(), 1);
    // 240 twips / 15 twips per pixel = 16 pixels of display width.
    QCOMPARE(images[0].width(), 16.0); // \picwgoal240 twips
    const QImage image = ImageOf(*area.document(), images[0]);
    // The rendered image has the display size, 16 × 8, so pixels (3, 4) and (12, 4) fall in the
    // red and blue halves.
    QCOMPARE(image.size(), QSize(16, 8)); // the metafile is drawn at its display size
    QCOMPARE(image.pixelColor(3, 4), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(12, 4), QColor(0, 0, 255));
}

void RichTextAreaTest::PlainTextAndEmptyText() {
    RichTextArea area;
    area.setFont(QFont("Times New Roman", 12));
    // Bytes without an RTF header are taken as plain text; the CR LF becomes a single paragraph
    // break, as the comparison below shows.
    LoadRichText({"\xc4\xe0 http://a.org\r\n\xcd\xe5\xf2"}, area);
    QCOMPARE(area.document()->toPlainText(), QString("Да http://a.org\nНет"));
    const QTextCharFormat plain = FormatOfText(*area.document(), "Да ");
    // Plain text carries no size or family, so it shows in whatever font the area has.
    QVERIFY(!plain.hasProperty(QTextFormat::FontPointSize)); // the area's own font
    QVERIFY(!plain.hasProperty(QTextFormat::FontFamilies));

    // An empty RichText leaves an empty document rather than keeping the previous content.
    LoadRichText({}, area);
    QVERIFY(area.document()->isEmpty());
}

void RichTextAreaTest::TabStopsCountFromTheLineStart() {
    RichTextArea area;
    // A bullet hangs 300 twips left of the text at 900; a right tab at 3900.
    LoadRichText({R"({\rtf1\li900\fi-300\tqr\tx3900 \bullet\tab item\tab 1\par})"}, area);
    // Trace: the first line starts at 900 − 300 = 600 twips. The hanging indent gives a left tab
    // 300 twips later, 20 px. The right tab at 3900 becomes 3900 − 600 = 3300 twips, which is 220
    // px.
    const QList<QTextOption::Tab> tabs = area.document()->begin().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0].position, 20.0); // the hanging indent: 300 twips after the line start
    QCOMPARE(tabs[0].type, QTextOption::LeftTab);
    QCOMPARE(tabs[1].position, 220.0); // 3900 - 600 twips
    QCOMPARE(tabs[1].type, QTextOption::RightTab);
    area.SetZoom(200);
    // Tab positions scale with zoom: 220 × 2 = 440.
    QCOMPARE(area.document()->begin().blockFormat().tabPositions().at(1).position, 440.0);
    // The default half-inch step, 48 px, doubled by the 200% zoom.
    QCOMPARE(area.tabStopDistance(), 96.0); // half an inch, zoomed
}

void RichTextAreaTest::ZoomScalesFontsPicturesAndIndentsFromTheirBase() {
    RichTextArea area;
    area.setFont(QFont("Times New Roman", 12));
    LoadRichText(Fixture("picture.rtf"), area);
    // Loading a second document replaces the first; the zoom steps below act on formatting.rtf.
    LoadRichText(Fixture("formatting.rtf"), area);
    for (int i = 0; i < 4; ++i)
        area.SetZoom(area.Zoom() + 5); // "+" four times in the viewer
    // 100 + 4 × 5 = 120.
    QCOMPARE(area.Zoom(), 120);
    // 16 pt × 1.2 = 19.2 pt; the document's default font 12 pt becomes 14.4 pt.
    QCOMPARE(FormatOfText(*area.document(), "Крупный Arial").fontPointSize(), 16.0 * 1.2);
    QCOMPARE(area.document()->defaultFont().pointSizeF(), 12.0 * 1.2);
    QCOMPARE(area.document()->findBlockByNumber(3).blockFormat().leftMargin(), 96.0 * 1.2);

    area.SetZoom(50);
    area.SetZoom(137);
    // Each zoom scales from the stored base sizes, not from the current ones, so 120 → 50 → 137 →
    // 100 lands exactly back on 16 pt and 96 px.
    area.SetZoom(100); // no drift however often it changes
    QCOMPARE(FormatOfText(*area.document(), "Крупный Arial").fontPointSize(), 16.0);
    QCOMPARE(area.document()->findBlockByNumber(3).blockFormat().leftMargin(), 96.0);

    LoadRichText(Fixture("picture.rtf"), area);
    // The picture loads at zoom 100, so its base is 64 × 32; at 200 it becomes 128 × 64.
    area.SetZoom(200);
    const QList<QTextImageFormat> images = Images(*area.document());
    QCOMPARE(images.size(), 3);
    QCOMPARE(images[0].width(), 128.0);
    QCOMPARE(images[0].height(), 64.0);

    area.SetZoom(1000000); // no bound in the menu; the fonts stay drawable
    // The percentage is clamped to kMaxPercent, and every point size is capped at kMaxPointSize.
    QCOMPARE(area.Zoom(), RichZoom::kMaxPercent);
    QVERIFY(FormatOfText(*area.document(), "Что изображено на рисунке?").fontPointSize() <=
            RichZoom::kMaxPointSize);
}

void RichTextAreaTest::ZoomAppliesToLoadedContent() {
    RichTextArea area;
    area.SetZoom(150);
    LoadRichText(Fixture("formatting.rtf"), area);
    // Loading at zoom 150 scales the 16 pt run to 24 pt immediately.
    QCOMPARE(FormatOfText(*area.document(), "Крупный Arial").fontPointSize(), 24.0);

    // Text added by other means is taken to be at the current zoom.
    QTextCursor cursor(area.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontPointSize(15);
    cursor.insertText("extra", format);
    area.SetZoom(100);
    // "extra" was inserted at 15 pt while at 150%, so its base is 15 / 1.5 = 10 pt, which is what
    // zoom 100 shows.
    QCOMPARE(FormatOfText(*area.document(), "extra").fontPointSize(), 10.0);
}

void RichTextAreaTest::DetectsLinksInText() {
    RichTextArea area;
    LoadRichText({"See www.example.org, mailto:a@b.ru or https://x.org/p?q=1."}, area);
    const QTextDocument& document = *area.document();
    QCOMPARE(FormatOfText(document, "www.example.org").anchorHref(),
             QString("http://www.example.org"));
    QCOMPARE(FormatOfText(document, "mailto:a@b.ru").anchorHref(), QString("mailto:a@b.ru"));
    // The trailing full stop stays outside the link. Because FormatOfText needs a whole-fragment
    // match, each link must also sit in a fragment of its own.
    QCOMPARE(FormatOfText(document, "https://x.org/p?q=1").anchorHref(),
             QString("https://x.org/p?q=1"));
    QVERIFY(FormatOfText(document, "https://x.org/p?q=1").fontUnderline());
    // Text around a link is not an anchor.
    QVERIFY(!FormatOfText(document, "See ").isAnchor());
}

// Stands in for the desktop's handler of web links.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    // URLs received by the handler, in arrival order.
    QList<QUrl> Opened;

public slots:
    // Must stay a slot named Open, because setUrlHandler invokes it by that name.
    void Open(const QUrl& url) { Opened.append(url); }
};

void RichTextAreaTest::ClickOnALinkOpensIt() {
    LinkCatcher catcher;
    // Routes https links to the catcher, so the click opens no real browser.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    RichTextArea area;
    area.resize(600, 300);
    area.show();
    // The area must be exposed so that layout and cursorRect give real viewport coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    LoadRichText(Fixture("formatting.rtf"), area);

    const QString text = area.document()->toPlainText();
    QTextCursor cursor(area.document());
    // Two characters into the word puts the click well inside the link, not on its edge.
    cursor.setPosition(static_cast<int>(text.indexOf("пример")) + 2);
    const QPoint point = area.cursorRect(cursor).center();
    // cursorRect is in viewport coordinates, so the click is sent to the viewport.
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, point);
    // The handler is removed before the comparison, so a failing check does not leave it
    // registered.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.Opened, QList<QUrl>{QUrl("https://example.org/test")});
}

void RichTextAreaTest::CopyGivesTheSameContentAndSelection() {
    RichTextArea source;
    source.SetZoom(150);
    LoadRichText(Fixture("picture.rtf"), source);
    // Selects positions 4 to 10 with the anchor at 4, so the copy must preserve the selection's
    // direction as well as its range.
    QTextCursor selection(source.document());
    selection.setPosition(4);
    selection.setPosition(10, QTextCursor::KeepAnchor);
    source.setTextCursor(selection);

    RichTextArea target;
    CopyRichText(source, target);
    // Copying twice must not duplicate content; the comparisons below see a single copy.
    CopyRichText(source, target); // a second copy replaces the first
    QCOMPARE(target.document()->toPlainText(), source.document()->toPlainText());
    QCOMPARE(target.textCursor().anchor(), 4);
    QCOMPARE(target.textCursor().position(), 10);
    const QList<QTextImageFormat> images = Images(*target.document());
    QCOMPARE(images.size(), 3);
    // The source shows the picture at 150% (96 px). The target, left at 100, shows the base 64 px.
    QCOMPARE(images[0].width(), 64.0); // the target shows it at its own zoom, 100
    QVERIFY(!ImageOf(*target.document(), images[0]).isNull());
}

void RichTextAreaTest::AppendInsertsAtTheCursorWithAParagraphBreak() {
    QTextDocument report;
    QTextCursor cursor(&report);
    // AppendRichText inserts at the cursor's position, after this existing text.
    cursor.insertText("1) ");
    AppendRichText(
        {R"({\rtf1\ansi\ansicpg1251{\colortbl;\red0\green128\blue0;}\qc \'c0\'e1 {\cf1\b green}})"},
        cursor);
    cursor.insertText("2) ");
    AppendRichText(Fixture("table.rtf"), cursor);
    cursor.insertText("end");

    const QString text = report.toPlainText();
    // After each append comes a paragraph break, so "2) " starts a new line.
    QVERIFY2(text.startsWith("1) Аб green\n2) Сопоставьте величины и единицы:\n"),
             qPrintable(text));
    QVERIFY2(text.endsWith("Конец вопроса.\nend"), qPrintable(text));
    // The centred alignment of the appended RTF is applied to the block that already held "1) ".
    QCOMPARE(report.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    QVERIFY(FirstTable(report));
    // The cursor went on with the format of the end of the inserted material.
    const QTextCharFormat end = FormatOfText(report, "end");
    QCOMPARE(end.fontWeight(), QFont::Normal);
    // Text typed after the table gets the format at the end of the inserted material: normal
    // weight, 12 pt.
    QCOMPARE(end.fontPointSize(), 12.0);
}

void RichTextAreaTest::AppendOfPlainAndEmptyText() {
    QTextDocument report;
    report.setDefaultFont(QFont("Times New Roman", 14));
    QTextCursor cursor(&report);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The cursor carries bold, which the appended plain text must not inherit.
    cursor.insertText("Header ", bold);
    AppendRichText({"plain"}, cursor);
    AppendRichText({}, cursor);
    // Together the two appends add only "plain" and a single paragraph break.
    QCOMPARE(report.toPlainText(), QString("Header plain\n"));
    const QTextCharFormat plain = FormatOfText(report, "plain");
    QCOMPARE(plain.fontWeight(), QFont::Normal); // the document's default, not the cursor's
    // Plain text has no size of its own, so the document's 14 pt default applies.
    QVERIFY(!plain.hasProperty(QTextFormat::FontPointSize));
}

void RichTextAreaTest::LongTextShowsEverything_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("zoom");
    // Each row names a fixture and a zoom; the table row also exercises zooming down.
    QTest::newRow("formatting") << "formatting.rtf" << 100;
    QTest::newRow("pictures") << "picture.rtf" << 100;
    QTest::newRow("pictures, zoomed") << "picture.rtf" << 150;
    QTest::newRow("table, zoomed") << "table.rtf" << 50;
    QTest::newRow("metafile") << "richedit.rtf" << 100;
}

// A long text reaches the area by another way than a short one; every
// character, format, link and picture arrives all the same, and replacing
// it, by a long or a short text, leaves nothing of it behind.
void RichTextAreaTest::LongTextShowsEverything() {
    QFETCH(QString, fixture);
    QFETCH(int, zoom);
    const RichText text = Lengthened(Fixture(fixture), 150);
    // Ensures the text is long enough to take the area's long-text path.
    QVERIFY(text.Bytes.size() > 32 * 1024);
    const Shown expected = Expected(text, zoom);
    // Confirms the reference itself holds the last added paragraph before the area is compared
    // with it.
    QVERIFY(expected.Text.contains("Paragraph 149"));

    RichTextArea area;
    area.resize(600, 300);
    area.show();
    // The zoom is set before any load, so every load below must apply it.
    area.SetZoom(zoom);
    // The order short, long, shorter long, long replaces content in each direction and ends on
    // `text`, which `expected` describes.
    for (const RichText& shown : {Fixture(fixture), text, Lengthened(Fixture(fixture), 80), text}) {
        LoadRichText(shown, area);
        QCOMPARE(area.textCursor().position(), 0);
    }
    const Shown actual = Describe(*area.document());
    QCOMPARE(actual.Text, expected.Text);
    QCOMPARE(actual.Fragments, expected.Fragments);
    QCOMPARE(actual.PictureSizes, expected.PictureSizes);
    QCOMPARE(actual.Pictures, expected.Pictures);
    // Every picture must have decoded; a null image would mean a resource was lost on the long
    // path.
    QVERIFY(!actual.Pictures.contains(QImage()));

    // Replacing the long text by the short fixture must leave none of the added paragraphs behind.
    LoadRichText(Fixture(fixture), area);
    QCOMPARE(Describe(*area.document()).Text, Expected(Fixture(fixture), zoom).Text);
}

// The area lays out what it shows first and the rest between events: in
// the end the whole text can be scrolled to.
void RichTextAreaTest::LongTextIsLaidOutToItsEnd() {
    RichTextArea area;
    area.resize(400, 200);
    area.show();
    LoadRichText(Lengthened(Fixture("formatting.rtf"), 200), area);
    // The block of the last added paragraph, whose layout is checked below.
    const QTextBlock last = area.document()->find("Paragraph 199:").block();
    QVERIFY(last.isValid());
    QScrollBar& bar = *area.verticalScrollBar();
    // Scrolls to the bottom and tests whether the viewport's document rectangle (scrollbar value
    // as the top offset) overlaps the last block's laid-out rectangle.
    const auto seenAtTheEnd = [&] {
        bar.setValue(bar.maximum());
        const QRectF seen(0, bar.value(), area.viewport()->width(), area.viewport()->height());
        return seen.intersects(area.document()->documentLayout()->blockBoundingRect(last));
    };
    // QTRY_VERIFY retries while events are processed, letting the deferred layout grow the scroll
    // range until the end is reachable.
    QTRY_VERIFY(seenAtTheEnd());
}

// Text whose format changes at every few characters, as pasted from
// formula editors, takes time in proportion to its runs: eight times the
// runs may take at most twenty-four times as long (linear with a wide
// margin for a busy machine; a cost growing with the square would be 64).
void RichTextAreaTest::ManyRunsLoadInLinearTime() {
    const auto load = [](int runs) {
        // Even runs are italic and odd runs bold, so each pair contributes "italic " + "bold " =
        // 12 characters.
        std::string rtf = "{\\rtf1\\ansi\\pard ";
        for (int r = 0; r < runs; ++r)
            rtf += r % 2 ? "{\\b bold} " : "{\\i italic} ";
        RichTextArea area;
        area.resize(600, 300);
        area.show();
        QElapsedTimer timer;
        timer.start();
        LoadRichText({rtf + "\\par}"}, area);
        // Asking for the document size forces layout to finish, so the timing includes layout as
        // well as loading.
        area.document()->documentLayout()->documentSize();
        const qint64 elapsed = timer.elapsed();
        // Every run's character arrives.
        return area.document()->characterCount() == runs / 2 * 12 + 1 ? elapsed : qint64(-1);
    };
    // The timing of the warm-up load is discarded.
    load(500); // fonts and caches warmed
    const qint64 few = load(1500);
    const qint64 many = load(12000);
    QVERIFY(few >= 0 && many >= 0);
    // 12000 / 1500 = 8 times the runs. The floor of 10 ms keeps a very fast small load from making
    // the bound too tight.
    QVERIFY2(many < 24 * std::max<qint64>(few, 10),
             qPrintable(QString("%1 ms for 1500 runs, %2 ms for 12000").arg(few).arg(many)));
}

} // namespace tevrix

QTEST_MAIN(tevrix::RichTextAreaTest)
#include "RichTextAreaTest.moc"
