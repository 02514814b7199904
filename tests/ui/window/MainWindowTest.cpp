// SPDX-License-Identifier: GPL-3.0-or-later
// The station's main window driven by its menus, keys and dialogs, on the
// demo test.

#include "session/SessionEngine.h"
#include "text/Cp1251.h"
#include "text/InterfaceLanguage.h"
#include "ui/StudentMainForm.h"
#include "ui/dialogs/InputUserNameForm.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/taskarea/TaskAreaWidget.h"
#include "ui/widgets/StatusPanels.h"
#include "ui/window/ModalScript.h"
#include "ui/window/WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tevrix;
using tevrix::testing::kDemoTest;
using tevrix::testing::ModalScript;
using tevrix::testing::WindowFixture;

// Each slot works on a fresh main window that init builds with SetUpWindow and cleanup removes
// with TearDownWindow; a slot with a `_data` twin runs once per row of its table, with init and
// cleanup around each row.
class MainWindowTest : public WindowFixture {
    Q_OBJECT

private:
    // Returns the text of status panel number index; the tests read panel 0 for the program state,
    // 1 for the task counter, 6 to 8 for the test's options and 11 for the pupil.
    QString Panel(int index) const { return m_window->Panels().PanelText(index); }

private slots:
    void init() { SetUpWindow(); }
    void cleanup() { TearDownWindow(); }

    void startsEmpty() {
        Idle();
        QCOMPARE(State(), ProgramState::NoTest);
        QCOMPARE(m_window->windowTitle(), QString("Tevrix Student"));
        QCOMPARE(Panel(0), QString("Тест не выбран"));
        // The log's start line is written at start-up.
        QVERIFY(ResultLog().trimmed().endsWith(" Запущена программа TevrixStudent."));
    }

