// SPDX-License-Identifier: GPL-3.0-or-later
// The station's interface language: chosen by the language file when the
// window is made, switched by the three language commands during a run.

#include "text/InterfaceLanguage.h"
#include "ui/StudentMainForm.h"
#include "ui/dialogs/InputPasswordForm.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/taskarea/TaskAreaWidget.h"
#include "ui/widgets/StatusPanels.h"
#include "ui/window/ModalScript.h"
#include "ui/window/WindowFixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace tevrix;
using tevrix::testing::ModalScript;
using tevrix::testing::WindowFixture;

namespace {

// What the window shows in one language, for the checks below.
struct Speech {
    // Each field is compared with what the window shows in one language; the comparing code takes
    // the accelerator '&' off the menu title but not off OpenCommand, so OpenCommand keeps its
    // '&'.
    QString OptionsMenu;
    QString OpenCommand;
    QString NoTestPanel;
    QString RunningPanel;
    QString CheckButton;
    QString NoTestText;
    QString WrongFileMessage;
    // Only a prefix: the checks test the variant label with startsWith and leave the rest of the
    // label unchecked.
    QString VariantLabelStart;
    QString StopQuestion;
};

// Russian is also the speech SpeechOf returns for any code other than "uk" and "be".
const Speech kRussianSpeech{"Настройка",
                            "&Открыть...",
                            "Тест не выбран",
                            "Тест идет",
                            "Дальше (проверить)",
                            "Для начала работы выберите тест!...",
                            "Неверный тип файла с тестом!",
                            "Выберите один из ",
                            "Вы желаете остановить тест?"};
const Speech kUkrainianSpeech{"Налаштування",
                              "&Відкрити...",
                              "Тест не вибрано",
                              "Тест триває",
                              "Далі (перевірити)",
                              "Щоб почати роботу, виберіть тест!...",
                              "Неправильний тип файлу з тестом!",
                              "Виберіть один із ",
                              "Ви бажаєте зупинити тест?"};
const Speech kBelarusianSpeech{"Налады",
                               "&Адкрыць...",
                               "Тэст не выбраны",
                               "Тэст ідзе",
                               "Далей (праверыць)",
                               "Каб пачаць працу, выберыце тэст!...",
                               "Няправільны тып файла з тэстам!",
                               "Выберыце адзін з ",
                               "Вы жадаеце спыніць тэст?"};

// Codes are compared exactly, so "uk" picks Ukrainian and "UK", "ru" or an empty string pick
// Russian.
const Speech& SpeechOf(const QString& language) {
    if (language == "uk")
        return kUkrainianSpeech;
    if (language == "be")
        return kBelarusianSpeech;
    return kRussianSpeech;
}

} // namespace

