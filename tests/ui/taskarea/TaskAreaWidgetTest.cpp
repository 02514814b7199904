// SPDX-License-Identifier: GPL-3.0-or-later
// The task area driven by a pupil's clicks and keys: every kind answered and
// read back as the evaluation takes it, and the rules of the answer forms.
#include "TaskAreaFixture.h"
#include "rules/AnswerEvaluation.h"
#include "support/TaskBuilders.h"
#include "text/TextLocale.h"
#include "ui/richtext/QuestionPicture.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/taskarea/ShowQuestionImageForm.h"
#include "ui/taskarea/VariantGrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextBlock>

#include <functional>

namespace tevrix {

using testing::TaskAreaFixture;

namespace {

// Counts the key presses that reach a control.
class KeyRecorder : public QObject {
public:
    // Each key press that reaches the watched object adds one.
    int Presses = 0;

protected:
    // Returning false passes every event on to its target, so the recorder only counts and never
    // consumes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++Presses;
        return false;
    }
};

// An empty `Order` leaves the default order of slots, and `Picture` writes a 200 by 150 picture
// for the task. A null `Input` leaves the form untouched. `AllRight` is the result the evaluation
// must give for the answer read back.
struct AnswerCase {
    const char* Name;
    std::function<TTask()> MakeTask;
    std::vector<int32_t> Order;
    bool Picture = false;
    std::function<void(TaskAreaFixture&)> Input;
    QString Expected; // "word:" + the shuffled word when empty
    bool AllRight = false;
};

TTask ThreeVariants(TaskKind kind, std::initializer_list<int> values) {
    return testing::VariantTask(kind, values);
}

// The list is built once and shared, so `AnswersReadBack_data` and `AnswersReadBack` can refer to
// a case by its index. The digit that starts each name is the task kind.
const std::vector<AnswerCase>& AnswerCases() {
    using F = TaskAreaFixture;
    static const std::vector<AnswerCase> cases = {
        // Slot s shows variant Order[s]: the right variant 1 is in slot 2.
        {"1 mouse right",
         [] {
             return ThreeVariants(TaskKind::tkSingleChoice, {0, 1, 0});
         },
         {2, 0, 1},
         false,
         [](F& f) { QTest::mouseClick(f.Radio(2), Qt::LeftButton); },
         "single:2",
         true},
        {"1 keys wrong",
         [] {
             // Typing 1 chooses slot 0, which with the order `{2, 0, 1}` shows variant 2, a wrong
             // one.
             return ThreeVariants(TaskKind::tkSingleChoice, {0, 1, 0});
         },
         {2, 0, 1},
         false,
         [](F& f) { f.Type("1"); },
         "single:0",
         false},
        {"1 untouched",
         [] {
             // With nothing chosen, the answer reads "none" and the evaluation counts it as wrong.
             return ThreeVariants(TaskKind::tkSingleChoice, {0, 1, 0});
         },
         {},
         false,
         nullptr,
         "single:none",
         false},
        {"2 mouse right",
         [] {
             // Ticking slots 0 and 2 matches the values `{1, 0, 1}` exactly.
             return ThreeVariants(TaskKind::tkMultipleChoice, {1, 0, 1});
         },
         {},
         false,
         [](F& f) {
             QTest::mouseClick(f.Check(0), Qt::LeftButton);
             QTest::mouseClick(f.Check(2), Qt::LeftButton);
         },
         "ticked:1,0,1",
         true},
        {"2 keys wrong",
         [] {
             // Typing 2 ticks only slot 1, the one variant that must stay unticked.
             return ThreeVariants(TaskKind::tkMultipleChoice, {1, 0, 1});
         },
         {},
         false,
         [](F& f) { f.Type("2"); },
         "ticked:0,1,0",
         false},
        {"2 untouched",
         [] {
             return ThreeVariants(TaskKind::tkMultipleChoice, {1, 0, 1});
         },
         {},
         false,
         nullptr,
         "ticked:0,0,0",
         false},
        {"3 mouse right",
         [] {
             // Entries count from 0 while the values count from 1, so values `{2, 3, 1}` want
             // entries 1, 2 and 0.
             return ThreeVariants(TaskKind::tkOrdering, {2, 3, 1});
         },
         {},
         false,
         [](F& f) {
             F::ChooseByMouse(f.List(0), 1);
             F::ChooseByMouse(f.List(1), 2);
             F::ChooseByMouse(f.List(2), 0);
         },
         "entries:1,2,0",
         true},
        {"3 keys right",
         [] {
             // Each press of a slot's digit moves its list one entry on, starting from entry 0. So
             // "11" leaves slot 0 at entry 1, "222" leaves slot 1 at entry 2, and "3" leaves slot
             // 2 at entry 0.
             return ThreeVariants(TaskKind::tkOrdering, {2, 3, 1});
         },
         {},
         false,
         [](F& f) { f.Type("112223"); },
         "entries:1,2,0",
         true},
        {"3 untouched",
         [] {
             return ThreeVariants(TaskKind::tkOrdering, {2, 3, 1});
         },
         {},
         false,
         nullptr,
         "entries:-1,-1,-1",
         false},
        {"4 mouse right",
         [] {
             return testing::MatchingTask({2, 3, 1}, 3);
         },
         {},
         false,
         [](F& f) {
             F::ChooseByMouse(f.List(0), 1);
             F::ChooseByMouse(f.List(1), 2);
             F::ChooseByMouse(f.List(2), 0);
         },
         "entries:1,2,0",
         true},
        {"4 keys wrong",
         [] {
             // One press of 1 sets slot 0 to entry 0 and leaves the other two lists without a
             // choice.
             return testing::MatchingTask({2, 3, 1}, 3);
         },
         {},
         false,
         [](F& f) { f.Type("1"); },
         "entries:0,-1,-1",
         false},
        {"5 keys right",
         [] {
             // Entry 1 is yes and entry 2 is no, after the blank entry 0. So "11", "222" and "33"
             // give 1, 2 and 1, matching the values.
             return ThreeVariants(TaskKind::tkTrueFalse, {1, 2, 1});
         },
         {},
         false,
         [](F& f) { f.Type("1122233"); },
         "entries:1,2,1",
         true},
        {"5 mouse wrong",
         [] {
             // Entry 2 in slot 0 answers no where the value 1 wants yes.
             return ThreeVariants(TaskKind::tkTrueFalse, {1, 2, 1});
         },
         {},
         false,
         [](F& f) { F::ChooseByMouse(f.List(0), 2); },
         "entries:2,-1,-1",
         false},
        {"6 keys right",
         [] {
             // The typed full stop reads back as a comma, the separator the evaluation below uses.
             // Tab moves the typing to the second field, and fields are joined with "|".
             return testing::NumberTask({{1.5, 1.5}, {2, 3}}, true, {"x =", "y ="});
         },
         {},
         false,
         [](F& f) {
             f.Type("1.5");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             f.Type("2");
         },
         "numbers:1,5|2",
         true},
        {"6 mouse wrong",
         [] {
             return testing::NumberTask({{1.5, 1.5}, {2, 3}}, true);
         },
         {},
         false,
         [](F& f) {
             // Clicking the second field leaves the first one empty, which reads back as nothing
             // before the "|".
             QTest::mouseClick(f.NumberField(1), Qt::LeftButton);
             f.Type("9");
         },
         "numbers:|9",
         false},
        {"7 keys right",
         [] { return testing::TextTask("abc"); },
         {},
         false,
         [](F& f) { f.Type(" abc "); },
         "text:[ abc ]",
         true},
        {"7 untouched",
         [] { return testing::TextTask("abc"); },
         {},
         false,
         nullptr,
         "text:[]",
         false},
        {"8 mouse right",
         [] {
             // A click at 40, 50 falls inside the area 10..100 by 10..100.
             return testing::PointTask({{10, 10, 100, 100}});
         },
         {},
         true,
         [](F& f) { QTest::mouseClick(f.Image(), Qt::LeftButton, {}, QPoint(40, 50)); },
         "point:40,50",
         true},
        {"8 mouse wrong",
         [] {
             // A click at 150, 120 lies outside the area on both axes.
             return testing::PointTask({{10, 10, 100, 100}});
         },
         {},
         true,
         [](F& f) { QTest::mouseClick(f.Image(), Qt::LeftButton, {}, QPoint(150, 120)); },
         "point:150,120",
         false},
        {"8 untouched",
         [] {
             // No click leaves no point at all.
             return testing::PointTask({{10, 10, 100, 100}});
         },
         {},
         true,
         nullptr,
         "point:none",
         false},
        {"9 mouse right",
         [] { return testing::WordTask("ЗЕМЛЯ"); },
         {},
         false,
         [](F& f) { f.ComposeByMouse("ЗЕМЛЯ"); },
         "word:ЗЕМЛЯ",
         true},
        {"9 keys right",
         [] { return testing::WordTask("ЗЕМЛЯ"); },
         {},
         false,
         [](F& f) { f.ComposeByKeyboard("ЗЕМЛЯ"); },
         "word:ЗЕМЛЯ",
         true},
        {"9 untouched", [] { return testing::WordTask("ЗЕМЛЯ"); }, {}, false, nullptr, {}, false},
    };
    return cases;
}

} // namespace

class TaskAreaWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture for every test function and every data row.
    void init() { m_fixture = std::make_unique<TaskAreaFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void AnswersReadBack_data();
    void AnswersReadBack();
    void OrderingConflictBlocksTheCheck();
    void DigitKeys_data();
    void DigitKeys();
    void DigitKeyOfADisabledSlotReachesTheFocusedControl();
    void NumberFilter_data();
    void NumberFilter();
    void PastedTextIsNotFiltered();
    void EditingKeysOfANumberField();
    void PointWithThePictureScrolled();
    void RightClickOnThePictureDoesNothing();
    void GridRowsAndColumns_data();
    void GridRowsAndColumns();
    void ListsWithTheWindowSettingsMargins_data();
    void ListsWithTheWindowSettingsMargins();
    void NumberFieldsCentredInTheirArea();
    void TabOrderFollowsTheScreen();
    void GridFollowsTheSplitter();
    void ZoomReachesEveryText();
    void PromptLine_data();
    void PromptLine();
    void IdleState();
    void StartPictureStaysUntilTheFirstTask();
    void ListsShareOneWidthAndHoldNothingUnused();
    void MissingPictureLeavesNoPicture();
    void PointTaskWithoutPictureCannotBeAnswered();
    void RightAnswerColoursAndTheirRestoring();
    void RightAnswerAreasOnThePicture();
    void LinksDoNotOpen();
    void CommandsComeOutAsSignals();
    void MediaPanelOnlyForATaskWithMedia();
    void AreaOfFocusOnlyDuringARun();
    void EnlargedPicture();
    void RedrawingSuspendedWhileATaskIsBuilt();

private:
    TaskAreaFixture& F() { return *m_fixture; }
    std::unique_ptr<TaskAreaFixture> m_fixture;
};

// Each row carries only the case's index and is named after the case.
void TaskAreaWidgetTest::AnswersReadBack_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < AnswerCases().size(); ++i)
        QTest::newRow(AnswerCases()[i].Name) << int(i);
}

void TaskAreaWidgetTest::AnswersReadBack() {
    QFETCH(int, index);
    const AnswerCase& c = AnswerCases()[size_t(index)];
    // Only the point cases get a picture file; the others pass an empty path.
    const std::string picture =
        c.Picture ? F().WritePicture("picture.png", QSize(200, 150)) : std::string();
    F().Show(c.MakeTask(), c.Order, picture);
    // Before any input the check is off for every kind.
    QVERIFY(!F().Area->CheckEnabled());
    if (c.Input)
        c.Input(F());
    QString expected = c.Expected;
    // An untouched word reads back as the shuffle shown on screen. Replaying `ShuffleWord` with
    // the scripted numbers gives that text only when the panel shuffled with the same numbers. The
    // shuffle must also differ from the word itself, or the untouched case would match the right
    // answer.
    if (expected.isEmpty()) {
        testing::ScriptedRandom same{{3, 1, 4, 1, 5, 9, 2, 6}};
        expected = "word:" + TWordPanel::ShuffleWord(QString::fromStdString(F().Task.Word), same);
        QVERIFY(expected != "word:" + QString::fromStdString(F().Task.Word));
    }
    const EnteredAnswer answer = F().Area->ReadAnswer(F().Task);
    QCOMPARE(TaskAreaFixture::Describe(answer), expected);
    TextLocale locale;
    locale.DecimalSeparator = ',';
    // The evaluation uses a comma as the separator, so "1,5" from the number case counts as right.
    QCOMPARE(EvaluateAnswer(F().Task, F().Order, answer, locale).AllRight, c.AllRight);
    // Touching the answer enables the check; an untouched form leaves it off.
    QCOMPARE(F().Area->CheckEnabled(), bool(c.Input));
}

