// SPDX-License-Identifier: GPL-3.0-or-later
// The task area as a screen reader and desktop automation see it: every
// control a pupil uses is found in the accessible tree by name and role, says
// its value, and is operated through it as the pupil operates it.
#include "TaskAreaFixture.h"
#include "support/TaskBuilders.h"
#include "ui/taskarea/TaskAreaWidget.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QLabel>

namespace tevrix {

using testing::TaskAreaFixture;

namespace {

// One visible accessible node as `Collect` saw it: the name, description and role are read once
// when the tree is walked, while `Interface` stays the live object that checks and actions go
// through.
struct Node {
    QString Name;
    QString Description;
    QAccessible::Role Role;
    QAccessibleInterface* Interface;
};

// The visible nodes below `root`, depth first.
void Collect(QAccessibleInterface* root, QList<Node>& nodes) {
    // A null or invisible child is skipped together with everything below it, because the
    // recursion never enters it; each kept node is appended before its own children.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child || child->state().invisible)
            continue;
        nodes.append({child->text(QAccessible::Name), child->text(QAccessible::Description),
                      child->role(), child});
        Collect(child, nodes);
    }
}

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The ways the bus chooses an entry of a list: its value (the entry's number
// from 1), a row selected in its popup list, an entry's own toggle action.
enum class BusWay { Value, PopupRow, EntryAction };

// Takes child 0 of the combo box's accessible node as its popup list and chooses `entry` (counted
// from 0) in one of three ways, so the same check can run for each way.
void ChooseThroughBus(QComboBox* list, int entry, BusWay way) {
    QAccessibleInterface* node = Accessible(list);
    QAccessibleInterface* popup = node->child(0);
    switch (way) {
    // The value counts entries from 1 and leaves 0 for no choice, so entry 1 is set as value 2.
    case BusWay::Value: node->valueInterface()->setCurrentValue(entry + 1); break;
    case BusWay::PopupRow: popup->tableInterface()->selectRow(entry); break;
    case BusWay::EntryAction:
        popup->child(entry)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        break;
    }
    // Lets the queued updates from the choice arrive before the caller reads the list, its
    // accessible node or the area's answer back.
    QCoreApplication::processEvents();
}

} // namespace

// Each test slot works on a fresh fixture from `init`, and `cleanup` destroys it, so no task or
// focus carries over from one slot or data row to the next.
class TaskAreaAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TaskAreaFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void EveryControlIsFoundByName_data();
    void EveryControlIsFoundByName();
    void AVariantIsPressedThroughTheTree();
    void AListKeepsItsRowAndTakesTheBussChoice_data();
    void AListKeepsItsRowAndTakesTheBussChoice();
    void ADisabledListRefusesTheBus();
    void TheWordsLettersAreItemsPressedInTurn();
    void ThePointIsPlacedByTheMarker_data();
    void ThePointIsPlacedByTheMarker();

private:
    // Walks the area's accessible tree at the moment of the call; names and roles in the result do
    // not follow later changes, so a test must walk again after acting.
    QList<Node> Tree() const {
        QList<Node> nodes;
        Collect(QAccessible::queryAccessibleInterface(m_fixture->Area.get()), nodes);
        return nodes;
    }
    // Returns the first node whose name and role both match exactly, or null, so
    // `QVERIFY(Find(...))` asserts that such a control is present.
    static const Node* Find(const QList<Node>& nodes, const QString& name, QAccessible::Role role) {
        for (const Node& node : nodes)
            if (node.Name == name && node.Role == role)
                return &node;
        return nullptr;
    }
    std::unique_ptr<TaskAreaFixture> m_fixture;
};

// Each row's number is the task kind that is built: 1 a single choice, 4 a matching, 9 a word.
void TaskAreaAccessibilityTest::EveryControlIsFoundByName_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("one choice") << 1;
    QTest::newRow("matching") << 4;
    QTest::newRow("word") << 9;
}

