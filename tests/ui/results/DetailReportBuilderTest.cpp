// SPDX-License-Identifier: GPL-3.0-or-later
// The detailed report of a run, read back as plain text line by line and,
// where it matters, by its formats: every kind's blanks and right answer,
// pictures and their failures, a run stopped early, shuffled variants.

#include "support/ScriptedRandom.h"
#include "support/TaskBuilders.h"
#include "text/Cp1251.h"
#include "ui/results/DetailReportBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <malloc.h>
#include <memory>

using namespace tevrix;
using namespace tevrix::testing;

namespace {

// Qt's plain text puts this character where an inline image stands, so a line equal to kPicture
// marks a picture in the report.
const QString kPicture = QString(QChar::ObjectReplacementCharacter);
// The report draws a number answer as a blank of 27 underscores and a text answer as a blank of
// 42, as the eachKind rows expect.
const QString kNumberBlank = QString(27, '_');
const QString kTextBlank = QString(42, '_');

// The question is stored as CP1251 bytes, the encoding the task reads. The task is taken and
// returned by value, so a builder's result can be wrapped inline in a list of tasks.
TTask WithQuestion(TTask task, const std::string& question, int points = 1) {
    task.Question.Bytes = Utf8ToCp1251(question);
    task.Points = points;
    return task;
}

// One run of a test and the report built from it.
class ReportRun {
public:
    // The report's first line echoes this path after "Тест: ", and the formats test looks that
    // line up by its whole text.
    ReportRun() { m_test.FileName = "/home/teacher/Дроби.tvf"; }

    TTest& Test() { return m_test; }
    TTaskList& Tasks() { return m_tasks; }
    TResultTest& Record() { return m_record; }
    const QStringList& Messages() const { return m_messages; }

    // Every task in file order, each with `verdict` in the result mask.
    void AskAll(int verdict = 1) {
        // TaskOrder is the identity, so report number N is the N-th task of the file. Verdict 1
        // gives a "верно!" header and 0 gives "ошибка!" in the tests below.
        m_record = TResultTest::Create(static_cast<int>(m_tasks.size()));
        for (int i = 0; i < static_cast<int>(m_tasks.size()); ++i) {
            m_record.TaskOrder.push_back(i);
            m_record.SetResultMask(i, verdict);
        }
    }

    // The locale's ',' is why 1.5 is printed "1,5". Messages from the builder go into m_messages.
    // The document is kept in m_document, so the returned reference stays good until the next
    // Build replaces it.
    QTextDocument& Build(RandomSource& random) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(16);
        DetailReportContext context{random, TextLocale{{}, ','},
                                    [this](const QString& text) { m_messages << text; }, font};
        m_document = DetailReportBuilder(m_test, m_tasks, std::move(context)).Build(m_record);
        return *m_document;
    }
    // Uses a ScriptedRandom with no script. With it, wholeReport still records the variant order
    // 0, 1, 2.
    QTextDocument& Build() {
        ScriptedRandom still;
        return Build(still);
    }
    // The report ends with a newline, so the split list ends in an empty string after "Конец".
    QStringList Lines(RandomSource& random) { return Build(random).toPlainText().split('\n'); }
    QStringList Lines() { return Build().toPlainText().split('\n'); }

    // Writes into the test's TempDir, where the builder resolves each task's PictureFile. A failed
    // QVERIFY here returns only from this helper, though the test is still marked failed.
    void WritePicture(const std::string& name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(QString::fromStdString(m_test.TempDir + name), "PNG"));
    }

private:
    TTest m_test;
    TTaskList m_tasks;
    TResultTest m_record;
    QStringList m_messages;
    // Owns the last built report; the next Build replaces it.
    std::unique_ptr<QTextDocument> m_document;
};