// Slots 0 and 2 both given position 1 are marked "?" and block the check, even though the pupil
// has touched the answer. Moving slot 2 to position 2 removes both marks and turns the check back
// on.
void TaskAreaWidgetTest::OrderingConflictBlocksTheCheck() {
    F().Show(testing::VariantTask(TaskKind::tkOrdering, {1, 2, 3}));
    const auto mark = [this](int slot) {
        return F().Find<QLabel>(QStringLiteral("VariantLabel1_%1").arg(slot))->text();
    };
    TaskAreaFixture::ChooseByMouse(F().List(0), 1);
    QVERIFY(F().Area->CheckEnabled());
    TaskAreaFixture::ChooseByMouse(F().List(2), 1);
    QCOMPARE(mark(0), QString("?"));
    QCOMPARE(mark(1), QString());
    QCOMPARE(mark(2), QString("?"));
    QVERIFY(!F().Area->CheckEnabled());
    // The button itself is disabled, not only the area's flag.
    QVERIFY(!F().CheckButton()->isEnabled());
    TaskAreaFixture::ChooseByMouse(F().List(2), 2);
    QCOMPARE(mark(0), QString());
    QCOMPARE(mark(2), QString());
    QVERIFY(F().Area->CheckEnabled());
}

// Digits 1 to 9 pick slots 0 to 8 and 0 picks the tenth. A digit past the last variant does
// nothing, and digits do nothing while no run is on. In the list kinds, each press moves a slot on
// by one entry and wraps past the last one back to entry 0. For example, "3333" with three entries
// goes 0, 1, 2, 0.
void TaskAreaWidgetTest::DigitKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("variants");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 is the tenth slot") << 1 << 10 << true << "0"
                                         << "single:9";
    QTest::newRow("9 is the ninth slot") << 1 << 10 << true << "9"
                                         << "single:8";
    QTest::newRow("a second digit moves the choice") << 1 << 4 << true << "14"
                                                     << "single:3";
    QTest::newRow("0 with four variants") << 1 << 4 << true << "0"
                                          << "single:none";
    QTest::newRow("not during a run") << 1 << 4 << false << "1"
                                      << "single:none";
    // 2 ticks slot 1, 3 ticks slot 2, and the second 2 unticks slot 1 again.
    QTest::newRow("tick and untick") << 2 << 3 << true << "232"
                                     << "ticked:0,0,1";
    QTest::newRow("true/false blank") << 5 << 2 << true << "1"
                                      << "entries:0,-1";
    QTest::newRow("true/false yes") << 5 << 2 << true << "11"
                                    << "entries:1,-1";
    QTest::newRow("true/false no") << 5 << 2 << true << "111"
                                   << "entries:2,-1";
    QTest::newRow("true/false wraps round") << 5 << 2 << true << "1111"
                                            << "entries:0,-1";
    QTest::newRow("ordering wraps round") << 3 << 3 << true << "3333"
                                          << "entries:-1,-1,0";
    QTest::newRow("matching runs over the right-hand items") << 4 << 2 << true << "111"
                                                             << "entries:2,-1";
}

void TaskAreaWidgetTest::DigitKeys() {
    QFETCH(int, kind);
    QFETCH(int, variants);
    QFETCH(bool, running);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    // The variants are the slots given text here, so `variants` sets how many there are.
    TTask task = testing::VariantTask(TaskKind(kind), {});
    for (int i = 0; i < variants; ++i)
        task.Variants[size_t(i)].Bytes = std::string(1, char('A' + i));
    // Matching gets four right-hand items, so its lists have four entries with only two variants,
    // and "111" can reach entry 2.
    if (task.Kind == TaskKind::tkMatching)
        for (int r = 0; r < 4; ++r)
            task.Matches[size_t(r)].Bytes = std::string(1, char('a' + r));
    F().Show(task);
    // The running state is set after the task is shown, so a row can turn digit keys off for the
    // shown task.
    F().Area->SetRunning(running);
    F().Type(keys);
    QCOMPARE(TaskAreaFixture::Describe(F().Area->ReadAnswer(F().Task)), expected);
}

// Four variants give no tenth slot, so "0" is not the area's key and passes on to the focused
// question text. "1" is taken by the area: it checks slot 0, moves the focus to the check button
// and never reaches the text.
void TaskAreaWidgetTest::DigitKeyOfADisabledSlotReachesTheFocusedControl() {
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0, 0, 0}));
    KeyRecorder recorder;
    QWidget* focused = F().Area->findChild<RichTextArea*>("QuestionText");
    focused->installEventFilter(&recorder);
    F().Type("0", focused);
    QCOMPARE(recorder.Presses, 1);
    F().Type("1", focused);
    QCOMPARE(recorder.Presses, 1); // consumed by the area
    QVERIFY(F().Radio(0)->isChecked());
    QVERIFY(F().CheckButton()->hasFocus());
}

void TaskAreaWidgetTest::NumberFilter_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    // A typed full stop or comma becomes the set separator. A second separator, a minus that is
    // not first, and each letter or blank are dropped with one beep each; "1a 2" therefore beeps
    // twice and keeps "12".
    QTest::newRow("full stop becomes comma") << ","
                                             << "1.5"
                                             << "1,5" << 0;
    QTest::newRow("comma stays") << ","
                                 << "1,5"
                                 << "1,5" << 0;
    QTest::newRow("comma becomes full stop") << "."
                                             << "1,5"
                                             << "1.5" << 0;
    QTest::newRow("second separator refused") << ","
                                              << "1,5.2"
                                              << "1,52" << 1;
    QTest::newRow("minus first") << ","
                                 << "-1"
                                 << "-1" << 0;
    QTest::newRow("minus after a digit refused") << ","
                                                 << "1-"
                                                 << "1" << 1;
    QTest::newRow("second minus refused") << ","
                                          << "--1"
                                          << "-1" << 1;
    QTest::newRow("letters and blanks refused") << ","
                                                << "1a 2"
                                                << "12" << 2;
}

void TaskAreaWidgetTest::NumberFilter() {
    QFETCH(QString, separator);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    // The separator is set before the task is shown.
    F().Area->SetDecimalSeparator(separator.front());
    F().Show(testing::NumberTask({{1, 2}}, true));
    F().Type(typed, F().NumberField(0));
    QCOMPARE(F().NumberField(0)->text(), expected);
    QCOMPARE(F().Beeps, beeps);
}

void TaskAreaWidgetTest::PastedTextIsNotFiltered() {
    F().Show(testing::NumberTask({{1, 2}}, true));
    // A platform without a working clipboard cannot run the test, so it is skipped when the text
    // does not come back.
    QApplication::clipboard()->setText("abc");
    if (QApplication::clipboard()->text() != "abc")
        QSKIP("no clipboard on this platform");
    // Pasted text bypasses the number filter: letters land unchanged and no beep sounds.
    QTest::keyClick(F().NumberField(0), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(F().NumberField(0)->text(), QString("abc"));
    QCOMPARE(F().Beeps, 0);
}

// Delete and Backspace edit a number field like any other; X11 gives
// Delete the text DEL, which is a key, not a typed character.
void TaskAreaWidgetTest::EditingKeysOfANumberField() {
    F().Show(testing::NumberTask({{1, 2}}, true));
    QLineEdit* field = F().NumberField(0);
    F().Type("123", field);
    field->setCursorPosition(0);
    // The key event carries the text 0x7F, which must be taken as Delete and not refused as a
    // typed character. With the cursor at 0 it removes the "1".
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    QApplication::sendEvent(field, &del);
    QCOMPARE(field->text(), QString("23"));
    // Position 2 is the end of "23", so Backspace removes the "3".
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString("2"));
    QCOMPARE(F().Beeps, 0);
}

