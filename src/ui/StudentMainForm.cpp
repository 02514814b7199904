// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StudentMainForm.h"

#include "config/UserStore.h"
#include "platform/SystemInfo.h"
#include "session/ProgramState.h"
#include "text/DateTime.h"
#include "text/InterfaceLanguage.h"
#include "ui/UiText.h"
#include "ui/dialogs/InputPasswordForm.h"
#include "ui/dialogs/InputUserNameForm.h"
#include "ui/dialogs/MessageBoxes.h"
#include "ui/dialogs/TextViewForm.h"
#include "ui/info/TestInfoForm.h"
#include "ui/media/MediaBar.h"
#include "ui/media/QtMediaPlayerDevice.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/settings/StudentAdditionConfigForm.h"
#include "ui/settings/WindowSettings.h"
#include "ui/taskarea/TaskAreaWidget.h"
#include "ui/widgets/EnterPressesButton.h"
#include "ui/widgets/QtCatalogue.h"
#include "ui/widgets/SourceTexts.h"
#include "ui/widgets/StatusPanels.h"
#include "ui/widgets/UpdatesSuspended.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace tevrix {
namespace {

// The longest path a dropped file may have.
constexpr int kMaxDroppedPath = 259;

// Maps the engine's state to the text of the first status panel. The texts are only marked here
// with N_, and ApplyCommandRules translates them on each pass, so a language switch shows at once.
// NoTest, like any value the switch does not list, falls through to the last text.
const char* StateText(ProgramState state) {
    switch (state) {
    case ProgramState::TestLoaded: return N_("Тест выбран");
    case ProgramState::TestRunning: return N_("Тест идет");
    case ProgramState::NoTest: break;
    }
    return N_("Тест не выбран");
}

// The current time in the pattern notation of FormatDateTime, as used for the date and time
// panels, turned into a QString.
QString NowAs(const char* pattern) {
    return ToQt(FormatDateTime(pattern, NowOleDate()));
}

} // namespace

TStudentMainForm::TStudentMainForm(StationPlaces places, QWidget* parent) : QMainWindow(parent) {
    // The language comes first: every window made from here on speaks it.
    const std::string language = LanguageOfFile(places.ProgramDir + kLanguageFileName);
    UseLanguage(language);
    m_qtCatalogue = new QtCatalogue(this);
    m_qtCatalogue->Use(language);
    // The panels, the task area and the two input forms must exist before the controller is built,
    // because SessionWindowParts holds references to them.
    m_panels = new StatusPanels(this);
    m_taskArea = new TaskAreaWidget(this);
    m_passwordForm = new TInputPasswordForm(this);
    m_userNameForm = new TInputUserNameForm(this);
    setObjectName("StudentMainForm");
    m_taskArea->setObjectName("TaskArea");
    setCentralWidget(m_taskArea);
    setStatusBar(m_panels);
    // QuestionArea is passed as a callable rather than a pointer, so the controller finds the
    // question area by name each time it writes the summary, whatever the task area holds at that
    // moment.
    m_controller = new SessionController({*this, *m_taskArea, *m_panels, *m_passwordForm,
                                          *m_userNameForm, [this] { return QuestionArea(); }},
                                         std::move(places), this);
    // The task area draws from the controller's random source. A seed fixed through FixRandomSeed
    // therefore fixes the task area's draws as well as the engine's.
    m_taskArea->SetRandomSource(&m_controller->Random());
    m_windowSettings = std::make_unique<WindowSettings>(
        *this, NiceSettingsPlaces{UserStore::ConfigHome(), m_controller->Places().ProgramDir});
    // The menus must exist before AssignMenuAccelerators walks the window, and the task area must
    // exist before the media bar goes into its panel and before its signals are connected.
    CreateMenus();
    AssignMenuAccelerators(this);
    ShowOwnTexts();
    new EnterPressesButton(this);
    CreateMediaBar();
    ConnectTaskArea();
    setAcceptDrops(true);

    // The start-up: settings, recent files, the idle task area, the log's
    // start line, the placement.
    m_controller->LoadStationSettings();
    m_controller->LoadRecentFiles();
    m_taskArea->ResetTaskArea();
    m_taskArea->ShowNoTestText();
    Engine().LogProgramStart();
    PlaceWindow();

    // The rules follow the program whenever it has nothing else to do.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TStudentMainForm::ApplyCommandRules);
    // The loop has not yet waited at this point, so the first pass is made by hand.
    ApplyCommandRules();
}

TStudentMainForm::~TStudentMainForm() {
    // After closeEvent has run ShutDown, the m_shutDown guard makes this call do nothing. Without
    // a close, it still logs the program's close and saves what ShutDown saves.
    ShutDown();
}