void TaskAreaAccessibilityTest::EveryControlIsFoundByName() {
    QFETCH(int, kind);
    // Any kind other than 4 or 9 builds a single-choice task of two variants.
    TTask task = kind == 4   ? testing::MatchingTask({2, 1}, 2)
                 : kind == 9 ? testing::WordTask("ДОМ")
                             : testing::VariantTask(TaskKind::tkSingleChoice, {0, 1});
    task.Prompt.Bytes = "prompt";
    // With both run actions on, the skip and "don't know" buttons are among the controls checked
    // below.
    m_fixture->Area->SetRunActions(true, true);
    // Two entries give the task list, which the test expects to find as a combo box.
    m_fixture->Area->SetTaskList({"1) A", "2) B"});
    // The order `{1, 0}` puts variant 1 in slot 0, which the names "Вариант 1: B" and "Вариант 2:
    // A" below rely on.
    m_fixture->Area->ShowTask(
        {task, "Вопрос # 1 из 2:", {}, {}, std::string("Показать подсказку?"), {1, 0}, true});
    const QList<Node> nodes = Tree();

    // Read-only rich texts are static text to a screen reader.
    using R = QAccessible::Role;
    QVERIFY(Find(nodes, "Текст вопроса", R::StaticText));
    QVERIFY(Find(nodes, "Показать подсказку?", R::Button));
    QVERIFY(Find(nodes, "Пропустить...", R::Button));
    QVERIFY(Find(nodes, "Дальше (проверить)", R::Button));
    QVERIFY(Find(nodes, "Я не знаю...", R::Button));
    QVERIFY(Find(nodes, "Список заданий", R::ComboBox));
    QVERIFY(Find(nodes, "Пройдено заданий", R::ProgressBar));
    if (kind == 1 || kind == 4) {
        // Slot 0 shows variant 1 ("B"), slot 1 variant 0 ("A").
        const R choice = kind == 1 ? R::RadioButton : R::ComboBox;
        QVERIFY(Find(nodes, "Вариант 1: B", choice));
        QVERIFY(Find(nodes, "Вариант 2: A", choice));
        QVERIFY(Find(nodes, "Текст варианта 1", R::StaticText));
        QVERIFY(Find(nodes, "Текст варианта 2", R::StaticText));
        // A single choice of two variants may still lay out more rows, so a third slot passes if
        // it is either missing from the tree or disabled.
        QVERIFY(!Find(nodes, "Вариант 3", choice) ||
                (Find(nodes, "Вариант 3", choice)->Interface->state().disabled));
    }
    if (kind == 4) {
        QVERIFY(Find(nodes, "Элемент справа 1", R::StaticText));
        QVERIFY(Find(nodes, "Элемент справа 2", R::StaticText));
    }
    if (kind == 9) {
        // The word panel is one list whose description spells the shown letters with spaces
        // between them; for a shown "ОДМ" it must contain "О Д М".
        const Node* word = Find(nodes, "Слово из букв", R::List);
        QVERIFY(word);
        const QString letters = m_fixture->Word()->Word();
        // Building the list from the string's iterators makes each character its own element
        // before they are joined.
        QVERIFY2(word->Description.contains(QStringList(letters.begin(), letters.end()).join(' ')),
                 qPrintable(word->Description));
        QVERIFY(word->Interface->state().focusable);
    }
}

// The values `{0, 1, 0}` make variant 1 the right one; with no order given, slot 1 shows it, so
// the radio is named by slot number from 1 as "Вариант 2: B".
void TaskAreaAccessibilityTest::AVariantIsPressedThroughTheTree() {
    m_fixture->Show(testing::VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}));
    const Node* second = Find(Tree(), "Вариант 2: B", QAccessible::RadioButton);
    QVERIFY(second);
    QAccessibleActionInterface* actions = second->Interface->actionInterface();
    QVERIFY(actions);
    const QStringList names = actions->actionNames();
    // A radio button may offer toggle or press; the test accepts either, as long as the action
    // checks the radio.
    const QString press = names.contains(QAccessibleActionInterface::toggleAction())
                              ? QAccessibleActionInterface::toggleAction()
                              : QAccessibleActionInterface::pressAction();
    actions->doAction(press);
    QVERIFY(m_fixture->Radio(1)->isChecked());
    // Choosing through the tree counts as touching the answer and turns the check on.
    QVERIFY(m_fixture->Area->CheckEnabled());
}

// For ordering, entry 1 shows the position "2", counted from 1. For true or false, entry 1 shows
// "Да", because entry 0 is blank. Only ordering is driven through an entry's own action.
void TaskAreaAccessibilityTest::AListKeepsItsRowAndTakesTheBussChoice_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("wayNumber");
    QTest::addColumn<QString>("shown"); // entry 1 as the list shows it
    QTest::newRow("ordering by value") << 3 << int(BusWay::Value) << "2";
    QTest::newRow("ordering by a popup row") << 3 << int(BusWay::PopupRow) << "2";
    QTest::newRow("ordering by an entry's action") << 3 << int(BusWay::EntryAction) << "2";
    QTest::newRow("true or false by value") << 5 << int(BusWay::Value) << "Да";
    QTest::newRow("true or false by a popup row") << 5 << int(BusWay::PopupRow) << "Да";
}

