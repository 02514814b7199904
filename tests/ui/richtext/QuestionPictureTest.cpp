// SPDX-License-Identifier: GPL-3.0-or-later
// LoadQuestionPicture: every picture format of a task, and its three outcomes.
#include "ui/richtext/PictureDecoder.h"
#include "ui/richtext/QuestionPicture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace tevrix {

class QuestionPictureTest : public QObject {
    Q_OBJECT

private slots:
    void LoadsEveryFormat_data();
    void LoadsEveryFormat();
    void EmptyNameHidesThePicture();
    void MissingFileKeepsThePictureShownBefore();
    void NameLeavingTheFolderCountsAsMissing();
    void UndecodableFileEmptiesThePicture_data();
    void UndecodableFileEmptiesThePicture();
    void JpegSizeIsLookedForInTheHeadOnly();
    void PictureAboveTheBoundIsNotDecoded();
    void ClickIsReported();

private:
    // QtTest runs every slot on one object, so m_picture and m_messages carry over between tests
    // and data rows. That is why tests clear m_messages and load a known picture before the step
    // they check.
    bool Load(const std::string& fileName, const std::string& folder) {
        return LoadQuestionPicture(fileName, folder, m_picture,
                                   [this](const QString& text) { m_messages.append(text); });
    }
    // A failed QVERIFY here leaves only this helper; the test is still marked failed.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray FixtureBytes(const QString& name) {
        QFile file(QStringLiteral(TEVRIX_FIXTURES "/pictures/") + name);
        // Returns an empty array when the fixture cannot be opened. A row built on it then writes
        // an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QuestionPicture m_picture;
    QStringList m_messages;
    QTemporaryDir m_dir;
    const std::string m_fixtures = TEVRIX_FIXTURES "/pictures";
};

void QuestionPictureTest::LoadsEveryFormat_data() {
    QTest::addColumn<QString>("file");
    for (const char* name :
         {"picture.bmp", "picture.rle", "picture.dib", "picture.ico", "picture.jpg", "picture.jpeg",
          "picture.gif", "picture.png", "picture.wmf", "picture.emf"})
        QTest::newRow(name) << QString(name);
}

void QuestionPictureTest::LoadsEveryFormat() {
    QFETCH(QString, file);
    m_messages.clear();
    QVERIFY(Load(file.toStdString(), m_fixtures));
    QVERIFY(m_messages.isEmpty());
    const QImage& image = m_picture.Picture();
    // The two sampled pixels lie well inside the red and blue halves. The colour bounds leave room
    // for lossy formats such as JPEG.
    QCOMPARE(image.size(), QSize(16, 8)); // every fixture is 16 x 8, red left, blue right
    const QColor left = image.pixelColor(3, 4);
    const QColor right = image.pixelColor(12, 4);
    QVERIFY2(left.red() > 240 && left.green() < 16 && left.blue() < 16, qPrintable(left.name()));
    QVERIFY2(right.blue() > 240 && right.red() < 16 && right.green() < 16,
             qPrintable(right.name()));
}

void QuestionPictureTest::EmptyNameHidesThePicture() {
    QVERIFY(Load("picture.png", m_fixtures));
    m_picture.show();
    m_messages.clear();
    // An empty name returns false, hides and disables the widget, and sends no message.
    QVERIFY(!Load("", m_fixtures));
    QVERIFY(!m_picture.HasPicture());
    QVERIFY(!m_picture.isEnabled());
    QVERIFY(m_picture.isHidden());
    QVERIFY(m_messages.isEmpty());
}

void QuestionPictureTest::MissingFileKeepsThePictureShownBefore() {
    QVERIFY(Load("picture.png", m_fixtures));
    m_messages.clear();
    // A missing file returns false and reports its full path. The picture loaded before stays.
    QVERIFY(!Load("absent.png", m_fixtures));
    QCOMPARE(m_messages, QStringList{"Файл: \"" + QString::fromStdString(m_fixtures) +
                                     "/absent.png\" с изображением отсутствует!"});
    QVERIFY(m_picture.HasPicture());
}

void QuestionPictureTest::NameLeavingTheFolderCountsAsMissing() {
    m_messages.clear();
    // This name leads back into the fixtures folder to a file that exists, yet it is reported as
    // missing.
    QVERIFY(!Load("../pictures/picture.png", m_fixtures));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].contains("с изображением отсутствует!"));
}