// shortcut has a default value: the commands with no key are made with two arguments.
QAction* TStudentMainForm::NewAction(const char* name, const char* caption,
                                     const QKeySequence& shortcut) {
    auto* action = new QAction(this);
    SetSourceText(action, caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the window, dialogs aside.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

void TStudentMainForm::CreateMenus() {
    m_open = NewAction("AOpenTest", N_("&Открыть..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    m_getTest = NewAction("AGetTest", N_("Получить по сети"));
    m_closeTest = NewAction("ACloseTest", N_("Закрыть"));
    m_exit = NewAction("AExit", N_("В&ыход"));
    m_testInfo = NewAction("ATestInfo", N_("Информация"));
    m_instruction = NewAction("ATestInstruction", N_("Инструкция к тесту"));
    m_beginTest = NewAction("ABeginTest", N_("Начать тест"), QKeySequence(Qt::Key_F5));
    m_endTest = NewAction("AEndTest", N_("Закончить тест"));
    m_zoomIn = NewAction("AZoomIn", N_("Крупнее"), QKeySequence(Qt::CTRL | Qt::Key_U));
    m_zoomNormal = NewAction("AZoomNormal", N_("Обычный  (100%)"));
    m_zoomOut = NewAction("AZoomOut", N_("Мельче"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_useWindowSettings = NewAction("AUseWindowSettings", N_("Использовать настройки окна"));
    m_settings = NewAction("ASettings", N_("Параметры..."));
    m_saveOnExit = NewAction("ASaveConfigOnExit", N_("Сохранять настройки при выходе"));
    m_saveNow = NewAction("ASaveConfigNow", N_("Сохранить настройки сейчас"));
    m_loadNow = NewAction("ALoadConfigNow", N_("Загрузить настройки сейчас"));
    m_viewText = NewAction("AShowAreaOfFocus", N_("Просмотр"), QKeySequence(Qt::Key_F10));
    m_help = NewAction("AHelp", N_("Просмотр справки"), QKeySequence(Qt::Key_F1));
    m_license = NewAction("ALicense", N_("Лицензия"));
    m_donate = NewAction("ADonate", N_("Поддержать программу"));
    m_about = NewAction("AAbout", N_("О программе"));
    m_calculator = NewAction("ACalculator", N_("Запустить калькулятор"),
                             QKeySequence(Qt::ALT | Qt::Key_Equal));
    // Only these five commands show a check mark. ApplyCommandRules sets the mark from m_zoom or
    // from the settings.
    for (QAction* check : {m_zoomIn, m_zoomNormal, m_zoomOut, m_useWindowSettings, m_saveOnExit})
        check->setCheckable(true);

    QMenuBar* bar = menuBar();
    // Menus are made with an empty title and get their title through SetSourceTitle, the same path
    // as the action captions, so RetranslateUi can give them a new one.
    QMenu* file = bar->addMenu(QString());
    SetSourceTitle(file, N_("Файл"));
    file->setObjectName("miFile");
    file->addActions({m_open, m_getTest, m_closeTest});
    file->addSeparator();
    // The recent-files submenu is left empty here and is filled each time it opens.
    m_previousFiles = file->addMenu(QString());
    SetSourceTitle(m_previousFiles, N_("Предыдущие файлы"));
    m_previousFiles->setObjectName("miListPreviousFiles");
    file->addSeparator();
    file->addAction(m_exit);

    QMenu* test = bar->addMenu(QString());
    SetSourceTitle(test, N_("Тест"));
    test->setObjectName("miTest");
    test->addActions({m_testInfo, m_instruction});
    test->addSeparator();
    test->addActions({m_beginTest, m_endTest});

    QMenu* options = bar->addMenu(QString());
    SetSourceTitle(options, N_("Настройка"));
    options->setObjectName("miOptions");
    QMenu* zoom = options->addMenu(QString());
    SetSourceTitle(zoom, N_("Масштаб"));
    zoom->setObjectName("miZoom");
    zoom->addActions({m_zoomIn, m_zoomNormal, m_zoomOut});
    // Window settings, save on exit, save now and load now have their places
    // here but are never shown: the settings dialog reaches them. (A hidden
    // QAction is also a disabled one, so they are kept off the menu instead;
    // the menu collapses the separators around their places.)
    options->addSeparator();
    options->addSeparator();
    options->addAction(m_settings);
    options->addSeparator();

    QMenu* help = bar->addMenu(QString());
    SetSourceTitle(help, N_("Справка"));
    help->setObjectName("miHelp");
    help->addAction(m_help);
    help->addSeparator();
    help->addActions({m_license, m_donate});
    help->addSeparator();
    help->addAction(m_about);

    // Commands without a menu place still take their keys in the window.
    addActions({m_viewText, m_calculator, m_useWindowSettings, m_saveOnExit, m_saveNow, m_loadNow});
    CreateLanguageCommands();

    // Commands wrapped in AfterReturn run from the event loop, and only when no modal window is in
    // front. Commands connected directly (close, zoom, the two toggles, help) run inside the
    // trigger call itself.
    connect(m_open, &QAction::triggered, this, AfterReturn(&TStudentMainForm::AOpenTestExecute));
    connect(m_getTest, &QAction::triggered, this, AfterReturn(&TStudentMainForm::AGetTestExecute));
    connect(m_closeTest, &QAction::triggered, this, &TStudentMainForm::ACloseTestExecute);
    connect(m_exit, &QAction::triggered, this, AfterReturn(&TStudentMainForm::AExitExecute));
    connect(m_testInfo, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ATestInfoExecute));
    connect(m_instruction, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ATestInstructionExecute));
    connect(m_beginTest, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ABeginTestExecute));
    connect(m_endTest, &QAction::triggered, this, AfterReturn(&TStudentMainForm::AEndTestExecute));
    connect(m_zoomIn, &QAction::triggered, this, &TStudentMainForm::AZoomInExecute);
    connect(m_zoomNormal, &QAction::triggered, this, &TStudentMainForm::AZoomNormalExecute);
    connect(m_zoomOut, &QAction::triggered, this, &TStudentMainForm::AZoomOutExecute);
    connect(m_useWindowSettings, &QAction::triggered, this,
            &TStudentMainForm::AUseWindowSettingsExecute);
    connect(m_saveOnExit, &QAction::triggered, this, &TStudentMainForm::ASaveConfigOnExitExecute);
    connect(m_saveNow, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ASaveConfigNowExecute));
    connect(m_loadNow, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ALoadConfigNowExecute));
    connect(m_settings, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ASettingsExecute));
    connect(m_viewText, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::AShowAreaOfFocusExecute));
    connect(m_calculator, &QAction::triggered, this,
            AfterReturn(&TStudentMainForm::ACalculatorExecute));
    connect(m_help, &QAction::triggered, this, &TStudentMainForm::AHelpExecute);
    connect(m_about, &QAction::triggered, this, AfterReturn(&TStudentMainForm::AAboutExecute));
    connect(m_license, &QAction::triggered, this, AfterReturn(&TStudentMainForm::ALicenseExecute));
    connect(m_donate, &QAction::triggered, this, AfterReturn(&TStudentMainForm::ADonateExecute));
    // Rebuilt on each opening, so the list shows the recent files as they are at that moment.
    connect(m_previousFiles, &QMenu::aboutToShow, this, &TStudentMainForm::ShowPreviousFiles);
}