void TaskAreaAccessibilityTest::AListKeepsItsRowAndTakesTheBussChoice() {
    QFETCH(int, kind);
    QFETCH(int, wayNumber);
    const auto way = BusWay(wayNumber);
    QFETCH(QString, shown);
    // The order `{2, 0, 1}` shows variant 0 in slot 1; no entry is chosen in any list yet.
    m_fixture->Show(testing::VariantTask(TaskKind(kind), {1, 2, 1}), {2, 0, 1});
    QComboBox* list = m_fixture->List(1); // slot 1 shows variant 0, "A"
    QAccessibleInterface* node = Accessible(list);
    QCOMPARE(node->role(), QAccessible::ComboBox);
    QCOMPARE(node->text(QAccessible::Name), QString("Вариант 2: A"));
    // With nothing chosen, the value text is empty and the value is 0, the number kept for no
    // choice.
    QCOMPARE(node->text(QAccessible::Value), QString());
    QCOMPARE(node->valueInterface()->currentValue().toInt(), 0);
    QVERIFY(!m_fixture->Area->CheckEnabled());

    ChooseThroughBus(list, 1, way);
    QCOMPARE(list->currentIndex(), 1);
    // The choice must close the popup, even when it was made without the popup being shown.
    QVERIFY(!list->view()->isVisible());
    // The row's name stays; the value, the text and the entries' selected
    // state say the choice.
    QCOMPARE(node->text(QAccessible::Name), QString("Вариант 2: A"));
    QCOMPARE(node->text(QAccessible::Value), shown);
    QCOMPARE(node->valueInterface()->currentValue().toInt(), 2);
    QCOMPARE(node->textInterface()->text(0, -1), shown);
    QAccessibleInterface* popup = node->child(0);
    // Only entry 1 reports the selected state; every other entry of the popup reports it off.
    for (int entry = 0; entry < popup->childCount(); ++entry)
        QCOMPARE(popup->child(entry)->state().selected, entry == 1);
    QVERIFY(m_fixture->Area->CheckEnabled());
    // Only slot 1 has a choice, so the answer reads entry 1 there and -1 in the untouched slots.
    QCOMPARE(m_fixture->Describe(m_fixture->Area->ReadAnswer(m_fixture->Task)),
             QString("entries:-1,1,-1"));

    if (kind == 3) {
        // The same position twice is marked and keeps the check off, as
        // when the pupil chooses it.
        ChooseThroughBus(m_fixture->List(2), 1, way);
        QCOMPARE(m_fixture->Find<QLabel>("VariantLabel1_1")->text(), QString("?"));
        QCOMPARE(m_fixture->Find<QLabel>("VariantLabel1_2")->text(), QString("?"));
        QVERIFY(!m_fixture->Area->CheckEnabled());
    }
}

// Two variants in an ordering task leave slot 2 without a variant, so its list is disabled.
void TaskAreaAccessibilityTest::ADisabledListRefusesTheBus() {
    m_fixture->Show(testing::VariantTask(TaskKind::tkOrdering, {1, 2}));
    QComboBox* unused = m_fixture->List(2); // no variant in slot 2
    QVERIFY(!unused->isEnabled());
    // Neither the value nor a popup row may change a disabled list; its index stays at -1 and the
    // check stays off.
    ChooseThroughBus(unused, 0, BusWay::Value);
    ChooseThroughBus(unused, 0, BusWay::PopupRow);
    QCOMPARE(unused->currentIndex(), -1);
    QVERIFY(!m_fixture->Area->CheckEnabled());
    // An entry that is not there is no choice either.
    ChooseThroughBus(m_fixture->List(0), 5, BusWay::Value);
    QCOMPARE(m_fixture->List(0)->currentIndex(), -1);
}