// A 1600 by 1200 picture is larger than the view, so it scrolls. With the view scrolled to 300,
// 200, a click 50, 60 into the view is the picture point 350, 260, inside the area 300..400 by
// 200..300.
void TaskAreaWidgetTest::PointWithThePictureScrolled() {
    const std::string picture = F().WritePicture("large.png", QSize(1600, 1200));
    F().Show(testing::PointTask({{300, 200, 400, 300}}), {}, picture);
    auto* scroll = F().Find<QScrollArea>("PanelImgRect");
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 300);
    scroll->horizontalScrollBar()->setValue(300);
    scroll->verticalScrollBar()->setValue(200);
    QCoreApplication::processEvents();
    // The pupil clicks 50, 60 pixels into the visible part of the picture.
    const QPoint onImage = F().Image()->mapFrom(scroll->viewport(), QPoint(50, 60));
    QTest::mouseClick(F().Image(), Qt::LeftButton, {}, onImage);
    QCOMPARE(TaskAreaFixture::Describe(F().Area->ReadAnswer(F().Task)), QString("point:350,260"));
    QWidget* marker = F().Find<QWidget>("ShapePoint");
    QVERIFY(marker->isVisible());
    // The marker is 11 pixels square, so its middle pixel 5, 5 must sit exactly on the clicked
    // point.
    QCOMPARE(marker->size(), QSize(11, 11));
    QCOMPARE(marker->mapTo(scroll->viewport(), QPoint(5, 5)), QPoint(50, 60));
    TextLocale locale;
    QVERIFY(EvaluateAnswer(F().Task, F().Order, F().Area->ReadAnswer(F().Task), locale).AllRight);
    // A new click moves the one marker.
    QTest::mouseClick(F().Image(), Qt::LeftButton, {}, onImage + QPoint(7, 3));
    QCOMPARE(TaskAreaFixture::Describe(F().Area->ReadAnswer(F().Task)), QString("point:357,263"));
}

// A right click places no point, shows no marker and leaves the check off.
void TaskAreaWidgetTest::RightClickOnThePictureDoesNothing() {
    F().Show(testing::PointTask({}), {}, F().WritePicture("p.png", QSize(100, 100)));
    QTest::mouseClick(F().Image(), Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(TaskAreaFixture::Describe(F().Area->ReadAnswer(F().Task)), QString("point:none"));
    QVERIFY(!F().Find<QWidget>("ShapePoint")->isVisible());
    QVERIFY(!F().Area->CheckEnabled());
}

// `widths` holds the seven laid-out columns. Columns 0, 1, 2 and 5 must match exactly. Column 3,
// the lists, is only a lower bound, and column 4 is computed in the test. A -1 in column 6 asks
// for matching's split, which is computed too. Column 0 is 20 for every kind, and the 40 falls in
// column 1, 2 or 3 by kind.
void TaskAreaWidgetTest::GridRowsAndColumns_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("variants");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("widths"); // the Text and Match columns computed below
    QTest::newRow("one choice of 2 uses 4 rows")
        << 1 << 2 << 0 << 4 << QList<int>{20, 40, 0, 0, 0, 0, 0};
    QTest::newRow("several of 7") << 2 << 7 << 0 << 7 << QList<int>{20, 0, 40, 0, 0, 0, 0};
    QTest::newRow("ordering of 10") << 3 << 10 << 0 << 10 << QList<int>{20, 0, 0, 40, 0, 0, 0};
    QTest::newRow("matching 3 to 5 uses 5 rows")
        << 4 << 3 << 5 << 5 << QList<int>{20, 0, 0, 40, 0, 20, -1};
    QTest::newRow("true/false of 5") << 5 << 5 << 0 << 5 << QList<int>{20, 0, 0, 40, 0, 0, 0};
}

void TaskAreaWidgetTest::GridRowsAndColumns() {
    QFETCH(int, kind);
    QFETCH(int, variants);
    QFETCH(int, matches);
    QFETCH(int, rows);
    QFETCH(QList<int>, widths);
    TTask task = testing::VariantTask(TaskKind(kind), {});
    for (int i = 0; i < variants; ++i)
        task.Variants[size_t(i)].Bytes = "variant " + std::to_string(i);
    for (int r = 0; r < matches; ++r)
        task.Matches[size_t(r)].Bytes = "match " + std::to_string(r);
    F().Show(task);
    auto* grid = F().Find<VariantGrid>("GridPanel");
    QCOMPARE(grid->RowsInUse(), rows);
    const auto laidOut = grid->LaidOutWidths();
    const int width = grid->width();
    for (int c : {0, 1, 2, 5})
        QCOMPARE(laidOut[size_t(c)], widths[c]);
    // The lists' column is at least its width, and wide enough for every
    // list to show its longest entry whole.
    const int lists = laidOut[3];
    if (widths[3] == 0) {
        QCOMPARE(lists, 0);
    } else {
        QVERIFY(lists >= widths[3]);
        for (int i = 0; i < variants; ++i) {
            auto* list = F().Find<QComboBox>(QStringLiteral("VariantComboBox%1").arg(i));
            QVERIFY(list->width() >= list->sizeHint().width());
        }
    }
    if (widths[6] < 0) {
        // Matching takes 20, the lists, 20 and another 10 from the width and gives column 6 half
        // of the rest. For example, a width of 600 with lists of 60 gives (600 - 20 - 60 - 20 -
        // 10) / 2 = 245, and column 4 gets 600 - 20 - 60 - 20 - 245 = 255.
        QCOMPARE(laidOut[6], (width - 20 - lists - 20 - 10) / 2);
        QCOMPARE(laidOut[4], width - 20 - lists - 20 - laidOut[6]);
    } else {
        QCOMPARE(laidOut[6], 0);
        // Without a match column, column 4 takes everything the other columns leave.
        QCOMPARE(laidOut[4], width - widths[0] - widths[1] - widths[2] - lists);
    }
    // Rows in use share the height; the rest have none.
    for (int i = 0; i < VariantGrid::kRows; ++i) {
        auto* text = F().Find<RichTextArea>(QStringLiteral("VariantRE_1_%1").arg(i));
        if (i < rows) {
            QVERIFY(text->isVisible());
            // Each row's text plus 2 must be within a pixel of an equal share. For a grid 400 high
            // with 4 rows, the text is 97 to 99 high.
            QVERIFY(qAbs(text->height() + 2 - grid->height() / rows) <= 1);
            // Rows past the last variant are still shown, but disabled.
            QCOMPARE(text->isEnabled(), i < variants);
        } else {
            QVERIFY(!text->isVisible());
        }
    }
    if (kind == 1)
        for (int i = variants; i < rows; ++i) {
            QVERIFY(F().Radio(i)->isVisible());
            QVERIFY(!F().Radio(i)->isEnabled());
        }
    if (kind >= 3) {
        QStringList entries;
        for (int e = 0; e < F().List(0)->count(); ++e)
            entries.append(F().List(0)->itemText(e));
        // An ordering list offers one position per variant, and a matching list one entry per
        // right-hand item. A true or false list offers three entries: the blank first and "Нет"
        // last.
        const int expected = kind == 3 ? variants : kind == 4 ? matches : 3;
        QCOMPARE(entries.size(), expected);
        QCOMPARE(entries.first(), kind == 5 ? QString() : QString("1"));
        QCOMPARE(entries.last(), kind == 5 ? QString("Нет") : QString::number(expected));
        QCOMPARE(F().List(0)->currentIndex(), -1);
    }
    if (kind == 4)
        for (int r = 0; r < matches; ++r) {
            // Right-hand items are numbered from 1 in their labels, and each shows its own text.
            QCOMPARE(F().Find<QLabel>(QStringLiteral("VariantLabel2_%1").arg(r))->text(),
                     QString::number(r + 1));
            auto* match = F().Find<RichTextArea>(QStringLiteral("VariantRE_2_%1").arg(r));
            QCOMPARE(match->toPlainText(), QStringLiteral("match %1").arg(r));
            QVERIFY(match->isVisible());
        }
}