std::function<void()> TStudentMainForm::AfterReturn(std::function<void()> command) {
    // A command that may open a modal window runs once the call that
    // triggered it has returned: an accessibility client that pressed the
    // menu item gets its answer at once rather than when the window closes,
    // which it would long have taken for a failure. Keys and clicks see no
    // difference. Like the window's menus and keys, it does nothing while a
    // modal window is in front (the bus reaches the menus even then, and a
    // command triggered twice must not run inside its own window).
    return [this, command = std::move(command)] {
        // The queued call is posted with this as its context. If the window is destroyed first, Qt
        // drops the call. The modal-window check is made when the command is about to run, not
        // when it was triggered.
        QMetaObject::invokeMethod(
            this,
            [command] {
                if (QApplication::activeModalWidget() == nullptr)
                    command();
            },
            Qt::QueuedConnection);
    };
}

std::function<void()> TStudentMainForm::AfterReturn(void (TStudentMainForm::*command)()) {
    // Binds a member function of this window, so the command table above can pass plain member
    // pointers.
    return AfterReturn(std::function<void()>([this, command] { (this->*command)(); }));
}

void TStudentMainForm::AExitExecute() {
    // close() goes through closeEvent, so the exit may be deferred while a test loads, or refused
    // when the engine does not allow the close.
    close();
}

void TStudentMainForm::CreateLanguageCommands() {
    // Offered by no menu and no key: the language file chooses the language,
    // these change it for the rest of the run.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Language;
    } commands[] = {{"ALanguageRussian", N_("Русский"), kRussian},
                    {"ALanguageUkrainian", N_("Украинский"), kUkrainian},
                    {"ALanguageBelarusian", N_("Белорусский"), kBelarusian}};
    for (const auto& command : commands) {
        QAction* action = NewAction(command.Name, command.Caption);
        // Copied into a std::string of its own, and the lambda captures that copy by value, so
        // each action keeps the language of its own row.
        const std::string language = command.Language;
        connect(action, &QAction::triggered, this, [this, language] { SwitchLanguage(language); });
        addAction(action);
    }
}