void QuestionPictureTest::UndecodableFileEmptiesThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a PNG") << "bad.png" << QByteArray("not a picture at all");
    // The file's extension, not its content, decides: a valid PNG under .bmp or .tif fails to
    // load.
    QTest::newRow("PNG named BMP") << "png.bmp" << FixtureBytes("picture.png");
    QTest::newRow("unknown extension") << "picture.tif" << FixtureBytes("picture.png");
    QTest::newRow("empty file") << "empty.gif" << QByteArray();
    QTest::newRow("cut JPEG") << "cut.jpg" << FixtureBytes("picture.jpg").left(20);
    QTest::newRow("cut WMF") << "cut.wmf" << FixtureBytes("picture.wmf").left(30);
    QTest::newRow("cut EMF") << "cut.emf" << FixtureBytes("picture.emf").left(40);
    QTest::newRow("text as WMF") << "text.wmf" << QByteArray(500, 'x');
}

void QuestionPictureTest::UndecodableFileEmptiesThePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(m_dir.isValid());
    WriteFile(name, bytes);
    // A good picture is loaded first, so the test shows that a failed decode clears it, unlike a
    // missing file.
    QVERIFY(Load("picture.png", m_fixtures));
    m_messages.clear();
    QVERIFY(!Load(name.toStdString(), m_dir.path().toStdString()));
    QCOMPARE(m_messages, QStringList{"Ошибка загрузки изображения!"});
    QVERIFY(!m_picture.HasPicture());
}

// The loader counts a picture by the size its first bytes give; one whose size
// lies further in counts for nothing and must not be shown either.
void QuestionPictureTest::JpegSizeIsLookedForInTheHeadOnly() {
    QVERIFY(m_dir.isValid());
    // Each segment is 4 + 65000 = 65004 bytes, inserted after the file's first two bytes. This
    // pushes the frame further from the start.
    const auto withSegments = [](int count) {
        QByteArray bytes = FixtureBytes("picture.jpg");
        const QByteArray segment = QByteArray("\xFF\xE2\xFD\xEA", 4) + QByteArray(65000, 'i');
        for (int i = 0; i < count; ++i)
            bytes.insert(2, segment);
        return bytes;
    };
    WriteFile("near.jpg", withSegments(15)); // the frame starts before 1 MiB
    // Seventeen segments push the frame past 1 MiB: 17 × 65004 = 1105068 bytes, against 15 × 65004
    // = 975060 for near.jpg.
    WriteFile("far.jpg", withSegments(17));
    m_messages.clear();
    QVERIFY(Load("near.jpg", m_dir.path().toStdString()));
    QCOMPARE(m_picture.Picture().size(), QSize(16, 8));
    QVERIFY(!Load("far.jpg", m_dir.path().toStdString()));
    QCOMPARE(m_messages, QStringList{"Ошибка загрузки изображения!"});
}

// Black and white pictures, which Qt holds at a bit a pixel: only their
// size counts, as it does when a test is opened.
void QuestionPictureTest::PictureAboveTheBoundIsNotDecoded() {
    QVERIFY(m_dir.isValid());
    for (const int side : {6000, 7000}) { // 137 and 187 MiB at 4 bytes a pixel
        QImage picture(side, side, QImage::Format_Mono);
        picture.fill(0);
        // As Format_Mono, a 6000 × 6000 or 7000 × 7000 file stays small; only its size counts
        // against the bound.
        QVERIFY(picture.save(m_dir.filePath(QString("%1.png").arg(side))));
    }
    QVERIFY(!PictureDecoder::LoadFile(m_dir.filePath("6000.png")).isNull());
    // The bound lies between 144000000 and 196000000 bytes at four bytes a pixel.
    QVERIFY(PictureDecoder::LoadFile(m_dir.filePath("7000.png")).isNull());
}

void QuestionPictureTest::ClickIsReported() {
    QuestionPicture picture;
    picture.resize(160, 160);
    picture.SetPicture(
        PictureDecoder::LoadFile(QStringLiteral(TEVRIX_FIXTURES "/pictures/picture.png")));
    QSignalSpy clicked(&picture, &QuestionPicture::Clicked);
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(80, 80));
    // Only the left click emits Clicked, so two clicks count as one.
    QTest::mouseClick(&picture, Qt::RightButton, {}, QPoint(80, 80));
    QCOMPARE(clicked.count(), 1);
    // Scaled to fit with its proportions: 160 x 80, centred.
    const QImage shown = picture.grab().toImage();
    // A 16 × 8 picture in a 160 × 160 widget becomes 160 × 80, filling rows 40 to 119. Row 80 is
    // in that band, and x 20 and x 140 fall in the red and blue halves.
    QCOMPARE(shown.pixelColor(20, 80), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(140, 80), QColor(0, 0, 255));
}

} // namespace tevrix

QTEST_MAIN(tevrix::QuestionPictureTest)
#include "QuestionPictureTest.moc"
