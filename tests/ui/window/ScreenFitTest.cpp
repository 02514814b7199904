// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen of 1280 x 1024 at the scale of 2 (640 x 512
// pixels of the program's own): it opens inside the screen, stays inside it
// through a whole run, and every button of a run can be reached.

#include "session/SessionEngine.h"
#include "ui/StudentMainForm.h"
#include "ui/taskarea/TaskAreaWidget.h"
#include "ui/widgets/StatusPanels.h"
#include "ui/window/ModalScript.h"
#include "ui/window/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace tevrix;
using tevrix::testing::ModalScript;
using tevrix::testing::WindowFixture;

class ScreenFitTest : public WindowFixture {
    Q_OBJECT

private:
    QRect Screen() const { return m_window->screen()->availableGeometry(); }

    // The window and the controls the pupil needs lie whole on the screen.
    void CheckInsideTheScreen(const char* when) {
        const QRect screen = Screen();
        const auto inside = [&](const QWidget* widget, const char* what) {
            const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            QVERIFY2(screen.contains(rect),
                     qPrintable(QStringLiteral("%1 %2: %3,%4 %5 x %6 on %7 x %8")
                                    .arg(what, when)
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
        };
        QVERIFY(screen.contains(m_window->frameGeometry()));
        QVERIFY(m_window->minimumSizeHint().width() <= screen.width());
        QVERIFY(m_window->minimumSizeHint().height() <= screen.height());
        inside(&m_window->Panels(), "status bar");
        for (const char* name : {"BitBtnGoCheck", "BitBtnSkipping", "BitBtnIDoNotKnow"}) {
            const auto* button = m_window->TaskArea().findChild<QPushButton*>(name);
            if (button->isVisible())
                inside(button, name);
        }
    }

    // The state, the position and the times left of a run are never cut,
    // however narrow the bar: the other panels give up their width first.
    void CheckTimesReadable(const char* when) {
        for (const int index : {0, 1, 4, 5}) {
            const QLabel* panel = m_window->Panels().Panel(index);
            const int needed = panel->fontMetrics().horizontalAdvance(panel->text());
            QVERIFY2(panel->contentsRect().width() >= needed,
                     qPrintable(QStringLiteral("panel %1 %2: \"%3\" needs %4 pixels, has %5")
                                    .arg(index)
                                    .arg(when, panel->text())
                                    .arg(needed)
                                    .arg(panel->contentsRect().width())));
        }
    }

private slots:
    void init() { SetUpWindow(); }
    void cleanup() { TearDownWindow(); }

    void screenIsTheOneAsked() {
        QCOMPARE(m_window->screen()->devicePixelRatio(), 2.0);
        QCOMPARE(m_window->screen()->geometry().size(), QSize(640, 512));
    }

    // 800 x 700 does not fit 640 x 512: 100 pixels less in each direction.
    void opensAtTheScreenLessAHundred() {
        QCOMPARE(m_window->size(), QSize(540, 412));
        CheckInsideTheScreen("at the start");
    }

    void staysInsideThroughARun() {
        OpenDemo();
        CheckInsideTheScreen("with the test open");
        BeginRun();
        ModalScript script;
        script.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
        script.Always("TextViewForm", &WindowFixture::CloseViewer);
        script.Always("ShowResultForm", &WindowFixture::CloseResultWindow);
        for (int task = 0; State() == ProgramState::TestRunning && task < 30; ++task) {
            CheckInsideTheScreen(qPrintable(QStringLiteral("on task %1").arg(task + 1)));
            CheckTimesReadable(qPrintable(QStringLiteral("on task %1").arg(task + 1)));
            TaskAreaWidget& area = m_window->TaskArea();
            area.VariantClick();
            QTest::mouseClick(area.findChild<QPushButton*>("BitBtnGoCheck"), Qt::LeftButton);
            Idle();
        }
        QCOMPARE(State(), ProgramState::TestLoaded);
        CheckInsideTheScreen("after the run");
        // Nothing of the run's remaining time is left in the bar.
        QCOMPARE(m_window->Panels().PanelText(4), QString());
        QCOMPARE(m_window->Panels().PanelText(5), QString());
    }
};

int main(int argc, char* argv[]) {
    // One screen of 1280 x 1024 at the scale of 2, before the application
    // asks for its screens.
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1280, "height": 1024,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenFitTest.moc"
