// SPDX-License-Identifier: GPL-3.0-or-later
// A run in the window whose station stops dead in the middle: started
// again, the station offers to continue it, and the run goes on from the
// task after the last one checked and ends as any run does.

#include "platform/SystemInfo.h"
#include "session/RunJournalKeeper.h"
#include "ui/window/WindowFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QtTest>

using namespace tevrix;
using tevrix::testing::ModalScript;
using tevrix::testing::WindowFixture;

class ResumeRunTest : public WindowFixture {
    Q_OBJECT

private:
    void Click(const char* name) {
        auto* button = m_window->findChild<QAbstractButton*>(name);
        QVERIFY2(button != nullptr, name);
        QTest::mouseClick(button, Qt::LeftButton);
        Idle();
    }
    QStringList Journals() const {
        return QDir(StationDir()).entryList({"TevrixStudent_Journal_*"}, QDir::Files);
    }

private slots:
    void cleanup() { TearDownWindow(); }

    void stoppedDeadThenContinued() {
        SetUpWindow();
        OpenDemo();
        BeginRun();
        {
            ModalScript script;
            script.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
            script.Always("TextViewForm", &WindowFixture::CloseViewer);
            // The first two tasks answered with their first slot, the third
            // on screen.
            Click("VariantRadioButton0");
            Click("BitBtnGoCheck");
            Click("VariantCheckBox0");
            Click("BitBtnGoCheck");
        }
        QCOMPARE(m_window->Engine().Record()->CurrentPosition, 2);
        const std::vector<int32_t> order = m_window->Engine().Record()->TaskOrder;
        QCOMPARE(Journals().size(), qsizetype(1));

        // The station stops dead: the window goes without ending the run.
        // Started again, it opens the test of the journal and asks.
        QString question;
        ModalScript resume;
        resume.Then("MessageBox", [&question](QWidget& box) {
            question = static_cast<QMessageBox&>(box).text();
            QTest::mouseClick(box.findChild<QPushButton*>("YesButton"), Qt::LeftButton);
        });
        resume.Always("TextViewForm", &WindowFixture::CloseViewer);
        SetUpWindow();
        QTRY_COMPARE(State(), ProgramState::TestRunning);
        QVERIFY2(question.startsWith("Продолжить тестирование \"Демонстрационный тест\"?"),
                 qPrintable(question));
        QVERIFY2(question.contains("Ученик: Иванов Иван"), qPrintable(question));
        QVERIFY2(question.contains("Группа: 10 А"), qPrintable(question));
        QVERIFY2(question.contains("Задание: 3 из 9"), qPrintable(question));
        const TResultTest& record = *m_window->Engine().Record();
        QCOMPARE(record.CurrentPosition, 2);
        QCOMPARE(record.TaskOrder, order);
        QCOMPARE(record.DoneCount, 3);
        QCOMPARE(record.RightCount + record.WrongCount, 2);

        // Ended as any run: stopped, written once.
        ModalScript finish;
        finish.Click("MessageBox", "YesButton");
        finish.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
        finish.Always("TextViewForm", &WindowFixture::CloseViewer);
        finish.Always("ShowResultForm", &WindowFixture::CloseResultWindow);
        Idle(); // the command is enabled by the rules of the idle window
        Action("AEndTest")->trigger();
        Idle();
        QCOMPARE(State(), ProgramState::TestLoaded);
        const TResultTest* result = m_window->Engine().LastResult();
        QVERIFY(result != nullptr);
        QCOMPARE(result->EndReason, RunEndReason::Stopped);
        QCOMPARE(result->DoneCount, 3);
        QCOMPARE(result->RightCount + result->WrongCount, 3);
        QCOMPARE(ResultLog().count("Начат тест"), 1);
        QCOMPARE(ResultLog().count("Тест остановлен..."), 1);
        QVERIFY(Journals().isEmpty());
    }
};

QTEST_MAIN(ResumeRunTest)
#include "ResumeRunTest.moc"
