// SPDX-License-Identifier: GPL-3.0-or-later
// LazyPictures: pictures made when drawn, the last drawn kept within a budget.
#include "ui/richtext/LazyPictures.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

#include <map>

namespace tevrix {

class LazyPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLastDrawnWithinTheBudget();
    void aPictureLargerThanTheBudgetIsStillDrawn();
    void unknownNamesAndFailuresGiveNoPicture();
    void aDocumentDrawsItsPicturesFromThem();

private:
    // A maker of a `side` × `side` picture in `shade`, counting its calls.
    LazyPictures::Maker Maker(int side, int shade) {
        return [this, side, shade] {
            ++m_made[shade];
            QImage image(side, side, QImage::Format_RGB32);
            image.fill(QColor(shade, 0, 0));
            return image;
        };
    }

    std::map<int, int> m_made;
};

void LazyPicturesTest::keepsTheLastDrawnWithinTheBudget() {
    const uint64_t picture = 100 * 100 * 4;
    LazyPictures pictures(2 * picture);
    const QString first = pictures.Add(Maker(100, 10));
    const QString second = pictures.Add(Maker(100, 20));
    const QString third = pictures.Add(Maker(100, 30), QImage());
    QCOMPARE(m_made.size(), 0u); // nothing is made before it is drawn
    QCOMPARE(pictures.Picture(QUrl(first)).pixelColor(0, 0), QColor(10, 0, 0));
    QCOMPARE(pictures.Picture(QUrl(second)).pixelColor(0, 0), QColor(20, 0, 0));
    QCOMPARE(pictures.Picture(QUrl(first)).pixelColor(0, 0), QColor(10, 0, 0));
    QCOMPARE(pictures.HeldBytes(), 2 * picture);
    QCOMPARE(pictures.Picture(QUrl(third)).pixelColor(0, 0), QColor(30, 0, 0));
    QCOMPARE(pictures.HeldBytes(), 2 * picture);
    // The second was drawn longest ago and went; the first is still kept.
    QCOMPARE(pictures.Picture(QUrl(first)).pixelColor(0, 0), QColor(10, 0, 0));
    QCOMPARE(m_made[10], 1);
    QCOMPARE(pictures.Picture(QUrl(second)).pixelColor(0, 0), QColor(20, 0, 0));
    QCOMPARE(m_made[20], 2);
    QCOMPARE(m_made[30], 1);
}

void LazyPicturesTest::aPictureLargerThanTheBudgetIsStillDrawn() {
    LazyPictures pictures(1000);
    QImage made(50, 50, QImage::Format_RGB32);
    made.fill(Qt::blue);
    const QString large = pictures.Add(Maker(50, 40), made);
    QCOMPARE(pictures.Picture(QUrl(large)).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(m_made[40], 0); // the picture handed in is kept, not made again
    const QString other = pictures.Add(Maker(50, 50));
    QVERIFY(!pictures.Picture(QUrl(other)).isNull());
    QCOMPARE(pictures.HeldBytes(), uint64_t{50 * 50 * 4}); // the other went
}

void LazyPicturesTest::unknownNamesAndFailuresGiveNoPicture() {
    LazyPictures pictures(1 << 20);
    QVERIFY(pictures.Picture(QUrl("tevrix-lazy-picture:7")).isNull());
    const QString failing = pictures.Add([] { return QImage(); });
    QVERIFY(pictures.Picture(QUrl(failing)).isNull());
    QCOMPARE(pictures.HeldBytes(), uint64_t{0});
}

void LazyPicturesTest::aDocumentDrawsItsPicturesFromThem() {
    auto pictures = std::make_shared<LazyPictures>(1 << 20);
    QTextDocument document;
    LazyPictures::Attach(document, pictures);
    QTextImageFormat format;
    format.setName(pictures->Add(Maker(20, 200)));
    format.setWidth(20);
    format.setHeight(20);
    QTextCursor(&document).insertImage(format);
    QCOMPARE(m_made[200], 0); // the layout takes the size from the format

    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document.drawContents(&painter);
    painter.end();
    QCOMPARE(m_made[200], 1);
    bool drawn = false;
    for (int y = 0; y < 40 && !drawn; ++y)
        for (int x = 0; x < 40 && !drawn; ++x)
            drawn = page.pixelColor(x, y) == QColor(200, 0, 0);
    QVERIFY2(drawn, "the picture is drawn on the page");

    // A copy that takes the provider draws the same pictures.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setResourceProvider(document.resourceProvider());
    QCOMPARE(copy->resource(QTextDocument::ImageResource, QUrl(format.name()))
                 .value<QImage>()
                 .pixelColor(0, 0),
             QColor(200, 0, 0));
}

} // namespace tevrix

QTEST_MAIN(tevrix::LazyPicturesTest)
#include "LazyPicturesTest.moc"