// The lines of one task: from its header up to the next header or the end.
QStringList TaskLines(const QStringList& lines, int number) {
    // The trailing " - " keeps task 1 from matching the header of task 10 or later.
    const QString header = QStringLiteral("Задание # %1 - ").arg(number);
    qsizetype first = 0;
    // When no header matches, first ends at lines.size() and mid returns an empty list.
    // runStoppedAfterTheFirstOfFive checks for that before reading first().
    while (first < lines.size() && !lines[first].startsWith(header))
        ++first;
    qsizetype last = first + 1;
    // The scan stops at the next header or at "Конец", so a task's trailing empty line belongs to
    // it. In wholeReport, task 1 runs from its header to the "" just before "Конец".
    while (last < lines.size() && !lines[last].startsWith("Задание # ") && lines[last] != "Конец")
        ++last;
    return lines.mid(first, last - first);
}

// Returns the first block whose whole text equals `text`, or an invalid block when none does.
QTextBlock BlockOf(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block;
    return {};
}

QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
    // Only the first fragment's format is read, so a block that changes format partway reports its
    // start.
    return BlockOf(document, text).begin().fragment().charFormat();
}

} // namespace

class DetailReportBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // The whole report of a one-task run, opening and closing included.
    void wholeReport() {
        ReportRun run;
        run.Test().Title = "Дроби, 5 класс";
        // In {0, 1, 0} only the second variant is right, so the answer line reads "2;". The 2
        // points show as "(2 б.)".
        run.Tasks() = {WithQuestion(VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}),
                                    "Сколько будет 2 + 2?", 2)};
        run.AskAll();
        QCOMPARE(run.Build().toPlainText(), QString("Тест: /home/teacher/Дроби.tvf\n"
                                                    "Дроби, 5 класс\n"
                                                    "\n"
                                                    "Задание # 1 - верно!\n"
                                                    "Вопрос:\n"
                                                    "Сколько будет 2 + 2?\n"
                                                    "\n"
                                                    "Выберите один из 3 вариантов ответа:\n"
                                                    "1) A\n"
                                                    "2) B\n"
                                                    "3) C\n"
                                                    "\n"
                                                    "Верный ответ (2 б.): 2;\n"
                                                    "\n"
                                                    "Конец\n"));
        // Without shuffling, the builder records the variants in their file order.
        QCOMPARE(run.Record().VariantOrder, (std::vector<int32_t>{0, 1, 2}));
    }

    void eachKind_data() {
        // Kinds 61, 62 and 71 are extra cases of kinds 6 and 7; the switch in eachKind maps each
        // to its task.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("body");
        // The task is {1, 0, 1}: of the two right variants only the third is named.
        QTest::newRow("1 one choice, the last right one counts")
            << 1 << QStringList{"Выберите один из 3 вариантов ответа:",
                                "1) A",
                                "2) B",
                                "3) C",
                                "",
                                "Верный ответ (1 б.): 3;"};
        // The task is {1, 0, 2}: every non-zero entry is listed, here variants 1 and 3.
        QTest::newRow("2 several choices")
            << 2
            << QStringList{"Выберите несколько из 3 вариантов ответа:",
                           "1) A",
                           "2) B",
                           "3) C",
                           "",
                           "Верные ответы (1 б.): 1; 3; "};
        // The task is {2, 3, 1}: each variant's place is printed on its own tab-led line, in
        // variant order.
        QTest::newRow("3 ordering")
            << 3
            << QStringList{"Укажите порядок следования всех 3 вариантов ответа:",
                           "__ A",
                           "__ B",
                           "__ C",
                           "",
                           "Верные ответы (1 б.): ",
                           "\t2; ",
                           "\t3; ",
                           "\t1; "};
        // MatchingTask({3, 1}, 3) gives two variants A and B, matched against three items a, b and
        // c. The answers 3 and 1 follow the variants.
        QTest::newRow("4 matching worth 3")
            << 4
            << QStringList{"Укажите соответствие для всех 2 вариантов ответа:",
                           "1) a",
                           "2) b",
                           "3) c",
                           "",
                           "__ A",
                           "__ B",
                           "",
                           "Верные ответы (3 б.): ",
                           "\t3; ",
                           "\t1; "};
        // The task is {1, 2, 0}: 1 prints "Да", 2 prints "Нет", and 0 prints nothing between the
        // tab and ';'.
        QTest::newRow("5 true or false")
            << 5
            << QStringList{"Укажите истинность или ложность вариантов ответа:",
                           "__ A",
                           "__ B",
                           "__ C",
                           "",
                           "Верные ответы (1 б.): ",
                           "\tДа; ",
                           "\tНет; ",
                           "\t; "};
        // A range prints as "от 1,5 до 2,5". Equal bounds such as {7, 7} print as the single
        // number. Because the order is free, the line carries the note about order.
        QTest::newRow("6 two numbers, order not mattering")
            << 6
            << QStringList{"Запишите число:", "x = " + kNumberBlank, "y = " + kNumberBlank, "",
                           "Верные ответы (3 б.) (порядок не имеет значения):  от 1,5 до 2,5; 7;"};
        // Without labels, each blank is led by a single space.
        QTest::newRow("6 one number") << 61
                                      << QStringList{"Запишите число:", " " + kNumberBlank, "",
                                                     "Верный ответ (1 б.):  0,25;"};
        // Here the header reads "(1 б.) :", with a space before the colon, and 1e20 prints as
        // "1E20".
        QTest::newRow("6 two numbers in order")
            << 62
            << QStringList{"Запишите число:", " " + kNumberBlank, " " + kNumberBlank, "",
                           "Верные ответы (1 б.) :  от -1 до 1; 1E20;"};
        // Of the two accepted answers, split at "\r\n", only "Москва" is shown.
        QTest::newRow("7 text: the first accepted answer")
            << 7
            << QStringList{"Запишите ответ:", kTextBlank, "", "Верный ответ (1 б.): \"Москва\"."};
        QTest::newRow("7 text without answers")
            << 71 << QStringList{"Запишите ответ:", kTextBlank, "", "Верный ответ (1 б.): \"\"."};
        // Without a picture, a point task has no right-answer section at all.
        QTest::newRow("8 point without a picture: nothing more")
            << 8 << QStringList{"Укажите место на изображении:"};
        // The answer line of a word task starts with the task's own number, here 1.
        QTest::newRow("9 compose a word") << 9
                                          << QStringList{"Составьте слово:", "КОТ -> " + kTextBlank,
                                                         "1) Верные ответы (2 б.): \"КОТ\"."};
    }
    void eachKind() {
        QFETCH(int, kind);
        QFETCH(QStringList, body);
        TTask task;
        switch (kind) {
        case 1: task = VariantTask(TaskKind::tkSingleChoice, {1, 0, 1}); break;
        case 2: task = VariantTask(TaskKind::tkMultipleChoice, {1, 0, 2}); break;
        case 3: task = VariantTask(TaskKind::tkOrdering, {2, 3, 1}); break;
        case 4: task = MatchingTask({3, 1}, 3); break;
        case 5: task = VariantTask(TaskKind::tkTrueFalse, {1, 2, 0}); break;
        case 6: task = NumberTask({{1.5, 2.5}, {7, 7}}, false, {"x =", "y ="}); break;
        case 61: task = NumberTask({{0.25, 0.25}}, true); break;
        case 62: task = NumberTask({{-1, 1}, {1e20, 1e20}}, true); break;
        case 7: task = TextTask("Москва\r\nмосква"); break;
        case 71: task = TextTask(""); break;
        case 8: task = PointTask({{1, 1, 5, 5}}); break;
        case 9: task = WordTask("КОТ"); break;
        }
        // These point values match the "(N б.)" in each row: 3 for matching and for the unordered
        // two numbers, 2 for the word, and 1 for the rest, kinds 61 and 62 included.
        const int points = kind == 4 || kind == 6 ? 3 : kind == 9 ? 2 : 1;
        ReportRun run;
        run.Tasks() = {WithQuestion(task, "Вопрос задачи", points)};
        // Every task is marked wrong, so each row expects the "ошибка!" header.
        run.AskAll(0);
        QStringList expected{"Задание # 1 - ошибка!", "Вопрос:", "Вопрос задачи", ""};
        // Every task ends with an empty line before "Конец".
        expected << body << "";
        QCOMPARE(TaskLines(run.Lines(), 1), expected);
        // No row has a picture, so the builder sends no messages.
        QVERIFY(run.Messages().isEmpty());
    }

    // Stopped after the first of five: every task is reported, the ones
    // never reached as errors with their questions and right answers.
    void runStoppedAfterTheFirstOfFive() {
        ReportRun run;
        run.Tasks() = {WithQuestion(TextTask("Волга"), "Самая длинная река Европы?"),
                       WithQuestion(VariantTask(TaskKind::tkSingleChoice, {0, 1}), "Выбор"),
                       WithQuestion(NumberTask({{3, 3}}, true), "Сколько?"),
                       WithQuestion(VariantTask(TaskKind::tkTrueFalse, {2, 1}), "Верно ли"),
                       WithQuestion(WordTask("ДОМ"), "Слово")};
        run.Record() = TResultTest::Create(5);
        // Position 1 asks task 3 ("Верно ли"). Positions 2 to 5 ask tasks 0, 4, 1 and 2, and the
        // report numbers tasks by position.
        run.Record().TaskOrder = {3, 0, 4, 1, 2};
        run.Record().SetResultMask(3, 1); // the first position's task, answered right
        const QStringList lines = run.Lines();
        QCOMPARE(TaskLines(lines, 1).mid(0, 3),
                 (QStringList{"Задание # 1 - верно!", "Вопрос:", "Верно ли"}));
        QCOMPARE(TaskLines(lines, 1).mid(7, 4),
                 (QStringList{"", "Верные ответы (1 б.): ", "\tНет; ", "\tДа; "}));
        const QList<QStringList> rest{
            {"Задание # 2 - ошибка!", "Самая длинная река Европы?",
             "Верный ответ (1 б.): \"Волга\"."},
            {"Задание # 3 - ошибка!", "Слово", "3) Верные ответы (1 б.): \"ДОМ\"."},
            {"Задание # 4 - ошибка!", "Выбор", "Верный ответ (1 б.): 2;"},
            {"Задание # 5 - ошибка!", "Сколько?", "Верный ответ (1 б.):  3;"}};
        // Each unreached task is checked for its header first, then for its question and answer
        // anywhere in its lines.
        for (int n = 2; n <= 5; ++n) {
            const QStringList task = TaskLines(lines, n);
            const QStringList& want = rest[n - 2];
            QVERIFY2(!task.isEmpty() && task.first() == want[0], qPrintable(want[0]));
            QVERIFY2(task.contains(want[1]), qPrintable(want[1]));
            QVERIFY2(task.contains(want[2]), qPrintable(want[2]));
        }
        // Even a run stopped early closes the report exactly once.
        QCOMPARE(lines.count("Конец"), 1);
    }

    // With shuffled variants the right answer names the printed numbers.
    void shuffledVariantsKeepTheirNumbers() {
        ReportRun run;
        run.Test().RandomVariantOrder = true;
        // Only variant A is right, so the printed number of A is the answer.
        run.Tasks() = {WithQuestion(VariantTask(TaskKind::tkSingleChoice, {1, 0, 0, 0}), "Q")};
        run.AskAll();
        ScriptedRandom random({3, 0}); // seven exchanges of the first and last slot
        const QStringList body = TaskLines(run.Lines(random), 1).mid(5, 6);
        QCOMPARE(body,
                 (QStringList{"1) D", "2) B", "3) C", "4) A", "", "Верный ответ (1 б.): 4;"}));
        // Slot i shows variant VariantOrder[i]: slot 0 shows D (3) and slot 3 shows A (0), which
        // is why the answer is 4.
        QCOMPARE(run.Record().VariantOrder, (std::vector<int32_t>{3, 1, 2, 0}));
        // The builder reseeds the source once for this run of one shuffled task.
        QCOMPARE(random.Reseeds, 1);
    }

    void pictures() {
        ReportRun run;
        run.WritePicture("river.png", {40, 30});
        run.WritePicture("map.png", {40, 30});
        TTask choice = WithQuestion(VariantTask(TaskKind::tkSingleChoice, {1}), "Q1");
        choice.PictureFile = "river.png";
        TTask point = WithQuestion(PointTask({{10, 5, 20, 15}}), "Q2");
        point.PictureFile = "map.png";
        run.Tasks() = {choice, point};
        run.AskAll();
        QTextDocument& document = run.Build();
        const QStringList lines = document.toPlainText().split('\n');
        // A choice task's picture follows the question under an "Изображение:" line.
        QCOMPARE(TaskLines(lines, 1).mid(1, 6),
                 (QStringList{"Вопрос:", "Q1", "Изображение:", kPicture, "",
                              "Выберите один из 1 вариантов ответа:"}));
        // A point task shows its picture twice: once after the prompt and once after the answer
        // label.
        QCOMPARE(TaskLines(lines, 2).mid(4),
                 (QStringList{"Укажите место на изображении:", kPicture, "",
                              "Верный ответ (1 б.):", kPicture, ""}));
        QVERIFY(run.Messages().isEmpty());

        // The second picture of the point task, the last of the report,
        // shows its area.
        QTextBlock marked;
        // The last picture block of the report is the answer picture of the point task.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.text() == kPicture)
                marked = block;
        const QTextImageFormat format = marked.begin().fragment().charFormat().toImageFormat();
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        QCOMPARE(image.size(), QSize(40, 30));
        // With the area {10, 5, 20, 15}, (10, 5) and (19, 14) are red while (20, 15) is white. The
        // right and bottom bounds are therefore exclusive, and the picture keeps its 40 × 30 size.
        QCOMPARE(image.pixelColor(10, 5), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(19, 14), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(20, 15), QColor(Qt::white));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        int green = 0;
        // The inside of the area, x 11 to 18 and y 6 to 13, holds 64 pixels. A hatch colours only
        // some of them green.
        for (int y = 6; y < 14; ++y)
            for (int x = 11; x < 19; ++x)
                green += image.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
        QVERIFY2(green > 10 && green < 64, "a cross hatch, neither empty nor solid");
    }

    // A report of more pictures than one task may show keeps only some of
    // them made: the rest are made again when they are drawn.
    void manyLargePicturesAreMadeWhenDrawn() {
        constexpr int kTasks = 24; // 24 × 15.3 MiB, more than twice the bound
        ReportRun run;
        for (int i = 0; i < kTasks; ++i) {
            QImage picture(2000, 2000, QImage::Format_RGB32);
            // Each picture gets its own shade, i × 10 from 0 to 230, so the loop below can tell
            // which picture came back.
            picture.fill(QColor(i * 10, 0, 0));
            QVERIFY(picture.save(QString::fromStdString(run.Test().TempDir) +
                                 QString("p%1.png").arg(i)));
            TTask task = WithQuestion(VariantTask(TaskKind::tkSingleChoice, {1}), "Q");
            task.PictureFile = "p" + std::to_string(i) + ".png";
            run.Tasks().push_back(task);
        }
        run.AskAll();
        // glibc's mallinfo2: uordblks is the memory in allocated heap blocks and hblkhd the memory
        // in mmapped blocks, so their sum measures what the report holds.
        const auto inUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
        const size_t before = inUse();
        QTextDocument& document = run.Build();
        int task = 0;
        // Every picture is fetched in report order. One that is no longer held must be made again
        // with the right content.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.text() != kPicture)
                continue;
            const QString name = block.begin().fragment().charFormat().toImageFormat().name();
            const QImage image =
                document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            QCOMPARE(image.size(), QSize(2000, 2000));
            QCOMPARE(image.pixelColor(1000, 1000), QColor(task * 10, 0, 0));
            ++task;
        }
        QCOMPARE(task, kTasks);
        // Keeping all 24 pictures made would take about 24 × 15.26 ≈ 366 MiB, well above the 200
        // MiB allowed.
        const double held = (inUse() - before) / 1048576.0;
        QVERIFY2(held < 200, qPrintable(QString("the report holds %1 MiB").arg(held)));
        QVERIFY(run.Messages().isEmpty());
    }

    void pictureThatCannotBeLoaded_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        // The missing file is never written. The damaged one holds bytes that are not a picture.
        // The name leading out of the folder has to fail as well.
        QTest::newRow("missing") << "gone.png" << false;
        QTest::newRow("damaged") << "broken.png" << true;
        QTest::newRow("outside the folder") << "../x.png" << false;
    }
    void pictureThatCannotBeLoaded() {
        QFETCH(QString, file);
        QFETCH(bool, present);
        ReportRun run;
        if (present) {
            QFile broken(QString::fromStdString(run.Test().TempDir) + file);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture");
        }
        TTask choice = WithQuestion(VariantTask(TaskKind::tkSingleChoice, {1}), "Q1");
        choice.PictureFile = file.toStdString();
        TTask point = WithQuestion(PointTask({{1, 1, 2, 2}}), "Q2");
        point.PictureFile = file.toStdString();
        run.Tasks() = {choice, point};
        run.AskAll();
        const QStringList lines = run.Lines();
        // The choice task keeps its "Изображение:" line, followed by an empty line where the
        // picture would be.
        QCOMPARE(TaskLines(lines, 1).mid(3, 3),
                 (QStringList{"Изображение:", "", "Выберите один из 1 вариантов ответа:"}));
        // The point task stops after its prompt: with no picture there is neither a picture nor an
        // answer.
        QCOMPARE(TaskLines(lines, 2).mid(4), (QStringList{"Укажите место на изображении:", ""}));
        // One message comes for each of the two tasks.
        QCOMPARE(run.Messages(),
                 (QStringList{"Ошибка загрузки изображения!", "Ошибка загрузки изображения!"}));
    }

    void formats() {
        ReportRun run;
        run.Tasks() = {WithQuestion(TextTask("да"), "Q")};
        run.AskAll();
        QTextDocument& document = run.Build();
        const QTextCharFormat file = FormatOf(document, "Тест: /home/teacher/Дроби.tvf");
        QVERIFY(file.fontItalic());
        QCOMPARE(file.foreground().color(), QColor(128, 128, 128));
        // The file line is italic and grey.
        QCOMPARE(file.fontPointSize(), 10.0); // 2 points below the 12 of the question font
        // Title is left unset here, yet a block reading exactly "Тест" is expected, centred, bold
        // and 12 pt.
        const QTextBlock title = BlockOf(document, "Тест");
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(title.begin().fragment().charFormat().fontPointSize(), 12.0);
        // The block after the title is left-aligned again, so the centring does not carry on.
        QCOMPARE(title.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        const QTextCharFormat header = FormatOf(document, "Задание # 1 - верно!");
        // A task header is dark red, underlined and bold. The answer line below is green, and
        // "Конец" is centred.
        QCOMPARE(header.foreground().color(), QColor(128, 0, 0));
        QVERIFY(header.fontUnderline());
        QCOMPARE(header.fontWeight(), int(QFont::Bold));
        QCOMPARE(FormatOf(document, "Верный ответ (1 б.): \"да\".").foreground().color(),
                 QColor(0, 128, 0));
        QCOMPARE(BlockOf(document, "Конец").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
    }
};

QTEST_MAIN(DetailReportBuilderTest)
#include "DetailReportBuilderTest.moc"
