// SPDX-License-Identifier: GPL-3.0-or-later
// The station's window as a screen reader reads it: the window named by its
// title, the status panels by what they show with their texts, a time limit
// that turns red spoken at once, the media bar's time read, and commands that
// open a modal window answering the bus at once.

#include "ui/media/MediaBar.h"
#include "ui/widgets/StatusPanels.h"
#include "ui/window/WindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace tevrix;
using tevrix::testing::ModalScript;
using tevrix::testing::WindowFixture;

namespace {

// Counts the times a widget appears.
class Appearances : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++Count;
        return false;
    }
};

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the twelve panels, from the first.
const QStringList kIdleNames = {"Состояние программы",
                                "Номер задания",
                                "Дата",
                                "Время",
                                "Осталось времени на тест",
                                "Осталось времени на задание",
                                "Показ правильных ответов",
                                "Штраф за ошибки",
                                "Пропуск заданий",
                                "Монопольный режим",
                                "Цена задания",
                                "Учащийся"};

} // namespace

class WindowAccessibilityTest : public WindowFixture {
    Q_OBJECT

private:
    QAccessibleInterface* Panel(int index) const {
        return Accessible(m_window->Panels().Panel(index));
    }
    // The menu item of `caption` as the bus reaches it.
    QAccessibleInterface* MenuItem(const char* menu, const QString& caption) const {
        QAccessibleInterface* node = Accessible(m_window->findChild<QMenu*>(menu));
        for (int i = 0; node != nullptr && i < node->childCount(); ++i)
            if (node->child(i)->text(QAccessible::Name) == caption)
                return node->child(i);
        return nullptr;
    }

private slots:
    void init() { SetUpWindow(); }
    void cleanup() { TearDownWindow(); }

    void theWindowIsNamedByItsTitle() {
        QCOMPARE(Accessible(m_window.get())->text(QAccessible::Name), QString("Tevrix Student"));
        OpenDemo();
        QCOMPARE(Accessible(m_window.get())->text(QAccessible::Name),
                 QString("demo.tvf - Tevrix Student"));
    }

    void panelsAreNamedByWhatTheyShowWithTheirText() {
        OpenDemo();
        for (int i = 0; i < StatusPanels::kCount; ++i)
            QCOMPARE(Panel(i)->text(QAccessible::Name), kIdleNames[i]);
        QCOMPARE(Panel(0)->role(), QAccessible::StaticText);
        QCOMPARE(Panel(0)->text(QAccessible::Value), QString("Тест выбран"));
        QCOMPARE(Panel(0)->textInterface()->text(0, -1), QString("Тест выбран"));
        QCOMPARE(Panel(6)->textInterface()->text(0, -1), QString("О"));
        // During a run panels 2 and 3 show times of the run, and say so.
        BeginRun();
        QCOMPARE(Panel(2)->text(QAccessible::Name), QString("Время с начала теста"));
        QCOMPARE(Panel(3)->text(QAccessible::Name), QString("Время на задание"));
        QCOMPARE(Panel(0)->textInterface()->text(0, -1), QString("Тест идет"));
        QCOMPARE(Panel(11)->textInterface()->text(0, -1), QString("Иванов Иван 10 А"));
        QCOMPARE(Panel(1)->textInterface()->text(0, -1), QString("1/9"));
        m_window->Panels().SetPanel(10, QStringLiteral("Цена 7 баллов"));
        QCOMPARE(Panel(10)->textInterface()->text(0, -1), QString("Цена 7 баллов"));
        QCOMPARE(Panel(10)->textInterface()->characterCount(), 13);
        QCOMPARE(Panel(10)->textInterface()->text(5, 6), QString("7"));
    }

    // A screen reader speaks a notification that appears: each limit that
    // turns red makes one appear with the time left.
    void aLimitTurningRedIsSpokenOnce() {
        StatusPanels& panels = m_window->Panels();
        auto* notice = panels.findChild<QWidget*>("SpokenNotice");
        QVERIFY(notice != nullptr && !notice->isVisible());
        QAccessibleInterface* node = Accessible(notice);
        QCOMPARE(node->role(), QAccessible::Notification);
        Appearances appearances;
        notice->installEventFilter(&appearances);
        panels.SetPanel(5, QStringLiteral("00:10"));
        panels.SetPanelRed(5, false);
        QCOMPARE(appearances.Count, 0);
        panels.SetPanel(5, QStringLiteral("00:09"));
        panels.SetPanelRed(5, true);
        panels.SetPanel(5, QStringLiteral("00:08"));
        panels.SetPanelRed(5, true);
        QCOMPARE(appearances.Count, 1);
        QVERIFY(notice->isVisible());
        QCOMPARE(node->text(QAccessible::Name), QString("Осталось времени на задание: 00:09"));
        QCOMPARE(notice->size(), QSize(0, 0)); // nothing on screen
        // The test's limit too, after the task's went plain again.
        panels.SetPanelRed(5, false);
        panels.SetPanel(4, QStringLiteral("00:05"));
        panels.SetPanelRed(4, true);
        QCOMPARE(appearances.Count, 2);
        QCOMPARE(node->text(QAccessible::Name), QString("Осталось времени на тест: 00:05"));
        // Other panels drawn red are not spoken.
        panels.SetPanelRed(10, true);
        QCOMPARE(appearances.Count, 2);
    }

    void theMediaTimeIsRead() {
        auto* label = m_window->Media().findChild<QLabel*>("LabelMediaTime");
        QVERIFY(label != nullptr);
        QAccessibleInterface* node = Accessible(label);
        QCOMPARE(node->text(QAccessible::Name), QString("Время воспроизведения"));
        QCOMPARE(node->text(QAccessible::Value), QString("00:00 (00:00)"));
        QCOMPARE(node->textInterface()->text(0, -1), QString("00:00 (00:00)"));
    }

    void aCommandOpeningAWindowAnswersTheBusAtOnce_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        QTest::newRow("Начать тест") << "miTest"
                                     << "Начать тест"
                                     << "InputUserNameForm";
        QTest::newRow("Информация") << "miTest"
                                    << "Информация"
                                    << "TestInfoForm";
        QTest::newRow("О программе") << "miHelp"
                                     << "О программе"
                                     << "MessageBox";
    }
    void aCommandOpeningAWindowAnswersTheBusAtOnce() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, window);
        OpenDemo();
        QAccessibleInterface* item = MenuItem(menu.toLatin1(), caption);
        QVERIFY(item != nullptr);
        // Pressed twice in a row, as an impatient client may.
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The calls have returned, and no window has been opened inside them.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        ModalScript script;
        script.Always(window, [](QWidget& front) { front.close(); });
        QTRY_COMPARE(script.Seen(), QStringList{window});
        // The second press came while the window was in front, when the
        // window's commands do nothing: it opens no second window.
        QTest::qWait(200);
        QCOMPARE(script.Seen(), QStringList{window});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