void TaskAreaWidgetTest::ListsWithTheWindowSettingsMargins_data() {
    QTest::addColumn<bool>("windowSettings");
    QTest::newRow("grid's own centring") << false;
    QTest::newRow("window settings margins") << true;
}

// The six rows split the grid's height by integer division. With window settings, a list sits at
// half a row minus half its height minus 1; otherwise it is centred in its band. For example, a
// grid 300 high and lists 24 high give 12 and 13.
void TaskAreaWidgetTest::ListsWithTheWindowSettingsMargins() {
    QFETCH(bool, windowSettings);
    F().Area->SetUseWindowSettings(windowSettings);
    F().Show(testing::VariantTask(TaskKind::tkOrdering, {1, 2, 3, 4, 5, 6}));
    auto* grid = F().Find<VariantGrid>("GridPanel");
    const int rows = grid->RowsInUse();
    QCOMPARE(rows, 6);
    for (int i = 0; i < rows; ++i) {
        QComboBox* list = F().List(i);
        const int rowTop = i * grid->height() / rows;
        const int rowHeight = (i + 1) * grid->height() / rows - rowTop;
        const int expected = windowSettings ? (grid->height() / rows) / 2 - list->height() / 2 - 1
                                            : (rowHeight - list->height()) / 2;
        QCOMPARE(list->y() - rowTop, expected);
    }
}

// Three of the five number fields are used: the other two are hidden, and the three fields sit in
// a 90 pixel grid centred in their area. Each field's label also names it for accessibility, and
// the first field takes the focus.
void TaskAreaWidgetTest::NumberFieldsCentredInTheirArea() {
    F().Show(testing::NumberTask({{1, 2}, {3, 4}, {5, 6}}, true, {"a", "b", "c"}));
    auto* area = F().Find<QWidget>("PanelInputNum");
    auto* grid = F().Find<QWidget>("GridPanelNum");
    QCOMPARE(grid->height(), 90);
    QCOMPARE(grid->y(), (area->height() - grid->height()) / 2);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(F().NumberField(i)->isVisible(), i < 3);
    QCOMPARE(F().Find<QLabel>("LabelNum2")->text(), QString("c"));
    QCOMPARE(F().NumberField(2)->accessibleName(), QString("c"));
    QVERIFY(F().NumberField(0)->hasFocus());
}

void TaskAreaWidgetTest::TabOrderFollowsTheScreen() {
    TTask task = testing::MatchingTask({1, 2, 3}, 3);
    F().Area->SetRunActions(true, true);
    F().Show(task);
    // The controls Tab reaches, in the order it reaches them, from the
    // question text on.
    QList<QWidget*> chain;
    QWidget* start = F().Find<QWidget>("QuestionText");
    QWidget* widget = start;
    do {
        // Only controls Tab can land on count: visible, enabled, tab-focusable and inside the
        // area. The cap of 100 ends the loop even if the chain never returns to the start.
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            F().Area->isAncestorOf(widget))
            chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != start && chain.size() < 100);
    QStringList names;
    for (QWidget* control : chain)
        names.append(control->objectName());
    // Each row gives its list, then its text, then its match, before the skip and "don't know"
    // buttons. The check button is absent because it stays disabled until the answer is touched.
    QCOMPARE(names,
             QStringList({"QuestionText", "VariantComboBox0", "VariantRE_1_0", "VariantRE_2_0",
                          "VariantComboBox1", "VariantRE_1_1", "VariantRE_2_1", "VariantComboBox2",
                          "VariantRE_1_2", "VariantRE_2_2", "BitBtnSkipping", "BitBtnIDoNotKnow"}));
}

void TaskAreaWidgetTest::GridFollowsTheSplitter() {
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0, 0, 0, 0}));
    auto* splitter = F().Find<QSplitter>("Splitter2");
    auto* grid = F().Find<VariantGrid>("GridPanel");
    const int before = grid->height();
    const QList<int> sizes = splitter->sizes();
    // The grid is in the splitter's second pane, so giving 100 pixels to the first pane shrinks it
    // by 100. The re-layout may come later, hence the retrying compare.
    splitter->setSizes({sizes[0] + 100, sizes[1] - 100});
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(grid->height(), before - 100);
    auto* last = F().Find<RichTextArea>("VariantRE_1_4");
    QCOMPARE(last->geometry().bottom() + 2, grid->height()); // the rows fill the new height
}

// A zoom set before the task is shown must reach all 21 rich texts of a matching task. Going back
// to 100 divides the fonts by 1.5, so 15 points become 10.
void TaskAreaWidgetTest::ZoomReachesEveryText() {
    F().Area->SetZoom(150);
    F().Show(testing::MatchingTask({1, 2}, 2));
    const QList<RichTextArea*> areas = F().Area->findChildren<RichTextArea*>();
    QCOMPARE(areas.size(), 21);
    for (RichTextArea* area : areas)
        QCOMPARE(area->Zoom(), 150);
    const qreal zoomed =
        F().Find<RichTextArea>("VariantRE_1_0")->document()->defaultFont().pointSizeF();
    F().Area->SetZoom(100);
    QCOMPARE(F().Area->Zoom(), 100);
    QVERIFY(
        qAbs(F().Find<RichTextArea>("VariantRE_1_0")->document()->defaultFont().pointSizeF() * 1.5 -
             zoomed) < 0.01);
}