void TStudentMainForm::SwitchLanguage(const std::string& language) {
    // The same order as at construction: first the program's texts, then Qt's, then the widgets
    // that already exist.
    UseLanguage(language);
    m_qtCatalogue->Use(language);
    RetranslateUi();
}

void TStudentMainForm::ShowOwnTexts() {
    // The window has no accessible name of its own: a screen reader names
    // it by its title, which says the test that is open.
    menuBar()->setAccessibleName(Tr("Меню"));
}

void TStudentMainForm::RetranslateUi() {
    ShowOwnTexts();
    RetranslateSourceTexts(this);
    // Accelerators are assigned again because the new captions may not contain the letters the old
    // ones used.
    AssignMenuAccelerators(this);
    m_panels->RetranslateUi();
    m_taskArea->RetranslateUi();
    // With no test open, the task area shows the no-test text, which is set once, so it is written
    // again in the new language. During a test the content is left alone.
    if (Engine().State() == ProgramState::NoTest)
        m_taskArea->ShowNoTestText();
    // Runs the rules again so the panel texts, which Tr translates, change at once instead of at
    // the next idle moment.
    ApplyCommandRules();
}

void TStudentMainForm::ConnectTaskArea() {
    // The lambdas hold a reference to the engine. It lives as long as the controller, and the
    // controller is a child of this window, as is the context of each connection.
    SessionEngine& engine = Engine();
    connect(m_taskArea, &TaskAreaWidget::CheckRequested, this, [&engine] { engine.CheckTask(); });
    connect(m_taskArea, &TaskAreaWidget::DoNotKnowRequested, this,
            [&engine] { engine.DoNotKnow(); });
    connect(m_taskArea, &TaskAreaWidget::SkipRequested, this, [&engine] { engine.SkipTask(); });
    connect(m_taskArea, &TaskAreaWidget::PromptRequested, this, [&engine] { engine.ViewPrompt(); });
    connect(m_taskArea, &TaskAreaWidget::PositionChosen, this,
            [&engine](int position) { engine.GoToPosition(position); });
    // The task area's own request goes to the same handler as the F10 command.
    connect(m_taskArea, &TaskAreaWidget::AreaOfFocusRequested, this,
            &TStudentMainForm::AShowAreaOfFocusExecute);
}

void TStudentMainForm::CreateMediaBar() {
    // The panel must already have a layout: the code below dereferences it without a check.
    QWidget& panel = m_taskArea->MediaPanel();
    m_mediaBar = new MediaBar(std::make_unique<QtMediaPlayerDevice>(), &panel);
    panel.layout()->setContentsMargins(0, 0, 0, 0);
    panel.layout()->addWidget(m_mediaBar);
    // The panel is exactly as tall as the bar needs, and it follows each later change of that need
    // through NeededHeightChanged.
    panel.setFixedHeight(m_mediaBar->NeededHeight());
    connect(m_mediaBar, &MediaBar::NeededHeightChanged, &panel, &QWidget::setFixedHeight);
    connect(m_taskArea, &TaskAreaWidget::TaskMediaChanged, this, &TStudentMainForm::ShowTaskMedia);
}

void TStudentMainForm::ShowTaskMedia(const QString& path) {
    // An empty path means the task has no media: the bar then gets an empty file name. Otherwise
    // the file name and its folder are passed apart.
    const QFileInfo file(path);
    m_mediaBar->OpenTaskMedia(path.isEmpty() ? std::string() : FromQt(file.fileName()),
                              FromQt(file.path()));
}

void TStudentMainForm::PlaceWindow() {
    // The value at start is kept apart from the settings: showEvent reads it, while ShutDown reads
    // the current setting when it decides whether to save the placement.
    m_windowSettingsAtStart = m_controller->StationSettings().IsUseWindowSettings;
    m_taskArea->SetUseWindowSettings(m_windowSettingsAtStart);
    // Centred at its start size; with window settings the stored placement
    // (what the store holds of it) goes over that.
    CentreOnScreen();
    // When loaded, the stored placement replaces the centred one, for whatever parts of it the
    // store holds.
    if (m_windowSettingsAtStart)
        m_windowSettings->Load();
}

void TStudentMainForm::CentreOnScreen() {
    // Only the primary screen's available area (without panels and docks) is used for the size and
    // the centre.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The status panels may need more than the start size on a small
    // screen; the window is centred at the size it has then.
    const QSize size = StartSize(screen.size()).expandedTo(minimumSizeHint());
    resize(size);
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
}

QSize TStudentMainForm::StartSize(const QSize& screen) {
    // 800 x 700, or 100 pixels less than a screen that is not larger.
    int height = kDefaultHeight;
    int width = kDefaultWidth;
    // The test is >=, so a screen exactly as high as the default height gets 100 pixels less as
    // well. Example: 700 becomes 600.
    if (height >= screen.height())
        height = screen.height() - 100;
    if (width >= screen.width())
        width = screen.width() - 100;
    return {width, height};
}

