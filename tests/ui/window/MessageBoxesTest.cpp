// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and the text viewer as the pupil sees them.

#include "ui/dialogs/MessageBoxes.h"
#include "ui/dialogs/TextViewForm.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/window/ModalScript.h"

#include <QMessageBox>
#include <QtTest>

using namespace tevrix;
using tevrix::testing::ModalScript;

// Registers the three enum types with Qt's metatype system so that QTest data columns and QFETCH
// can carry them.
Q_DECLARE_METATYPE(tevrix::MessageIcon)
Q_DECLARE_METATYPE(tevrix::MessageButtons)
Q_DECLARE_METATYPE(tevrix::MessageReply)

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the request passed to ShowMessageBox, the object name of the button the
    // script clicks, and what the box must show and return. In the first row the empty caption is
    // expected to appear as "TevrixStudent". In the last row the "\r\n" in the text is expected to
    // reach the box as a single "\n".
    void boxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("shownCaption");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<QStringList>("shownButtons");
        QTest::addColumn<MessageReply>("reply");
        QTest::newRow("plain box: the application's title, OK, no icon")
            << "Ошибка запуска стандартного калькулятора"
            << "" << MessageIcon::None << MessageButtons::Ok << "OKButton"
            << "TevrixStudent"
            << "Ошибка запуска стандартного калькулятора" << int(QMessageBox::NoIcon)
            << QStringList{"OK"} << MessageReply::Ok;
        QTest::newRow("wrong password: error icon")
            << "Неверный пароль!"
            << "Ошибка!" << MessageIcon::Error << MessageButtons::Ok << "OKButton"
            << "Ошибка!"
            << "Неверный пароль!" << int(QMessageBox::Critical) << QStringList{"OK"}
            << MessageReply::Ok;
        // The Yes and No rows differ only in the button pressed and the reply expected, so the
        // reply is shown to follow the click rather than the request.
        QTest::newRow("leave during a run: Yes")
            << "Вы желаете выйти из программы во время теста?"
            << "Внимание! Идет тест..." << MessageIcon::Question << MessageButtons::YesNo
            << "YesButton"
            << "Внимание! Идет тест..."
            << "Вы желаете выйти из программы во время теста?" << int(QMessageBox::Question)
            << QStringList{"Да", "Нет"} << MessageReply::Yes;
        QTest::newRow("leave during a run: No")
            << "Вы желаете выйти из программы во время теста?"
            << "Внимание! Идет тест..." << MessageIcon::Question << MessageButtons::YesNo
            << "NoButton"
            << "Внимание! Идет тест..."
            << "Вы желаете выйти из программы во время теста?" << int(QMessageBox::Question)
            << QStringList{"Да", "Нет"} << MessageReply::No;
        QTest::newRow("CR LF breaks become one break")
            << "Тест закончен... \r\nРезультаты тестирования"
            << "Внимание!" << MessageIcon::Information << MessageButtons::Ok << "OKButton"
            << "Внимание!"
            << "Тест закончен... \nРезультаты тестирования" << int(QMessageBox::Information)
            << QStringList{"OK"} << MessageReply::Ok;
    }
    void boxes() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(MessageIcon, icon);
        QFETCH(MessageButtons, buttons);
        QFETCH(QString, press);
        QFETCH(QString, shownCaption);
        QFETCH(QString, shownText);
        QFETCH(int, shownIcon);
        QFETCH(QStringList, shownButtons);
        QFETCH(MessageReply, reply);
        // These are written inside the script callback and compared only after ShowMessageBox
        // returns. The initial -1 matches no expected icon value, so a callback that never ran
        // fails the icon check.
        QString seenCaption, seenText;
        int seenIcon = -1;
        QStringList seenButtons;
        ModalScript script;
        script.Then("MessageBox", [&](QWidget& window) {
            // The cast relies on the window handed to the "MessageBox" step being a QMessageBox.
            auto& box = static_cast<QMessageBox&>(window);
            seenCaption = box.windowTitle();
            seenText = box.text();
            // The icon is kept as an int so that it compares directly with the
            // int(QMessageBox::...) values in the shownIcon column.
            seenIcon = box.icon();
            for (QAbstractButton* button : box.buttons())
                seenButtons << button->text();
            // Everything the box displays is read before this click, because the click closes the
            // box. The button is found by object name, such as "OKButton" or "YesButton", not by
            // its label.
            QTest::mouseClick(box.findChild<QPushButton*>(press), Qt::LeftButton);
        });
        const MessageReply got =
            ShowMessageBox(nullptr, {text.toStdString(), caption.toStdString(), icon, buttons});
        QCOMPARE(got, reply);
        QCOMPARE(seenCaption, shownCaption);
        QCOMPARE(seenText, shownText);
        QCOMPARE(seenIcon, shownIcon);
        // Sorting both lists makes the check depend only on which labels appear, not on the order
        // in which buttons() returns them.
        seenButtons.sort();
        shownButtons.sort();
        QCOMPARE(seenButtons, shownButtons);
    }

    // The rows imply a start at 100 with steps of 5. So "++++" gives 100 + 4·5 = 120, "-" gives
    // 95, and "+-" returns to 100.
    void viewerZoomsByFivePercent_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("zoom");
        QTest::newRow("four times +") << "++++" << 120;
        QTest::newRow("- once") << "-" << 95;
        QTest::newRow("+ then -") << "+-" << 100;
    }
    void viewerZoomsByFivePercent() {
        QFETCH(QString, keys);
        QFETCH(int, zoom);
        int seenZoom = 0;
        QString caption;
        ModalScript script;
        script.Then("TextViewForm", [&](QWidget& window) {
            auto* viewer = window.findChild<RichTextArea*>("Viewer");
            // The viewer gets focus first so that the key clicks reach it rather than another
            // widget of the form.
            viewer->setFocus();
            for (const QChar key : keys)
                QTest::keyClick(viewer, key.toLatin1());
            seenZoom = viewer->Zoom();
            caption = window.windowTitle();
            QTest::mouseClick(window.findChild<QPushButton*>("bbOK"), Qt::LeftButton);
        });
        // An empty caption is expected to give the viewer the default "Просмотр" title. A true
        // result comes from closing the viewer with bbOK.
        QVERIFY(TTextViewForm::ShowTextViewer(nullptr, RichText{"Текст"}, QString()));
        QCOMPARE(seenZoom, zoom);
        QCOMPARE(caption, QString("Просмотр"));
    }

    // The texts of a test are shown with OK alone: no printing, no PDF and
    // so no file dialog a pupil could leave the station through.
    void viewerOfATestTextHasOkOnly_data() {
        QTest::addColumn<bool>("fromArea");
        QTest::newRow("a text of the test") << false;
        QTest::newRow("a text on screen") << true;
    }
    void viewerOfATestTextHasOkOnly() {
        QFETCH(bool, fromArea);
        QStringList buttons;
        ModalScript script;
        script.Then("TextViewForm", [&](QWidget& window) {
            // Every push button in the form is collected by object name, so any extra button would
            // make the list differ from {"bbOK"}.
            for (const QPushButton* button : window.findChildren<QPushButton*>())
                buttons << button->objectName();
            QTest::mouseClick(window.findChild<QPushButton*>("bbOK"), Qt::LeftButton);
        });
        RichTextArea area;
        area.setPlainText("Вопрос");
        // One row goes through ShowAreaInViewer with an on-screen area, and the other through
        // ShowTextViewer with a caption. Both must offer the same single button.
        QVERIFY(fromArea ? TTextViewForm::ShowAreaInViewer(nullptr, area, QString())
                         : TTextViewForm::ShowTextViewer(nullptr, RichText{"Инструкция"},
                                                         "Инструкция к тесту"));
        QCOMPARE(buttons, QStringList{"bbOK"});
    }

    void viewerClosedOtherwiseIsNoOk() {
        QString caption;
        ModalScript script;
        script.Then("TextViewForm", [&](QWidget& window) {
            caption = window.windowTitle();
            // Closing with Escape instead of bbOK must make ShowTextViewer return false. The
            // caption passed in must be shown unchanged.
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        QVERIFY(!TTextViewForm::ShowTextViewer(nullptr, RichText{"{\\rtf1 Подсказка}"},
                                               "Подсказка к заданию..."));
        QCOMPARE(caption, QString("Подсказка к заданию..."));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