void TaskAreaWidgetTest::PromptLine_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    QTest::newRow("1") << 1 << "Выберите один из 3 вариантов ответа:";
    QTest::newRow("2") << 2 << "Выберите несколько из 3 вариантов ответа:";
    QTest::newRow("3") << 3 << "Укажите порядок следования всех 3 вариантов ответа:";
    QTest::newRow("4") << 4 << "Укажите соответствие для всех 3 вариантов ответа:";
    QTest::newRow("5") << 5 << "Укажите истинность или ложность для 3 вариантов ответа:";
    QTest::newRow("6") << 6 << "Введите число:";
    QTest::newRow("7") << 7 << "Введите ответ:";
    QTest::newRow("8") << 8 << "Укажите место на изображении:";
    QTest::newRow("9") << 9 << "Составьте слово:";
}

void TaskAreaWidgetTest::PromptLine() {
    QFETCH(int, kind);
    QFETCH(QString, line);
    // Three variants give the count 3 in the prompt lines. Matching also needs a right-hand item
    // and the word kind a word, or their forms would have nothing to show.
    TTask task = testing::VariantTask(TaskKind(kind), {1, 0, 0});
    if (kind == 4)
        task.Matches[0].Bytes = "m";
    if (kind == 9)
        task.Word = "ДОМ";
    F().Show(task);
    QCOMPARE(F().Find<QLabel>("VariantLabel")->text(), line);
    QCOMPARE(F().Find<QLabel>("QuestionLabel")->text(), QString("Вопрос # 1 из 9:"));
    // Only the form of the kind is on screen.
    const QStringList forms = {"PanelVariant",   "PanelVariant", "PanelVariant",
                               "PanelVariant",   "PanelVariant", "PanelInputNum",
                               "PanelInputText", "PanelImgRect", "WordPanel"};
    // `forms` is indexed by kind minus 1; kinds 1 to 5 share the variant panel, and each of the
    // other four kinds has a panel of its own.
    for (const char* form :
         {"PanelVariant", "PanelInputNum", "PanelInputText", "PanelImgRect", "WordPanel"})
        QCOMPARE(F().Find<QWidget>(form)->isVisible(), QString(form) == forms[kind - 1]);
}

// After a reset, the area shows an idle single-choice layout: five disabled rows with radios and
// no checks, every other form and the run buttons hidden, and an empty question text.
// `ShowNoTestText` fills that text afterwards.
void TaskAreaWidgetTest::IdleState() {
    F().Area->SetRunActions(true, true);
    F().Show(testing::VariantTask(TaskKind::tkMultipleChoice, {1, 0}));
    F().Area->ResetTaskArea();
    QCOMPARE(F().Find<QLabel>("QuestionLabel")->text(), QString("Информация"));
    QCOMPARE(F().Find<QLabel>("VariantLabel")->text(),
             QString("Выберите один из 5 вариантов ответа:"));
    QVERIFY(F().Find<QWidget>("PanelVariant")->isVisible());
    QVERIFY(!F().Find<QWidget>("PanelVariant")->isEnabled());
    QCOMPARE(F().Find<VariantGrid>("GridPanel")->RowsInUse(), 5);
    QVERIFY(F().Radio(0)->isVisible());
    QVERIFY(!F().Check(0)->isVisible());
    for (const char* hidden :
         {"PanelInputNum", "PanelInputText", "PanelImgRect", "WordPanel", "PanelPromptTask",
          "PanelGoToTask", "PanelMedia", "BitBtnSkipping", "BitBtnIDoNotKnow"})
        QVERIFY2(!F().Find<QWidget>(hidden)->isVisible(), hidden);
    QVERIFY(F().Find<RichTextArea>("QuestionText")->toPlainText().isEmpty());
    F().Area->ShowNoTestText();
    QCOMPARE(F().Find<RichTextArea>("QuestionText")->toPlainText(),
             QString("Для начала работы выберите тест!..."));
}

// Opening a test closes the files of a task; the station's own picture
// stays until the first task is shown.
void TaskAreaWidgetTest::StartPictureStaysUntilTheFirstTask() {
    // The picture is present before any task is shown, and neither closing task files nor a reset
    // removes it.
    auto* picture = F().Find<QuestionPicture>("QuestionImage");
    QVERIFY(picture->HasPicture());
    F().Area->CloseTaskFiles();
    F().Area->ResetTaskArea();
    QVERIFY(picture->HasPicture());
    QVERIFY(picture->isVisible());
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}));
    QVERIFY(!picture->HasPicture());
    QVERIFY(!picture->isVisible());
}

// The lists of a task are all of one width, wide enough for the longest
// entry; a list the task leaves unused keeps nothing of the task before.
void TaskAreaWidgetTest::ListsShareOneWidthAndHoldNothingUnused() {
    // The ten-entry ordering comes first, so a list left unused by the three-slot true or false
    // task could keep its old entries.
    F().Show(testing::VariantTask(TaskKind::tkOrdering, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    F().Show(testing::VariantTask(TaskKind::tkTrueFalse, {1, 0, 1}));
    // A list fits itself to its new entries a moment later.
    QTest::qWait(100);
    auto* grid = F().Find<VariantGrid>("GridPanel");
    const int width = grid->At(0).List->width();
    for (int slot = 0; slot < grid->RowsInUse(); ++slot) {
        QComboBox* list = grid->At(slot).List;
        QCOMPARE(list->width(), width);
        QVERIFY(width >= list->sizeHint().width());
        if (slot >= 3) {
            QVERIFY(!list->isEnabled());
            QCOMPARE(list->count(), 0);
        }
    }
}

// A missing file reports its path in quotes and removes the previous task's picture instead of
// leaving it on screen.
void TaskAreaWidgetTest::MissingPictureLeavesNoPicture() {
    const std::string first = F().WritePicture("first.png", QSize(64, 48));
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {}, first);
    auto* picture = F().Find<QuestionPicture>("QuestionImage");
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->Picture().size(), QSize(64, 48));
    const std::string missing = F().Folder.filePath("missing.png").toStdString();
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {}, missing);
    QCOMPARE(F().Messages, QStringList{QString::fromStdString("Файл: \"" + missing +
                                                              "\" с изображением отсутствует!")});
    QVERIFY(!picture->HasPicture());
    QVERIFY(!picture->isVisible());
}