// The three letters of "ДОМ" become three list items in the shuffled order the panel shows, each
// named by its letter and offering only press.
void TaskAreaAccessibilityTest::TheWordsLettersAreItemsPressedInTurn() {
    m_fixture->Show(testing::WordTask("ДОМ"));
    TWordPanel* panel = m_fixture->Word();
    QAccessibleInterface* node = Accessible(panel);
    QCOMPARE(node->role(), QAccessible::List);
    QCOMPARE(node->childCount(), 3);
    // The shuffled word is kept before any press, so the exchange below can be checked against it.
    const QString shuffled = panel->Word();
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* letter = node->child(i);
        QCOMPARE(letter->role(), QAccessible::ListItem);
        QCOMPARE(letter->text(QAccessible::Name), QString(shuffled[i]));
        QCOMPARE(letter->parent(), node);
        QCOMPARE(node->indexOfChild(letter), i);
        QCOMPARE(letter->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        QVERIFY(letter->state().selectable && !letter->state().selected);
    }
    const auto press = [&](int cell) {
        node->child(cell)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // Pressed once: selected, and the pupil has touched the answer.
    press(2);
    QVERIFY(node->child(2)->state().selected);
    QCOMPARE(panel->Selected(), 2);
    QVERIFY(m_fixture->Area->CheckEnabled());
    // Again: deselected.
    press(2);
    QVERIFY(!node->child(2)->state().selected);
    QCOMPARE(panel->Selected(), -1);
    // Two letters in turn exchange them, and the items follow.
    press(0);
    press(2);
    QCOMPARE(panel->Word(), QString(shuffled[2]) + shuffled[1] + shuffled[0]);
    QCOMPARE(node->child(0)->text(QAccessible::Name), QString(shuffled[2]));
    QCOMPARE(node->child(2)->text(QAccessible::Name), QString(shuffled[0]));
    QVERIFY(!node->child(0)->state().selected && !node->child(2)->state().selected);
    QCOMPARE(node->text(QAccessible::Value), panel->Word());
    // The keyboard's frame is the focused item while the panel has the focus.
    panel->setFocus();
    // An arrow key moves the keyboard frame, and the accessible focus must follow whichever cell
    // is framed.
    QTest::keyClick(panel, Qt::Key_Right);
    QCOMPARE(node->focusChild(), node->child(panel->FramedCell()));
    QVERIFY(node->child(panel->FramedCell())->state().focused);
}

void TaskAreaAccessibilityTest::ThePointIsPlacedByTheMarker_data() {
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("by the bus's actions") << false;
    QTest::newRow("by the arrow keys") << true;
}

// The picture is 240 by 160, so the marker starts at its middle, 120, 80. Both paths must leave it
// inside the right area 100..140 by 70..110.
void TaskAreaAccessibilityTest::ThePointIsPlacedByTheMarker() {
    QFETCH(bool, byKeys);
    m_fixture->Show(testing::PointTask({{100, 70, 140, 110}}), {},
                    m_fixture->WritePicture("house.png", QSize(240, 160)));
    QWidget* picture = m_fixture->Image();
    QAccessibleInterface* node = Accessible(picture);
    QCOMPARE(node->role(), QAccessible::Graphic);
    QCOMPARE(node->text(QAccessible::Name), QString("Изображение для указания места"));
    // The marker starts in the middle of the picture.
    QCOMPARE(node->text(QAccessible::Description), QString("Метка: 120, 80. Точка не поставлена."));
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);
    QAccessibleActionInterface* actions = node->actionInterface();
    // The order of the names is checked as well as their presence.
    QCOMPARE(actions->actionNames(),
             QStringList({QAccessibleActionInterface::pressAction(), "move-left", "move-right",
                          "move-up", "move-down", QAccessibleActionInterface::setFocusAction()}));
    QCOMPARE(actions->localizedActionName("move-down"), QString("Метку вниз"));

    if (byKeys) {
        picture->setFocus();
        // Focusing the picture shows the marker for the keys.
        QVERIFY(m_fixture->Find<QWidget>("PointMarker")->isVisible());
        // Down alone moves 10 pixels, while Shift with Left moves 1, so the keys end at 118, 90.
        QTest::keyClick(picture, Qt::Key_Down);
        QTest::keyClick(picture, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(picture, Qt::Key_Left, Qt::ShiftModifier);
    } else {
        // One action moves the marker 10 pixels: down, left, right, left leaves it one step down
        // and one step left, 120, 80 to 110, 90.
        actions->doAction("move-down");
        actions->doAction("move-left");
        actions->doAction("move-right");
        actions->doAction("move-left");
    }
    const QString marker = byKeys ? "Метка: 118, 90." : "Метка: 110, 90.";
    QCOMPARE(node->text(QAccessible::Description), marker + " Точка не поставлена.");
    // Moving the marker places no point and leaves the check off until press or Return.
    QVERIFY(!m_fixture->Area->CheckEnabled());

    if (byKeys)
        QTest::keyClick(picture, Qt::Key_Return);
    else
        actions->doAction(QAccessibleActionInterface::pressAction());
    const QString at = byKeys ? "118,90" : "110,90";
    QCOMPARE(m_fixture->Describe(m_fixture->Area->ReadAnswer(m_fixture->Task)), "point:" + at);
    QVERIFY(m_fixture->Area->CheckEnabled());
    QCOMPARE(node->text(QAccessible::Description),
             marker + " Точка поставлена: " + QString(at).replace(',', ", ") + ".");

    // The marker stays on the picture.
    for (int i = 0; i < 30; ++i)
        actions->doAction("move-up");
    // Thirty steps up would be 300 pixels, far past y 90, so y must stop at 0 while x stays. The
    // first ten characters, "Метка: 110" or "Метка: 118", keep x in the expected text.
    QVERIFY(node->text(QAccessible::Description).startsWith(marker.left(10) + ", 0."));
}

} // namespace tevrix

// Creates the application the widgets need and runs every private slot in turn.
QTEST_MAIN(tevrix::TaskAreaAccessibilityTest)
#include "TaskAreaAccessibilityTest.moc"