// Each case makes its own station folder and window, and cleanup sets the language back to
// Russian, because CurrentLanguage and UseLanguage are called without a window and so outlast it.
class WindowLanguageTest : public WindowFixture {
    Q_OBJECT

private:
    // The window on a station folder whose language file holds `text`
    // (no file when it is empty).
    void SetUpWindowWithLanguageFile(const QByteArray& text) {
        // The folder is made here rather than in SetUpWindow so the language file can be written
        // into it first; SetUpWindow then sees m_dir set and keeps it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // SetUpWindow sets the config home only when it makes the folder itself, so it is set here
        // to the same place.
        qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
        // An empty `text` leaves the folder with no language file, which is how the "no language
        // file" row is run.
        if (!text.isEmpty()) {
            QFile file(StationDir() + "language.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        // The window is made after the file is written because it chooses its language when it is
        // made.
        SetUpWindow();
    }

    // A menu's title as the pupil reads it (without its accelerator's '&').
    QString MenuTitle(const char* name) const {
        // QString::remove drops every '&' in the title, not only the first.
        return m_window->findChild<QMenu*>(name)->title().remove('&');
    }
    QString ButtonText(const char* name) const {
        return m_window->TaskArea().findChild<QPushButton*>(name)->text();
    }
    QString VariantLabel() const {
        return m_window->TaskArea().findChild<QLabel*>("VariantLabel")->text();
    }

    // The window's texts that do not depend on the program state.
    void CheckWindowSpeaks(const Speech& speech) {
        QCOMPARE(MenuTitle("miOptions"), speech.OptionsMenu);
        // The menu's accessible name must equal its visible title with the '&' taken off.
        QCOMPARE(m_window->findChild<QMenu*>("miOptions")->accessibleName(), speech.OptionsMenu);
        QCOMPARE(Action("AOpenTest")->text(), speech.OpenCommand);
        QCOMPARE(ButtonText("BitBtnGoCheck"), speech.CheckButton);
    }

    // The state panel is wide enough for its text in every language.
    void CheckStatePanelShowsItsWholeText() {
        // Without this the panel's width may still be the one it had before the new text.
        QApplication::processEvents(); // the bar lays its panels out anew
        const QLabel* panel = m_window->Panels().Panel(0);
        // The frame terms cancel in the comparison below, so the check passes when the contents
        // width is at least the text's advance plus both margins: a text of 90 pixels with a
        // margin of 3 needs 96.
        const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) +
                           2 * panel->frameWidth() + 2 * panel->margin();
        QVERIFY2(
            panel->contentsRect().width() + 2 * panel->frameWidth() >= needed,
            qPrintable(
                QStringLiteral("%1: %2 < %3").arg(panel->text()).arg(panel->width()).arg(needed)));
    }

    // The text of the message box that `action` shows, closed with OK.
    QString MessageOf(const std::function<void()>& action) {
        QString text;
        // The script is set up before `action` runs so the box the action opens is answered; if no
        // message box appears the text stays empty.
        ModalScript script;
        script.Then("MessageBox", [&text](QWidget& box) {
            text = static_cast<QMessageBox&>(box).text();
            DeclineOrConfirm(box);
        });
        action();
        Idle();
        return text;
    }

private slots:
    // The translation catalogues are bound once, before any case makes a window.
    void initTestCase() { BindCatalogues(TEVRIX_CATALOGUE_DIR); }
    void cleanup() {
        TearDownWindow();
        // Runs after TearDownWindow so the next case starts in Russian whatever the last switch
        // was.
        UseLanguage(tevrix::kRussian);
    }

    void languageFileChoosesTheLanguage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("language");
        // The rows expect the key to be read whatever its case and with spaces around '=', the
        // value to be case-sensitive, and both CRLF and LF line ends to be accepted.
        QTest::newRow("no language file") << QByteArray() << "ru";
        QTest::newRow("language=uk") << QByteArray("language=uk\r\n") << "uk";
        QTest::newRow("language=UK is no language") << QByteArray("language=UK\r\n") << "ru";
        QTest::newRow("language=be") << QByteArray("Language = be\n") << "be";
    }
    void languageFileChoosesTheLanguage() {
        QFETCH(QByteArray, file);
        QFETCH(QString, language);
        SetUpWindowWithLanguageFile(file);
        // Idle applies the command rules, after which the state panel shows "no test".
        Idle();
        const Speech& speech = SpeechOf(language);
        CheckWindowSpeaks(speech);
        QCOMPARE(m_window->Panels().PanelText(0), speech.NoTestPanel);
        CheckStatePanelShowsItsWholeText();
        auto* question = m_window->TaskArea().findChild<RichTextArea*>("QuestionText");
        QCOMPARE(question->toPlainText(), speech.NoTestText);
        // A message shown by the engine.
        QFile broken(StationDir() + "broken.tvf");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a test at all");
        // Closed before opening so the bytes are on disk when the engine reads them.
        broken.close();
        // The message comes from the engine, not from the window's own widgets, so it checks that
        // the engine speaks the chosen language too.
        QCOMPARE(MessageOf([&] { m_window->OpenTestFile(broken.fileName()); }),
                 speech.WrongFileMessage);
    }