// ---------------------------------------------------------------------------
// The rules of the commands

void TStudentMainForm::ApplyCommandRules() {
    // Once shut down, the rules stop: aboutToBlock may still fire while the window goes away.
    if (m_shutDown)
        return;
    const SessionEngine& engine = Engine();
    const ProgramState state = engine.State();
    const Settings& settings = m_controller->StationSettings();
    const TTest* test = engine.Test();
    const bool noTest = state == ProgramState::NoTest;
    // Nothing else is opened while a test loads.
    const bool canOpen = noTest && !m_controller->Loading();
    const bool loaded = state == ProgramState::TestLoaded;
    const bool running = state == ProgramState::TestRunning;

    m_open->setEnabled(canOpen);
    // Fetching also needs IsSendResult, the same condition that FetchTest checks before it does
    // anything.
    m_getTest->setEnabled(canOpen && settings.IsSendResult);
    m_closeTest->setEnabled(loaded);
    m_previousFiles->setEnabled(canOpen && !m_controller->Recent().Items().empty());
    m_testInfo->setEnabled(!noTest);
    // The instruction command needs an open test whose instruction is not empty.
    m_instruction->setEnabled(!noTest && test != nullptr && !test->Instruction.Empty());
    m_beginTest->setEnabled(loaded);
    m_endTest->setEnabled(running);
    // The three comparisons exclude one another, so exactly one zoom command is checked. Example:
    // 110 checks "Крупнее".
    m_zoomIn->setChecked(m_zoom > 100);
    m_zoomNormal->setChecked(m_zoom == 100);
    m_zoomOut->setChecked(m_zoom < 100);
    // The settings commands are locked during a run. ConfirmSettingsCommand and ASettingsExecute
    // check the state again, because the locks only take effect at the next pass.
    m_useWindowSettings->setEnabled(!running);
    m_useWindowSettings->setChecked(settings.IsUseWindowSettings);
    m_settings->setEnabled(!running);
    m_saveOnExit->setEnabled(!running);
    m_saveOnExit->setChecked(settings.IsSaveConfig);
    m_saveNow->setEnabled(!running);
    m_loadNow->setEnabled(!running);
    m_viewText->setEnabled(running);
    m_taskArea->SetRunning(running);

    // The title names the test by its file name without the folder. Example: "/home/u/algebra.tvf"
    // gives "algebra.tvf - Tevrix Student".
    const QString title = test != nullptr ? QString(QStringLiteral("%1 - Tevrix Student"))
                                                .arg(QFileInfo(ToQt(test->FileName)).fileName())
                                          : QStringLiteral("Tevrix Student");
    // Set only when it changes, because this runs every time the loop is about to wait.
    if (windowTitle() != title)
        setWindowTitle(title);
    if (!running)
        m_taskArea->SetProgress(0, 0);

    m_panels->SetRunning(running);
    m_panels->SetPanel(0, Tr(StateText(state)));
    const TResultTest* record = engine.Record();
    // The position panel is 1-based: CurrentPosition 0 of a 20-task order shows "1/20". Outside a
    // run it is empty.
    m_panels->SetPanel(
        1,
        running && record != nullptr
            ? QStringLiteral("%1/%2").arg(record->CurrentPosition + 1).arg(record->TaskOrder.size())
            : QString());
    // Date and time are written only outside a run. During a run this pass leaves those panels as
    // they are.
    if (!running) {
        m_panels->SetPanel(2, NowAs("dd.mm.yy"));
        m_panels->SetPanel(3, NowAs("hh:nn"));
        m_panels->SetPanel(10, QString());
        // No time is left of a run that is over.
        for (int timeLeft : {4, 5}) {
            m_panels->SetPanel(timeLeft, QString());
            m_panels->SetPanelRed(timeLeft, false);
        }
    }
    // The one-letter marks show the test's options for as long as any test is open, running or
    // not.
    const bool flags = !noTest && test != nullptr;
    m_panels->SetPanel(6, flags && test->ShowCorrectAnswer ? Tr("О") : QString());
    m_panels->SetPanel(7, flags && test->PenalizeWrong ? Tr("Ш") : QString());
    m_panels->SetPanel(8, flags && test->AllowSkip ? Tr("C") : QString());
    m_panels->SetPanel(9, flags && test->ExclusiveMode ? Tr("М") : QString());
    m_panels->SetPanel(11, running && record != nullptr
                               ? ToQt(record->UserName + " " + record->UserGroup)
                               : QString());
}

// ---------------------------------------------------------------------------
// Opening and closing tests