    // Rows pair a screen's available size with the expected start size: 800 x 700 when the screen
    // is larger both ways (801 x 701 is the edge), 700 x 500 for 800 x 600, and 800 x 600 when
    // only the height, 700, is not larger than 700.
    void startSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("size");
        QTest::newRow("large screen") << QSize(1920, 1080) << QSize(800, 700);
        QTest::newRow("screen of 800 x 600") << QSize(800, 600) << QSize(700, 500);
        QTest::newRow("only lower") << QSize(1024, 700) << QSize(800, 600);
        QTest::newRow("just larger") << QSize(801, 701) << QSize(800, 700);
    }
    void startSize() {
        QFETCH(QSize, screen);
        QFETCH(QSize, size);
        // StartSize depends on the size it is given alone, so it can be checked without a real
        // screen.
        QCOMPARE(TStudentMainForm::StartSize(screen), size);
    }

    // Without window settings the window opens at its start size (or the
    // least size its status panels need, when that is larger), in the middle
    // of the screen.
    void startsCentredAtItsStartSize() {
        // The available geometry of the window's own screen is the reference for both the size and
        // the centre.
        const QRect screen = m_window->screen()->availableGeometry();
        // The expected size is the start size grown to the minimum size hint in each direction
        // where that is larger; a start size of 800 x 700 and a hint of 900 x 300 give 900 x 700.
        QCOMPARE(
            m_window->size(),
            TStudentMainForm::StartSize(screen.size()).expandedTo(m_window->minimumSizeHint()));
        // The frame's centre may be up to 2 pixels off the screen's centre, counting horizontal
        // and vertical distance together; on failure the message gives the position and the screen
        // size.
        QVERIFY2((m_window->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window at %1,%2 on a screen of %3 x %4")
                                .arg(m_window->x())
                                .arg(m_window->y())
                                .arg(screen.width())
                                .arg(screen.height())));
    }

    // What the engine learns from the text viewer: OK, or closed otherwise.
    void viewerResultReachesTheEngine_data() {
        QTest::addColumn<bool>("byOk");
        QTest::newRow("OK") << true;
        QTest::newRow("Escape") << false;
    }
    // The viewer is dismissed once, by OK through CloseViewer or by Escape; ShowTextViewer must
    // return true only for OK and show its second argument as the caption.
    void viewerResultReachesTheEngine() {
        QFETCH(bool, byOk);
        QString caption;
        ModalScript script;
        script.Then("TextViewForm", [&](QWidget& viewer) {
            caption = viewer.windowTitle();
            if (byOk)
                CloseViewer(viewer);
            else
                QTest::keyClick(&viewer, Qt::Key_Escape);
        });
        // The call goes through the controller's SessionDialogs reference rather than the window
        // itself.
        SessionDialogs& dialogs = m_window->Controller();
        QCOMPARE(dialogs.ShowTextViewer(RichText{"Подсказка"}, "Подсказка к заданию..."), byOk);
        QCOMPARE(caption, QString("Подсказка к заданию..."));
    }

    void menusInTheirOrder() {
        // Captions as the pupil reads them; the accelerators are checked below.
        const auto caption = [](QAction* item) {
            // Separators become "-" and the ampersand is removed, so captions compare as they
            // read; accelerators are checked separately.
            return item->isSeparator() ? QString("-") : QString(item->text()).remove('&');
        };
        QStringList titles;
        for (QAction* menu : m_window->menuBar()->actions())
            titles << caption(menu);
        // The order includes separators, so a moved or extra separator also fails.
        QCOMPARE(titles, (QStringList{"Файл", "Тест", "Настройка", "Справка"}));
        QStringList file;
        for (QAction* item : m_window->findChild<QMenu*>("miFile")->actions())
            file << caption(item);
        QCOMPARE(file, (QStringList{"Открыть...", "Получить по сети", "Закрыть", "-",
                                    "Предыдущие файлы", "-", "Выход"}));
        // The accelerators the captions come with are kept.
        QCOMPARE(Action("AOpenTest")->text(), QString("&Открыть..."));
        // Here the accelerator is on the second letter, not the first.
        QCOMPARE(Action("AExit")->text(), QString("В&ыход"));
        QCOMPARE(Action("AOpenTest")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(Action("ABeginTest")->shortcut(), QKeySequence("F5"));
        QCOMPARE(Action("AZoomIn")->shortcut(), QKeySequence("Ctrl+U"));
        QCOMPARE(Action("AZoomOut")->shortcut(), QKeySequence("Ctrl+D"));
        QCOMPARE(Action("AShowAreaOfFocus")->shortcut(), QKeySequence("F10"));
        QCOMPARE(Action("ACalculator")->shortcut(), QKeySequence("Alt+="));
        QStringList options;
        for (QAction* item : m_window->findChild<QMenu*>("miOptions")->actions())
            options << caption(item);
        QCOMPARE(options, (QStringList{"Масштаб", "-", "-", "Параметры...", "-"}));
        QStringList help;
        for (QAction* item : m_window->findChild<QMenu*>("miHelp")->actions())
            help << caption(item);
        QCOMPARE(help, (QStringList{"Просмотр справки", "-", "Лицензия", "Поддержать программу",
                                    "-", "О программе"}));
    }

    // Every menu title and command can be reached with the keyboard in each
    // language: one accelerator each, none twice in the same menu.
    void menusHaveAcceleratorsInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        // One row for each interface language whose catalogue is checked.
        for (const char* language : {"ru", "uk", "be"})
            QTest::newRow(language) << QString(language);
    }
    void menusHaveAcceleratorsInEveryLanguage() {
        QFETCH(QString, language);
        // The catalogues must be bound before SwitchLanguage can load the translated captions.
        BindCatalogues(TEVRIX_CATALOGUE_DIR);
        m_window->SwitchLanguage(language.toStdString());
        // The menu bar's titles form one group and each submenu's commands another, so letters
        // only have to differ within one menu; the list of previous files is left out because its
        // items are file paths.
        QList<QList<QAction*>> menus{m_window->menuBar()->actions()};
        for (const QMenu* menu : m_window->menuBar()->findChildren<QMenu*>())
            if (menu->objectName() != "miListPreviousFiles")
                menus << menu->actions();
        for (const QList<QAction*>& actions : menus) {
            QSet<QChar> letters;
            for (const QAction* item : actions) {
                if (item->isSeparator())
                    continue;
                const QString text = item->text();
                const qsizetype at = text.indexOf('&');
                // Each caption needs exactly one '&' with a character after it; a trailing '&' or
                // a second one fails, with the caption as the message.
                QVERIFY2(at >= 0 && at + 1 < text.size() && text.count('&') == 1, qPrintable(text));
                // Letters are compared in lower case, so 'Ф' and 'ф' count as the same
                // accelerator.
                const QChar letter = text[at + 1].toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(text));
                letters.insert(letter);
            }
        }
        // Switches back to Russian, the language the other tests' expected captions are in.
        UseLanguage(kRussian);
    }

    // Alt and the letter of a menu title opens that menu.
    void altAndTheLetterOpensTheMenu() {
        // The letter is read from the current title, so the test still holds if the caption's
        // accelerator changes.
        const QString title = m_window->findChild<QMenu*>("miTest")->menuAction()->text();
        const QChar letter = title[title.indexOf('&') + 1];
        QVERIFY(letter.isLetter());
        m_window->activateWindow();
        QMenu* menu = m_window->findChild<QMenu*>("miTest");
        // Qt's key code of a letter is its capital's code point.
        const auto key = Qt::Key(letter.toUpper().unicode());
        // Press and release are sent separately, both with Alt held and with the letter as the
        // event's text.
        QTest::sendKeyEvent(QTest::Press, m_window.get(), key, QString(letter), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, m_window.get(), key, QString(letter), Qt::AltModifier);
        // Polls until the menu is shown, as its popup may appear only once further events are
        // processed.
        QTRY_VERIFY(menu->isVisible());
        // Closes the popup so it is not left open when the window is torn down.
        menu->close();
    }

    // Enter and keypad Enter press "Дальше (проверить)" when it has the
    // focus, as Space does.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Keys and modifiers are stored as ints and cast back to Qt's types in the test.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        OpenDemo();
        BeginRun();
        ModalScript script;
        // Any message box or text viewer that the check step opens is dismissed, so the key click
        // cannot block on a modal window.
        script.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
        script.Always("TextViewForm", &WindowFixture::CloseViewer);
        TaskAreaWidget& area = m_window->TaskArea();
        area.VariantClick(); // the pupil touched the answer
        auto* check = area.findChild<QPushButton*>("BitBtnGoCheck");
        // The button is enabled only after the answer was touched through VariantClick.
        QVERIFY(check->isEnabled());
        m_window->activateWindow();
        // Waits for the window system to make the window active, so the focus set next lands on
        // the button.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        check->setFocus();
        QVERIFY(check->hasFocus());
        // The count before the key; one press must raise it by exactly one, for example from 0 to
        // 1.
        const int done = m_window->Engine().Record()->DoneCount;
        QTest::keyClick(check, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        Idle();
        QVERIFY(m_window->Engine().Record() != nullptr); // the demo has more tasks
        QCOMPARE(m_window->Engine().Record()->DoneCount, done + 1);
    }

    // Which commands are enabled in each program state.
    void commandRules_data() {
        // Rows are built from the table below: each action's enabled flag in NoTest, TestLoaded
        // and TestRunning, three rows per action, so the 22 actions give 66 rows named like
        // "AOpenTest in NoTest".
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("enabled");
        const struct {
            const char* Action;
            bool NoTest, Loaded, Running;
        } rules[] = {
            {"AOpenTest", true, false, false},
            {"AGetTest", false, false, false}, // IsSendResult is off
            {"ACloseTest", false, true, false},
            {"AExit", true, true, true},
            {"ATestInfo", false, true, true},
            {"ATestInstruction", false, true, true}, // the demo has one
            {"ABeginTest", false, true, false},
            {"AEndTest", false, false, true},
            {"AZoomIn", true, true, true},
            {"AZoomNormal", true, true, true},
            {"AZoomOut", true, true, true},
            {"AUseWindowSettings", true, true, false},
            {"ASettings", true, true, false},
            {"ASaveConfigOnExit", true, true, false},
            {"ASaveConfigNow", true, true, false},
            {"ALoadConfigNow", true, true, false},
            {"AShowAreaOfFocus", false, false, true},
            {"AHelp", true, true, true},
            {"ALicense", true, true, true},
            {"ADonate", true, true, true},
            {"AAbout", true, true, true},
            {"ACalculator", true, true, true},
        };
        const char* states[] = {"NoTest", "TestLoaded", "TestRunning"};
        for (const auto& rule : rules) {
            const bool enabled[] = {rule.NoTest, rule.Loaded, rule.Running};
            // The state column holds s + 1, so index 0 gives 1; commandRules compares int(State())
            // with it, so NoTest, TestLoaded and TestRunning must be 1, 2 and 3.
            for (int s = 0; s < 3; ++s)
                QTest::addRow("%s in %s", rule.Action, states[s])
                    << s + 1 << QString(rule.Action) << enabled[s];
        }
    }
    void commandRules() {
        QFETCH(int, state);
        QFETCH(QString, action);
        QFETCH(bool, enabled);
        // Reaches the row's state step by step: 2 or more opens the demo, and 3 also begins a run.
        if (state >= 2)
            OpenDemo();
        if (state == 3)
            BeginRun();
        Idle();
        QCOMPARE(int(State()), state);
        // Action takes a char pointer, so the action's name is converted to Latin-1 first.
        QCOMPARE(Action(action.toLatin1().constData())->isEnabled(), enabled);
    }

    void panelsAndTitleByState() {
        OpenDemo();
        // The title puts the open file's name before the program's name.
        QCOMPARE(m_window->windowTitle(), QString("demo.tvf - Tevrix Student"));
        QCOMPARE(Panel(0), QString("Тест выбран"));
        // The demo shows right answers, allows skipping, and does not penalise.
        QCOMPARE(Panel(6), QString("О"));
        QCOMPARE(Panel(7), QString());
        QCOMPARE(Panel(8), QString("C"));
        BeginRun();
        QCOMPARE(Panel(0), QString("Тест идет"));
        // The counter starts at the run's first task; only the "1/" prefix is checked.
        QVERIFY(Panel(1).startsWith("1/"));
        QCOMPARE(Panel(11), QString("Иванов Иван 10 А"));
        // During a run closing the test and the settings are off, as in the table of
        // commandRules_data.
        QVERIFY(!Action("ACloseTest")->isEnabled());
        QVERIFY(!Action("ASettings")->isEnabled());
    }

    void openThroughTheMenu() {
        QStringList filters;
        ModalScript script;
        script.Then("OpenTestDialog", [&](QWidget& window) {
            auto& dialog = static_cast<QFileDialog&>(window);
            filters = dialog.nameFilters();
            // The pupil types the file's path and presses Enter.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name != nullptr);
            name->setText(kDemoTest);
            QTest::keyClick(name, Qt::Key_Return);
        });
        Action("AOpenTest")->trigger();
        Idle();
        // The dialog offers a single filter, for test files only.
        QCOMPARE(filters, QStringList{"Тесты Tevrix (*.tvf)"});
        QCOMPARE(State(), ProgramState::TestLoaded);
        // The opened test's summary is in the question area.
        auto* question = m_window->TaskArea().findChild<RichTextArea*>("QuestionText");
        QVERIFY(question != nullptr);
        // After opening, the question area holds the test's summary, including its grade
        // thresholds.
        QVERIFY(question->toPlainText().startsWith("Открыт тест: \"Демонстрационный тест\""));
        QVERIFY(question->toPlainText().contains("\"отлично\" не менее 85% макс. баллов;"));
    }

    // The examples that come with the program are among the dialog's places.
    void openDialogOffersTheExamples() {
        // The examples folder is created first; the dialog's sidebar must then list it.
        QVERIFY(QDir(StationDir()).mkdir("examples"));
        QList<QUrl> places;
        ModalScript script;
        script.Then("OpenTestDialog", [&](QWidget& window) {
            places = static_cast<QFileDialog&>(window).sidebarUrls();
            // Rejecting the dialog opens nothing, so the state stays NoTest.
            static_cast<QFileDialog&>(window).reject();
        });
        Action("AOpenTest")->trigger();
        Idle();
        QVERIFY2(places.contains(QUrl::fromLocalFile(StationDir() + "examples")),
                 qPrintable(QDebug::toString(places)));
        QCOMPARE(State(), ProgramState::NoTest);
    }

    void commandLineOpensTheFirstArgument() {
        // A second window is set up with the demo's path as its argument; QTRY_COMPARE polls until
        // the test is loaded.
        SetUpWindow(kDemoTest);
        QTRY_COMPARE(State(), ProgramState::TestLoaded);
    }

    // Files dropped on the window: only a test file, only with no test open.
    void drop_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("testOpenBefore");
        QTest::addColumn<int>("stateAfter");
        QTest::newRow(".tvf on an empty window")
            << "a.tvf" << false << int(ProgramState::TestLoaded);
        QTest::newRow(".TvF in any case") << "b.TvF" << false << int(ProgramState::TestLoaded);
        QTest::newRow("another extension") << "c.txt" << false << int(ProgramState::NoTest);
        QTest::newRow("while a test is open") << "d.tvf" << true << int(ProgramState::TestLoaded);
    }
    void drop() {
        QFETCH(QString, name);
        QFETCH(bool, testOpenBefore);
        QFETCH(int, stateAfter);
        // Each dropped file is a copy of the demo in the temporary folder, so rows differ only in
        // the name and whether a test was open.
        const QString path = m_dir->filePath(name);
        QVERIFY(QFile::copy(kDemoTest, path));
        if (testOpenBefore)
            OpenDemo();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // As a drag from the desktop arrives: it enters, then drops.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers each event at once, in the order a real drag would.
        QApplication::sendEvent(m_window.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
        Idle();
        QCOMPARE(int(State()), stateAfter);
        const std::string opened =
            m_window->Engine().Test() ? m_window->Engine().Test()->FileName : std::string();
        // The open test's file is the dropped path only when nothing was open and the drop loaded
        // a test; "c.txt" leaves no test and an empty name, and "d.tvf" leaves the demo's own
        // path.
        QCOMPARE(QString::fromStdString(opened) == path, !testOpenBefore && stateAfter == 2);
    }

    void missingFileDoesNothing() {
        // A missing file makes OpenTestFile return false, leaves the state as it was and leaves no
        // modal window open.
        QVERIFY(!m_window->OpenTestFile(m_dir->filePath("none.tvf")));
        QCOMPARE(State(), ProgramState::NoTest);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void recentFilesOpenAgain() {
        OpenDemo();
        // Closing the test is what puts its path in the list of previous files.
        Action("ACloseTest")->trigger();
        Idle();
        QCOMPARE(State(), ProgramState::NoTest);
        auto* recent = m_window->findChild<QMenu*>("miListPreviousFiles");
        QVERIFY(recent->isEnabled());
        // Emitting aboutToShow makes the menu build its items as it would when opened.
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);
        // The single item's caption is the demo's path.
        QCOMPARE(recent->actions().first()->text(), QFileInfo(kDemoTest).filePath());
        recent->actions().first()->trigger();
        Idle();
        QCOMPARE(State(), ProgramState::TestLoaded);
    }

    void identificationRefusedLeavesTheTestLoaded() {
        OpenDemo();
        QString balloon;
        ModalScript script;
        script.Then("InputUserNameForm", [&](QWidget& window) {
            // The name starts with a small letter, so OK must not accept the identification; the
            // hint on the window's name form must be shown instead.
            ModalScript::Type(window, "UserName", "иванов Иван");
            ModalScript::Type(window, "UserGroup", "10 А");
            QTest::mouseClick(window.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            balloon = m_window->UserNameForm().findChild<QWidget*>("BalloonHint")->isVisible()
                          ? QString("shown")
                          : QString();
            // Rejecting the form cancels the start, so the test stays loaded and no run begins.
            static_cast<QDialog&>(window).reject();
        });
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        Idle();
        QCOMPARE(balloon, QString("shown"));
        QCOMPARE(State(), ProgramState::TestLoaded);
    }

    void zoomSteps() {
        // Five zoom-out steps reach 50, the lowest zoom; a sixth step leaves it there.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_window.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(m_window->Zoom(), 50);
        QTest::keyClick(m_window.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(m_window->Zoom(), 50);
        Idle();
        // At the lowest zoom the zoom-out action shows as checked.
        QVERIFY(Action("AZoomOut")->isChecked());
        Action("AZoomNormal")->trigger();
        for (int i = 0; i < 10; ++i)
            Action("AZoomIn")->trigger();
        QCOMPARE(m_window->Zoom(), 200);
        auto* question = m_window->TaskArea().findChild<RichTextArea*>("QuestionText");
        // The question area follows the window's zoom.
        QCOMPARE(question->Zoom(), 200);
        Idle();
        QVERIFY(Action("AZoomIn")->isChecked());
        QVERIFY(!Action("AZoomNormal")->isChecked());
    }

    void stopDuringARun_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("stateAfter");
        // reply is the object name of the button clicked in the first message box.
        QTest::newRow("No keeps the run") << "NoButton" << int(ProgramState::TestRunning);
        QTest::newRow("Yes ends it") << "YesButton" << int(ProgramState::TestLoaded);
    }
    void stopDuringARun() {
        QFETCH(QString, reply);
        QFETCH(int, stateAfter);
        OpenDemo();
        BeginRun();
        QString caption;
        ModalScript script;
        // The first message box is the confirmation; its caption is recorded and the row's button
        // clicked.
        script.Then("MessageBox", [&](QWidget& window) {
            caption = window.windowTitle();
            QTest::mouseClick(window.findChild<QPushButton*>(reply), Qt::LeftButton);
        });
        // The outputs of an ended run may show their own boxes.
        script.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
        script.Always("ShowResultForm", &WindowFixture::CloseResultWindow);
        script.Always("TextViewForm", &WindowFixture::CloseViewer);
        Action("AEndTest")->trigger();
        Idle();
        QCOMPARE(caption, QString("Внимание! Идет тест..."));
        QCOMPARE(int(State()), stateAfter);
        // Only when the run ended must the question area have text and the log hold the pupil's
        // name.
        if (stateAfter == int(ProgramState::TestLoaded)) {
            auto* question = m_window->TaskArea().findChild<RichTextArea*>("QuestionText");
            QVERIFY(!question->toPlainText().isEmpty());
            // The result block names the pupil.
            QVERIFY(ResultLog().contains("Иванов Иван"));
        }
    }

    void closeDuringARun_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("closed");
        QTest::newRow("No keeps the window") << "NoButton" << false;
        QTest::newRow("Yes ends the run and closes") << "YesButton" << true;
    }
    // close returns whether the window closed: false after No, true after Yes.
    void closeDuringARun() {
        QFETCH(QString, reply);
        QFETCH(bool, closed);
        OpenDemo();
        BeginRun();
        QString question;
        ModalScript script;
        script.Then("MessageBox", [&](QWidget& window) {
            question = static_cast<QMessageBox&>(window).text();
            QTest::mouseClick(window.findChild<QPushButton*>(reply), Qt::LeftButton);
        });
        script.Always("MessageBox", &WindowFixture::DeclineOrConfirm);
        script.Always("ShowResultForm", &WindowFixture::CloseResultWindow);
        script.Always("TextViewForm", &WindowFixture::CloseViewer);
        QCOMPARE(m_window->close(), closed);
        QCOMPARE(question, QString("Вы желаете выйти из программы во время теста?"));
        QCOMPARE(m_window->isVisible(), !closed);
        if (!closed) {
            // After No the run continues.
            QCOMPARE(State(), ProgramState::TestRunning);
            return;
        }
        // The interrupted run's block, then the close line, end the log.
        const QString text = ResultLog();
        // The pupil's last mention must be followed by the close line, and that line must end the
        // log, so the interrupted run is recorded before the program's exit.
        const qsizetype pupil = text.lastIndexOf("Иванов Иван");
        const qsizetype closeLine = text.lastIndexOf(" Закрыта программа TevrixStudent.");
        QVERIFY(pupil > 0);
        QVERIFY(closeLine > pupil);
        QVERIFY(text.trimmed().endsWith(" Закрыта программа TevrixStudent."));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