// With the picture missing, the point form has nothing to click. A click on the empty view leaves
// no point and the check off.
void TaskAreaWidgetTest::PointTaskWithoutPictureCannotBeAnswered() {
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {},
             F().WritePicture("first.png", QSize(64, 48)));
    F().Show(testing::PointTask({{0, 0, 50, 50}}), {},
             F().Folder.filePath("missing.png").toStdString());
    QVERIFY(!F().Image()->isVisible());
    QVERIFY(!F().Find<QuestionPicture>("QuestionImage")->isVisible());
    QTest::mouseClick(F().Find<QScrollArea>("PanelImgRect")->viewport(), Qt::LeftButton, {},
                      QPoint(20, 20));
    QVERIFY(!F().Area->CheckEnabled());
    QCOMPARE(TaskAreaFixture::Describe(F().Area->ReadAnswer(F().Task)), QString("point:none"));
}

// Colours are packed with red in the low byte: 0x0000FF00 is green and 0x00112233 is 0x33, 0x22,
// 0x11. In a slot, the first field is the mark, and the third, fourth and fifth colour the text,
// the list and the match. The second field colours a number label in the number case below.
void TaskAreaWidgetTest::RightAnswerColoursAndTheirRestoring() {
    F().Show(testing::MatchingTask({2, 1}, 2));
    RightAnswerView view;
    view.Slots = {{"2", std::nullopt, 0x0000FF00, 0x000000FF, 0x00FF0000},
                  {"1", std::nullopt, 0x00112233, std::nullopt, std::nullopt}};
    F().Area->ShowRightAnswer(view);
    auto* text0 = F().Find<RichTextArea>("VariantRE_1_0");
    auto* text1 = F().Find<RichTextArea>("VariantRE_1_1");
    auto* match0 = F().Find<RichTextArea>("VariantRE_2_0");
    QCOMPARE(text0->palette().color(QPalette::Base), QColor(0, 255, 0));
    QCOMPARE(text1->palette().color(QPalette::Base), QColor(0x33, 0x22, 0x11));
    const auto face = [this](int slot) {
        QComboBox* list = F().List(slot);
        // The list face is read from a grab, 6 pixels in at mid-height. A style may shade it, so
        // the red is checked loosely.
        return list->grab().toImage().pixelColor(6, list->height() / 2);
    };
    const QColor listFace = face(0); // red, maybe shaded by the style
    QVERIFY2(listFace.red() > 200 && listFace.green() < 150 && listFace.blue() < 150,
             qPrintable(listFace.name()));
    QCOMPARE(match0->palette().color(QPalette::Base), QColor(0, 0, 255));
    QCOMPARE(F().Find<QLabel>("VariantLabel1_0")->text(), QString("2"));
    // After clearing, the widgets must fall back to the area's own palette, with `WA_SetPalette`
    // off, and not be set to a copy of the normal colour.
    const QColor normal = F().Area->palette().color(QPalette::Active, QPalette::Base);
    F().Area->ClearRightAnswer();
    QCOMPARE(face(0), face(1));
    for (QWidget* widget : {static_cast<QWidget*>(text0), static_cast<QWidget*>(text1),
                            static_cast<QWidget*>(match0)}) {
        QCOMPARE(widget->palette().color(QPalette::Active, QPalette::Base), normal);
        QVERIFY(!widget->testAttribute(Qt::WA_SetPalette));
    }
    // Marks stay until the next task.
    QCOMPARE(F().Find<QLabel>("VariantLabel1_1")->text(), QString("1"));
    F().Show(testing::MatchingTask({2, 1}, 2));
    // A new task removes the marks.
    QCOMPARE(F().Find<QLabel>("VariantLabel1_1")->text(), QString());

    F().Show(testing::NumberTask({{1, 2}, {3, 4}}, false));
    RightAnswerView numbers;
    numbers.Slots = {{"+", 0x0000FF00, std::nullopt, std::nullopt, std::nullopt},
                     {"*", 0x000000FF, std::nullopt, std::nullopt, std::nullopt}};
    F().Area->ShowRightAnswer(numbers);
    // For numbers, the mark goes into the label beside each field, and the colour is the label's
    // background.
    QCOMPARE(F().Find<QLabel>("Label2Num0")->text(), QString("+"));
    QCOMPARE(F().Find<QLabel>("Label2Num1")->text(), QString("*"));
    QCOMPARE(F().Find<QLabel>("Label2Num1")->palette().color(QPalette::Window), QColor(255, 0, 0));
}

// On a white 100 by 80 picture, the click at 90, 70 lies outside the area 10..60 by 10..40.
void TaskAreaWidgetTest::RightAnswerAreasOnThePicture() {
    F().Show(testing::PointTask({{10, 10, 60, 40}}), {},
             F().WritePicture("p.png", QSize(100, 80), Qt::white));
    QTest::mouseClick(F().Image(), Qt::LeftButton, {}, QPoint(90, 70));
    RightAnswerView view;
    view.DrawAreas = true;
    F().Area->ShowRightAnswer(view);
    const QImage shown = static_cast<QLabel*>(F().Image())->pixmap().toImage();
    // A dotted outline: red dots with gaps along the top edge.
    int dots = 0;
    for (int x = 10; x <= 60; ++x)
        dots += shown.pixelColor(x, 10) == QColor(Qt::red);
    // The top edge from 10 to 60 has 51 pixels. Between 11 and 49 red ones means a dotted line:
    // neither solid nor missing.
    QVERIFY(dots > 10 && dots < 50);
    QCOMPARE(shown.pixelColor(80, 70), QColor(Qt::white));
    bool hatched = false;
    // Green inside the area at mid-height shows the hatching.
    for (int x = 11; x < 60 && !hatched; ++x)
        hatched = shown.pixelColor(x, 25) == QColor(Qt::green);
    QVERIFY(hatched);
    // Clearing hides the point marker and leaves no question picture, but the drawn areas remain.
    F().Area->ClearRightAnswer();
    QVERIFY(!F().Find<QWidget>("ShapePoint")->isVisible());
    QVERIFY(!F().Find<QuestionPicture>("QuestionImage")->HasPicture());
    // The areas stay on the picture until the next task.
    QCOMPARE(static_cast<QLabel*>(F().Image())->pixmap().toImage(), shown);
}

void TaskAreaWidgetTest::LinksDoNotOpen() {
    TTask task = testing::VariantTask(TaskKind::tkSingleChoice, {1});
    task.Variants[0].Bytes = "http://example.com/page";
    F().Show(task);
    auto* text = F().Find<RichTextArea>("VariantRE_1_0");
    QTextCursor cursor(text->document());
    cursor.setPosition(3);
    // Position 3 lies inside the detected link, yet neither the mouse nor the keyboard may open
    // links.
    QVERIFY(cursor.charFormat().isAnchor()); // the link is detected and shown...
    QVERIFY(!(text->textInteractionFlags() & Qt::LinksAccessibleByMouse));
    QVERIFY(!(text->textInteractionFlags() & Qt::LinksAccessibleByKeyboard));
    QSignalSpy clicked(text, &QTextBrowser::anchorClicked);
    const QRect where = text->cursorRect(cursor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, where.center());
    QCOMPARE(clicked.count(), 0); // ...but a click on it opens nothing
}