bool TStudentMainForm::OpenTestFile(const QString& path) {
    // Does nothing and returns false while a test is open, so a drop or a recent file cannot
    // replace it.
    if (Engine().State() != ProgramState::NoTest)
        return false;
    const bool opened = m_controller->OpenTestFile(FromQt(path));
    // After a successful open, the summary goes into the question area first, and then the engine
    // may offer to resume a journaled run.
    if (opened) {
        ShowOpenedTestSummary();
        Engine().OfferToResume();
    }
    // Reached on success and on failure alike, so a close that was asked for during the load is
    // carried out either way.
    CloseIfAskedWhileLoading();
    return opened;
}

void TStudentMainForm::AGetTestExecute() {
    // The same steps after opening as OpenTestFile, for a test that came from the server.
    if (m_controller->FetchTest()) {
        ShowOpenedTestSummary();
        Engine().OfferToResume();
    }
    CloseIfAskedWhileLoading();
}

void TStudentMainForm::CloseIfAskedWhileLoading() {
    if (m_closeAfterLoading) {
        // Cleared before close(): close goes through closeEvent again, and the flag must not carry
        // over to a later load if this close is refused.
        m_closeAfterLoading = false;
        close();
    }
}

void TStudentMainForm::AOpenTestExecute() {
    // The dialog is not shown once a test is open, even if the command was triggered before the
    // rules disabled it.
    if (Engine().State() != ProgramState::NoTest)
        return;
    QFileDialog dialog(this, Tr("Открыть"),
                       ToQt(m_controller->StationSettings().InitialDirOpenTest),
                       Tr("Тесты Tevrix (*.tvf)"));
    dialog.setObjectName("OpenTestDialog");
    // ExistingFile allows only one file that exists, so the selection holds a single path when the
    // dialog is accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("tvf"));
    // The demo test that comes with the program is one click away.
    const QString examples = ToQt(m_controller->Places().DataDir) + QStringLiteral("examples");
    if (QFileInfo(examples).isDir())
        dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(examples));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenTestFile(dialog.selectedFiles().first());
}

void TStudentMainForm::ShowPreviousFiles() {
    m_previousFiles->clear();
    int number = 0;
    for (const std::string& path : m_controller->Recent().Items()) {
        // A '&' of a path is no accelerator.
        QString caption = ToQt(path);
        // Doubling '&' keeps the path as it is. Example: "a&b.tvf" is shown as "a&b.tvf" and gives
        // no accelerator on 'b'.
        caption.replace('&', QStringLiteral("&&"));
        QAction* item = m_previousFiles->addAction(caption);
        // Items are numbered from 0 in the order Recent() lists them.
        item->setObjectName(QStringLiteral("PreviousFile%1").arg(number++));
        const QString file = ToQt(path);
        // Opening may show a message box: after the trigger has returned.
        connect(item, &QAction::triggered, this, AfterReturn([this, file] { OpenTestFile(file); }));
    }
}

void TStudentMainForm::ACloseTestExecute() {
    UpdatesSuspended suspended(this);
    Engine().CloseTest();
    // Applies the current zoom again to the question and variant areas. ApplyZoom returns at once
    // when the question area already has this zoom.
    ApplyZoom(m_zoom);
}

void TStudentMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only the state and the presence of URLs are checked here. Path, length and suffix are
    // checked on drop.
    if (Engine().State() == ProgramState::NoTest && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TStudentMainForm::dropEvent(QDropEvent* event) {
    if (Engine().State() != ProgramState::NoTest || !event->mimeData()->hasUrls())
        return;
    // Only the first dropped URL counts. A URL that is not local gives an empty path and is
    // rejected below.
    const QString path = event->mimeData()->urls().first().toLocalFile();
    // Example: "Test.TvF" passes because the suffix is compared in upper case. A path longer than
    // kMaxDroppedPath characters is refused.
    if (path.isEmpty() || path.size() > kMaxDroppedPath ||
        QFileInfo(path).suffix().toUpper() != QStringLiteral("TVF"))
        return;
    event->acceptProposedAction();
    OpenTestFile(path);
}

// ---------------------------------------------------------------------------
// The run

void TStudentMainForm::ABeginTestExecute() {
    Engine().BeginTest();
}

void TStudentMainForm::AEndTestExecute() {
    Engine().EndTest();
}

void TStudentMainForm::ATestInstructionExecute() {
    Engine().ViewInstruction();
}

void TStudentMainForm::AShowAreaOfFocusExecute() {
    // The engine decides whether the view is allowed. The callback shows the focused rich-text
    // area in the viewer, and does nothing when no such area has the focus.
    Engine().ShowAreaOfFocus([this] {
        if (RichTextArea* area = m_taskArea->AreaOfFocus())
            TTextViewForm::ShowAreaInViewer(this, *area, QString());
    });
}

void TStudentMainForm::ACalculatorExecute() {
    // The calculator is offered only during a run.
    if (Engine().State() != ProgramState::TestRunning)
        return;
    // The programs are tried in this order. The first one found on PATH that starts detached ends
    // the search, and the message appears only when none of them starts.
    for (const char* name :
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    ShowPlainMessage(this, TranslateText("Ошибка запуска стандартного калькулятора"));
}

// ---------------------------------------------------------------------------
// Zoom and settings

RichTextArea* TStudentMainForm::QuestionArea() const {
    // Looked up by object name on every call. The result is null when the task area holds no such
    // widget.
    return m_taskArea->findChild<RichTextArea*>(QStringLiteral("QuestionText"));
}

void TStudentMainForm::ApplyZoom(int zoom) {
    // The zoom is stored even when no question area exists, so it applies to later tasks.
    m_zoom = zoom;
    RichTextArea* question = QuestionArea();
    // When the question area already has this zoom, the variant areas are not visited either.
    if (question == nullptr || question->Zoom() == zoom)
        return;
    UpdatesSuspended suspended(this);
    question->SetZoom(zoom);
    // Variant areas are looked up by name: "VariantRE_1_" and "VariantRE_2_" with 0 to 9, at most
    // twenty of them. Names that are absent are skipped.
    for (int i = 0; i < 10; ++i)
        for (const char* prefix : {"VariantRE_1_", "VariantRE_2_"})
            if (auto* area = m_taskArea->findChild<RichTextArea*>(QString::fromLatin1(prefix) +
                                                                  QString::number(i)))
                area->SetZoom(zoom);
}

void TStudentMainForm::AZoomInExecute() {
    ApplyZoom(m_zoom + kZoomStep);
}

void TStudentMainForm::AZoomNormalExecute() {
    ApplyZoom(100);
}

void TStudentMainForm::AZoomOutExecute() {
    // Zooming out never goes below kMinZoom. Zooming in adds kZoomStep with no limit in this code.
    ApplyZoom(std::max(m_zoom - kZoomStep, kMinZoom));
}

void TStudentMainForm::AUseWindowSettingsExecute() {
    Settings& settings = m_controller->StationSettings();
    // Only the setting is flipped. ApplyCommandRules then sets the check mark from it.
    settings.IsUseWindowSettings = !settings.IsUseWindowSettings;
}

void TStudentMainForm::ASaveConfigOnExitExecute() {
    Settings& settings = m_controller->StationSettings();
    settings.IsSaveConfig = !settings.IsSaveConfig;
}

bool TStudentMainForm::ConfirmSettingsCommand(const char* question) {
    // While a test runs, the answer is no and nothing is asked. Otherwise only "Yes" in the Yes/No
    // box confirms.
    if (Engine().State() == ProgramState::TestRunning)
        return false;
    return m_controller->ShowMessageBox({TranslateText(question), TranslateText("Внимание!"),
                                         MessageIcon::Question, MessageButtons::YesNo}) ==
           MessageReply::Yes;
}

void TStudentMainForm::ASaveConfigNowExecute() {
    if (ConfirmSettingsCommand(N_("Вы желаете сохранить настройки программы сейчас?")))
        m_controller->SaveStationSettings();
}

void TStudentMainForm::ALoadConfigNowExecute() {
    if (ConfirmSettingsCommand(N_("Вы желаете загрузить настройки программы сейчас?")))
        m_controller->LoadStationSettings();
}

void TStudentMainForm::ASettingsExecute() {
    if (Engine().State() == ProgramState::TestRunning)
        return;
    // The store lives on the stack: the services hold references to it and to the settings, so
    // they are valid only for this call.
    UserStore store(m_controller->Places().UserStorePath);
    ServerClient& client = m_controller->Client();
    SettingsDialogServices services{m_controller->StationSettings(),
                                    store,
                                    *m_controller,
                                    [&client](const ServerAddress& address) {
                                        // The connection test sends this computer's name with the
                                        // address the dialog gives.
                                        return client.TestConnection(address, ComputerName());
                                    },
                                    [this] { ASaveConfigNowExecute(); },
                                    [this] { ALoadConfigNowExecute(); },
                                    DesktopPlaces::ForCurrentUser(),
                                    m_controller->Places().ProgramDir};
    TStudentAdditionConfigForm::OpenSettings(this, services,
                                             [this] { return m_passwordForm->AskPassword(); });
}

// ---------------------------------------------------------------------------
// Information

void TStudentMainForm::ShowOpenedTestSummary() {
    const TTest* test = Engine().Test();
    RichTextArea* area = QuestionArea();
    // Does nothing when no test is open or the task area has no question area.
    if (test == nullptr || area == nullptr)
        return;
    WriteOpenedTestSummary(*test, Engine().Tasks().size(), *area);
    area->ZoomFrom(100);
    // The summary is shown from its beginning.
    area->moveCursor(QTextCursor::Start);
    area->ensureCursorVisible();
}

void TStudentMainForm::ATestInfoExecute() {
    const TTest* test = Engine().Test();
    if (test == nullptr)
        return;
    TTestInfoForm::ShowTestInfo(this, *test, Engine().Tasks().size());
}

void TStudentMainForm::AHelpExecute() {
    // The user guide beside the program, in the desktop's browser; without
    // one nothing happens.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(ToQt(m_controller->Places().DataDir) + kUserGuidePage));
}

void TStudentMainForm::AAboutExecute() {
    // The version comes from the application object at run time.
    ShowMessageBox(this,
                   {TranslateText("TevrixStudent — станция тестирования учащихся.") + "\n" +
                        TranslateText("Версия") + " " +
                        QCoreApplication::applicationVersion().toStdString() + "\n" +
                        TranslateText("Лицензия: GPL-3.0-or-later.") + "\n" +
                        TranslateText("Авторы: команда TevrixStudent."),
                    TranslateText("О программе"), MessageIcon::Information, MessageButtons::Ok});
}

void TStudentMainForm::ALicenseExecute() {
    // The licence's text comes with the program.
    QFile file(ToQt(m_controller->Places().DataDir) + QStringLiteral("LICENSE"));
    // When the licence file cannot be read, a short message names the licence instead.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowPlainMessage(this, TranslateText("Программа распространяется по лицензии "
                                             "GNU GPL версии 3 или более поздней."));
        return;
    }
    TTextViewForm::ShowTextViewer(this, RichText{file.readAll().toStdString()}, Tr("Лицензия"));
}