    // Qt's own buttons and dialogs speak the interface language too (in
    // Russian for Belarusian, which Qt has no catalogue of).
    void qtDialogsSpeakTheLanguage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("ru") << QByteArray() << "&Отмена";
        QTest::newRow("uk") << QByteArray("language=uk\r\n") << "&Скасувати";
        // Belarusian expects Russian Cancel because Qt has no Belarusian catalogue.
        QTest::newRow("be") << QByteArray("language=be\r\n") << "&Отмена";
    }
    void qtDialogsSpeakTheLanguage() {
        QFETCH(QByteArray, file);
        QFETCH(QString, cancel);
        SetUpWindowWithLanguageFile(file);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove('&'), cancel.remove('&'));
        // Switching the language switches Qt's texts for what is made later.
        m_window->SwitchLanguage(kUkrainian);
        QDialogButtonBox later(QDialogButtonBox::Cancel);
        QCOMPARE(later.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Скасувати"));
    }

    void commandsSwitchTheLanguageDuringARun() {
        SetUpWindowWithLanguageFile({});
        OpenDemo();
        BeginRun();
        // Taken before any switch, to show that windows made at start-up keep their first texts.
        const QString passwordTitle = m_window->PasswordForm().windowTitle();
        const struct {
            const char* Command;
            const char* Language;
        } switches[] = {{"ALanguageUkrainian", "uk"},
                        {"ALanguageBelarusian", "be"},
                        {"ALanguageRussian", "ru"},
                        {"ALanguageUkrainian", "uk"}};
        for (const auto& change : switches) {
            Action(change.Command)->trigger();
            const Speech& speech = SpeechOf(change.Language);
            QCOMPARE(CurrentLanguage(), std::string(change.Language));
            // At once, before the window is idle again.
            CheckWindowSpeaks(speech);
            QVERIFY2(VariantLabel().startsWith(speech.VariantLabelStart),
                     qPrintable(VariantLabel()));
            Idle();
            // The state panel is checked only after Idle, since it is filled when the window is
            // idle.
            QCOMPARE(m_window->Panels().PanelText(0), speech.RunningPanel);
            // Windows made at start-up keep their texts.
            QCOMPARE(m_window->PasswordForm().windowTitle(), passwordTitle);
        }
        QCOMPARE(State(), ProgramState::TestRunning);
        // Messages from now on speak the new language.
        ModalScript script;
        QString question;
        script.Then("MessageBox", [&question](QWidget& box) {
            question = static_cast<QMessageBox&>(box).text();
            QTest::mouseClick(box.findChild<QPushButton*>("NoButton"), Qt::LeftButton);
        });
        Action("AEndTest")->trigger();
        Idle();
        QCOMPARE(question, kUkrainianSpeech.StopQuestion);
        QCOMPARE(State(), ProgramState::TestRunning);
    }

    void aSwitchedIdleWindowShowsItsIdleTextsAnew() {
        // A file with no line end still chooses Belarusian; the switch then happens with no test
        // open.
        SetUpWindowWithLanguageFile("language=be");
        Action("ALanguageUkrainian")->trigger();
        Idle();
        auto* question = m_window->TaskArea().findChild<RichTextArea*>("QuestionText");
        QCOMPARE(question->toPlainText(), kUkrainianSpeech.NoTestText);
        QCOMPARE(m_window->Panels().PanelText(0), kUkrainianSpeech.NoTestPanel);
        // The idle question label is shown anew in the new language, not left as the Belarusian
        // text of start-up.
        QCOMPARE(m_window->TaskArea().findChild<QLabel*>("QuestionLabel")->text(),
                 QString("Інформація"));
        QVERIFY(VariantLabel().startsWith(kUkrainianSpeech.VariantLabelStart));
    }
};

// QTEST_MAIN makes the application and runs the private slots in order, with initTestCase first
// and cleanup after each case.
QTEST_MAIN(WindowLanguageTest)
#include "WindowLanguageTest.moc"