// Each command button raises its signal once per click. Choosing entry 2 of the task list gives
// `PositionChosen(2)`. Clearing the selection sets the list back to -1 without raising it again.
void TaskAreaWidgetTest::CommandsComeOutAsSignals() {
    TTask task = testing::VariantTask(TaskKind::tkSingleChoice, {1, 0});
    task.Prompt.Bytes = "prompt";
    F().Area->SetRunActions(true, true);
    F().Area->SetTaskList({"1) A", "2) B", "3) C"});
    F().Area->ShowTask({task, "h", {}, {}, std::string("Показать подсказку?"), {0, 1}, true});
    QSignalSpy check(F().Area.get(), &TaskAreaWidget::CheckRequested);
    QSignalSpy doNotKnow(F().Area.get(), &TaskAreaWidget::DoNotKnowRequested);
    QSignalSpy skip(F().Area.get(), &TaskAreaWidget::SkipRequested);
    QSignalSpy prompt(F().Area.get(), &TaskAreaWidget::PromptRequested);
    QSignalSpy position(F().Area.get(), &TaskAreaWidget::PositionChosen);
    QCOMPARE(F().Find<QPushButton>("BitBtn2")->text(), QString("Показать подсказку?"));
    QTest::mouseClick(F().Find<QPushButton>("BitBtn2"), Qt::LeftButton);
    QTest::mouseClick(F().Find<QPushButton>("BitBtnSkipping"), Qt::LeftButton);
    QTest::mouseClick(F().Find<QPushButton>("BitBtnIDoNotKnow"), Qt::LeftButton);
    QTest::mouseClick(F().CheckButton(), Qt::LeftButton);
    // The check ignores clicks while disabled; choosing a radio enables it.
    QCOMPARE(check.count(), 0); // disabled until the answer is touched
    QTest::mouseClick(F().Radio(0), Qt::LeftButton);
    QTest::mouseClick(F().CheckButton(), Qt::LeftButton);
    QCOMPARE(check.count(), 1);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(skip.count(), 1);
    QCOMPARE(doNotKnow.count(), 1);
    TaskAreaFixture::ChooseByMouse(F().Find<QComboBox>("ComboBoxEx1"), 2);
    QCOMPARE(position.count(), 1);
    QCOMPARE(position.first().first().toInt(), 2);
    F().Area->SetTaskListImage(2, TaskListImage::Checked);
    F().Area->ClearTaskListSelection();
    QCOMPARE(F().Find<QComboBox>("ComboBoxEx1")->currentIndex(), -1);
    QCOMPARE(position.count(), 1);
    // The first argument becomes the maximum and the second the value.
    F().Area->SetProgress(9, 4);
    QCOMPARE(F().Find<QProgressBar>("ProgressBarCountAskTask")->maximum(), 9);
    QCOMPARE(F().Find<QProgressBar>("ProgressBarCountAskTask")->value(), 4);
}

// A task with media shows the panel and announces the full path. Closing the task files announces
// an empty path, and a task without media hides the panel and announces empty again.
void TaskAreaWidgetTest::MediaPanelOnlyForATaskWithMedia() {
    QSignalSpy media(F().Area.get(), &TaskAreaWidget::TaskMediaChanged);
    TTask task = testing::TextTask("x");
    task.MediaFile = "bell.wav";
    F().Area->ShowTask({task, "h", {}, "/tmp/test/bell.wav", {}, {}, false});
    QVERIFY(F().Area->MediaPanel().isVisible());
    QCOMPARE(media.last().first().toString(), QString("/tmp/test/bell.wav"));
    F().Area->CloseTaskFiles();
    QCOMPARE(media.last().first().toString(), QString());
    F().Show(testing::TextTask("x"));
    QVERIFY(!F().Area->MediaPanel().isVisible());
    QCOMPARE(media.last().first().toString(), QString());
}

// A double click on a variant's text asks for the area of focus only while a run is on, and
// records that text as the area. F10 does the same for a focused text area but nothing on a radio.
void TaskAreaWidgetTest::AreaOfFocusOnlyDuringARun() {
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}));
    QSignalSpy spy(F().Area.get(), &TaskAreaWidget::AreaOfFocusRequested);
    auto* text = F().Find<RichTextArea>("VariantRE_1_1");
    F().Area->SetRunning(false);
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 0);
    F().Area->SetRunning(true);
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(F().Area->AreaOfFocus(), text);
    auto* question = F().Find<RichTextArea>("QuestionText");
    question->setFocus();
    QTest::keyClick(question, Qt::Key_F10);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(F().Area->AreaOfFocus(), question);
    QTest::keyClick(F().Radio(0), Qt::Key_F10); // not a text area
    QCOMPARE(spy.count(), 2);
}

// A click on the picture opens a non-modal, stay-on-top window sized to the 320 by 240 picture.
// Showing the next task hides it, Space opens it again, and closing the task files hides both the
// window and the picture.
void TaskAreaWidgetTest::EnlargedPicture() {
    const std::string picture = F().WritePicture("big.png", QSize(320, 240));
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {}, picture);
    auto* image = F().Find<QuestionPicture>("QuestionImage");
    QCOMPARE(image->toolTip(), QString("Для увеличения изображения щелкните по нему..."));
    QTest::mouseClick(image, Qt::LeftButton);
    TShowQuestionImageForm& form = F().Area->QuestionImageForm();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form.windowTitle(), QString("Просмотр изображения к заданию"));
    QCOMPARE(form.size(), QSize(320, 240));
    QCOMPARE(form.Picture().size(), QSize(320, 240));
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {}, picture);
    QVERIFY(!form.isVisible());
    QTest::keyClick(image, Qt::Key_Space); // the keyboard opens it as well
    QVERIFY(form.isVisible());
    F().Area->CloseTaskFiles();
    QVERIFY(!form.isVisible());
    QVERIFY(!image->isVisible());
}

// The missing picture raises a message while the task is built. The fixture recorded that
// redrawing was off at that moment, and it must be back on once the task is shown.
void TaskAreaWidgetTest::RedrawingSuspendedWhileATaskIsBuilt() {
    F().Show(testing::VariantTask(TaskKind::tkSingleChoice, {1, 0}), {},
             F().Folder.filePath("missing.png").toStdString());
    QCOMPARE(F().UpdatesWhileMessage, QList<bool>{false});
    QVERIFY(F().Area->window()->updatesEnabled());
}

} // namespace tevrix

// Creates the application the widgets need and runs every private slot in turn.
QTEST_MAIN(tevrix::TaskAreaWidgetTest)
#include "TaskAreaWidgetTest.moc"