void TStudentMainForm::ADonateExecute() {
    ShowMessageBox(this, {TranslateText("TevrixStudent — свободная программа. Поддержать её можно, "
                                        "сообщая об ошибках, переводя её и рассказывая о ней "
                                        "другим учителям."),
                          TranslateText("Поддержать программу"), MessageIcon::Information,
                          MessageButtons::Ok});
}

// ---------------------------------------------------------------------------
// Showing and closing the window

void TStudentMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show runs the start-up steps below. Later shows, such as after a minimise, go
    // no further.
    if (m_shown)
        return;
    m_shown = true;
    // The least size is known only once the styles have been applied.
    if (!m_windowSettingsAtStart && size() != size().expandedTo(minimumSizeHint()))
        CentreOnScreen();
    // After the window is on screen, so the pupil sees what is being opened.
    const Settings& settings = m_controller->StationSettings();
    const std::string journaled = m_controller->JournaledTestFile();
    // One source is chosen, in this order: the start-up file, then the test of a journaled run,
    // then an automatic fetch when results are sent and IsAutoGetTestFromStart is on. Each is
    // queued with a zero timer so it runs after the show has finished.
    if (!m_startupFile.isEmpty())
        QTimer::singleShot(0, this, [this] { OpenTestFile(m_startupFile); });
    else if (!journaled.empty())
        QTimer::singleShot(0, this, [this, journaled] { OpenTestFile(ToQt(journaled)); });
    else if (settings.IsSendResult && settings.IsAutoGetTestFromStart)
        QTimer::singleShot(0, this, &TStudentMainForm::AGetTestExecute);
}

void TStudentMainForm::closeEvent(QCloseEvent* event) {
    // A test still loading is broken off first; the window closes when the
    // loading has returned.
    if (m_controller->Loading()) {
        m_closeAfterLoading = true;
        m_controller->CancelFetch();
        event->ignore();
        return;
    }
    // The engine may refuse the close, and the window then stays open.
    if (!Engine().CloseProgram()) {
        event->ignore();
        return;
    }
    ShutDown();
    event->accept();
}

void TStudentMainForm::ShutDown() {
    // The guard makes a second call, such as from the destructor after closeEvent, do nothing, and
    // it also stops ApplyCommandRules.
    if (m_shutDown)
        return;
    m_shutDown = true;
    SessionEngine& engine = Engine();
    engine.CloseTest();
    engine.LogProgramClose();
    // The settings are saved only when IsSaveConfig is on, while the recent files are saved every
    // time.
    if (m_controller->StationSettings().IsSaveConfig)
        m_controller->SaveStationSettings();
    m_controller->SaveRecentFiles();
    setAcceptDrops(false);
    // Last, so that the placement is the one the pupil left.
    if (m_controller->StationSettings().IsUseWindowSettings)
        m_windowSettings->Save();
}

} // namespace tevrix
