// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SessionController.h"

#include "config/RebootMarkers.h"
#include "config/SettingsFile.h"
#include "config/UserStore.h"
#include "model/TestLoader.h"
#include "platform/Files.h"
#include "platform/SystemInfo.h"
#include "session/RunJournalKeeper.h"
#include "session/SettingsMapping.h"
#include "text/Guid.h"
#include "ui/UiText.h"
#include "ui/dialogs/InputPasswordForm.h"
#include "ui/dialogs/InputUserNameForm.h"
#include "ui/dialogs/MessageBoxes.h"
#include "ui/dialogs/SelectTestForm.h"
#include "ui/dialogs/TextViewForm.h"
#include "ui/results/DetailReportBuilder.h"
#include "ui/results/ShowResultForm.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/sound/EndSound.h"
#include "ui/widgets/ExchangeProgress.h"
#include "ui/widgets/OffThread.h"
#include "ui/widgets/StatusPanels.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <filesystem>

namespace tevrix {
namespace {

// The timer belongs to `parent` and is deleted with it; it is created stopped, with only its
// interval set.
QTimer* NewTimer(QObject* parent, int intervalMs, const char* name) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

// m_connector gets m_cancel, which FetchTest's progress dialog cancels, and the client and
// reporter are built on top of the connector.
SessionController::SessionController(SessionWindowParts parts, StationPlaces places,
                                     QObject* parent)
    : QObject(parent),
      m_parts(std::move(parts)),
      m_places(std::move(places)),
      m_counter(RunCounter::ForStore(m_places.UserStorePath)),
      m_connector(NetTimeouts{}, &m_cancel),
      m_client(m_connector, TextLocale{}),
      m_reporter(m_client, m_settings, *this, &RunOffThread),
      m_taskTimer(NewTimer(this, 1000, "TimerTask")),
      m_testTimer(NewTimer(this, 1000, "TimerTest")),
      m_modeMonoTimer(NewTimer(this, 100, "TimerModeMono")),
      m_endSound(new EndSound(this)),
      m_resultForm(new TShowResultForm(&m_parts.Window)) {
    // The controller passes itself for most of the engine's targets, so the engine calls back into
    // the timer, panel, dialog and end-of-run methods below.
    m_engine = std::make_unique<SessionEngine>(
        SessionTargets{m_parts.Area, *this, *this, *this, *this, m_reporter, *this, *this, *this,
                       *this},
        SessionServices{m_settings, m_counter, m_random, m_clock, TextLocale{}, m_places.ProgramDir,
                        ComputerName(), ComputerUserName(), NewGuidText});
    // Each timer only forwards its ticks to the engine; the engine starts and stops them through
    // StartTimer and StopTimer.
    connect(m_taskTimer, &QTimer::timeout, this, [this] { m_engine->TaskTimerTick(); });
    connect(m_testTimer, &QTimer::timeout, this, [this] { m_engine->TestTimerTick(); });
    connect(m_modeMonoTimer, &QTimer::timeout, this, [this] { m_engine->ExclusiveTimerTick(); });
}

SessionController::~SessionController() = default;

// TimerModeMono, and any value outside the enum, fall through to the exclusive-mode timer, so the
// result is never null.
QTimer* SessionController::Timer(SessionTimer timer) const {
    switch (timer) {
    case SessionTimer::TimerTask: return m_taskTimer;
    case SessionTimer::TimerTest: return m_testTimer;
    case SessionTimer::TimerModeMono: break;
    }
    return m_modeMonoTimer;
}

// ---------------------------------------------------------------------------
// Files

bool SessionController::OpenTestFile(const std::string& path) {
    // The error_code overload makes a path that cannot be examined simply return false instead of
    // throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    // No loading during a running test or while the engine is busy; m_loading keeps a second open
    // or fetch from starting while this one is under way.
    if (m_engine->State() == ProgramState::TestRunning || m_engine->Busy() || m_loading)
        return false;
    m_loading = true;
    m_parts.Area.CloseTaskFiles();
    m_engine->BeginLoadingTest();
    LoadTestOutcome outcome;
    // The loader works off the window thread; its password callback hops back to the window thread
    // because the dialog is a widget. `outcome` is captured by reference and read once the call
    // returns.
    RunOffThread([&] {
        outcome = LoadTest(path, nullptr, [this] {
            return OnWindowThread<std::optional<std::string>>([this] { return AskPassword(); });
        });
    });
    // The flag is cleared before either path handles the outcome.
    m_loading = false;
    // Only a loaded test reaches the engine and the recent-files list; any other status leaves the
    // placeholder text and shows the loader's message.
    if (outcome.Status == LoadTestStatus::Loaded) {
        m_engine->SetLoadedTest(std::move(outcome.Test), std::move(outcome.Tasks));
        m_recent.AddRecentFile(path);
        return true;
    }
    m_parts.Area.ShowNoTestText();
    ShowOutcome(outcome.Result);
    return false;
}

// Fetching needs sending results to be on, no load under way and no test loaded.
bool SessionController::FetchTest() {
    if (!m_settings.IsSendResult || m_loading || m_engine->State() != ProgramState::NoTest ||
        m_engine->Busy())
        return false;
    m_loading = true;
    // Clears a cancel left over from an earlier exchange, so that it cannot stop this one at once.
    m_cancel.Reset();
    m_parts.Area.CloseTaskFiles();
    m_engine->BeginLoadingTest();
    const ServerAddress address{m_settings.RemoteHost, m_settings.RemotePort};
    const std::string computer = ComputerName();
    GetTestOutcome outcome;
    {
        ExchangeProgress progress(Tr("Получение теста с сервера..."), &m_parts.Window,
                                  [this] { m_cancel.Cancel(); });
        progress.setObjectName("FetchProgress");
        progress.setWindowTitle(Tr("Получить по сети"));
        RunOffThread([&] {
            outcome = m_client.GetTest(
                address, computer,
                [&](const std::vector<std::string>& items) {
                    // The test chooser and the password dialog run on the window thread through
                    // progress.Without, since the exchange itself runs elsewhere.
                    return OnWindowThread<std::optional<size_t>>(
                        [&] { return progress.Without([&] { return ChooseOfferedTest(items); }); });
                },
                [&] {
                    return OnWindowThread<std::optional<std::string>>(
                        [&] { return progress.Without([this] { return AskPassword(); }); });
                });
        });
    }
    // Read before Reset, which would clear it.
    const bool cancelled = m_cancel.Cancelled();
    m_cancel.Reset();
    m_loading = false;

    // A test the loader finished is kept even when the exchange broke off
    // afterwards; the loader's message comes before the exchange's.
    bool opened = false;
    if (outcome.Load && outcome.Load->Status == LoadTestStatus::Loaded) {
        m_engine->SetLoadedTest(std::move(outcome.Load->Test), std::move(outcome.Load->Tasks));
        opened = true;
    } else {
        m_parts.Area.ShowNoTestText();
        if (outcome.Load)
            ShowOutcome(outcome.Load->Result);
    }
    // A cancelled exchange shows no exchange message, though the loader's message above is still
    // shown.
    if (!cancelled)
        ShowOutcome(outcome.Result);
    return opened;
}

std::optional<size_t> SessionController::ChooseOfferedTest(const std::vector<std::string>& items) {
    TSelectTestForm form(items, &m_parts.Window);
    return form.ChooseTest();
}

void SessionController::ShowOutcome(const Outcome& outcome) {
    if (const std::optional<MessageBoxRequest> request = OutcomeBox(outcome))
        ShowMessageBox(*request);
}

// Returns the test file of the first journal whose test still exists; the result is empty when
// resuming is off or no journal qualifies, and unreadable journals are skipped.
std::string SessionController::JournaledTestFile() const {
    if (!m_settings.IsResumeRun)
        return {};
    const std::string folder =
        ResultOutputSettingsOf(m_settings, m_places.ProgramDir).ResultFolder();
    for (const std::string& journal : RunJournalsIn(folder, ComputerName())) {
        std::vector<uint8_t> bytes;
        try {
            bytes = ReadFileBytes(journal);
        } catch (const IoError&) {
            continue;
        }
        const std::optional<RunJournalIdentity> identity = PeekRunJournalIdentity(bytes);
        std::error_code error;
        if (identity && std::filesystem::is_regular_file(identity->TestFileName, error))
            return identity->TestFileName;
    }
    return {};
}

void SessionController::LoadStationSettings() {
    ShowOutcome(LoadSettings(m_settings, m_places.ProgramDir + kConfigFileName));
}

void SessionController::SaveStationSettings() {
    ShowOutcome(SaveSettings(m_settings, m_places.ProgramDir + kConfigFileName));
}

void SessionController::LoadRecentFiles() {
    m_recent.LoadRecentFiles(UserStore(m_places.UserStorePath));
}

void SessionController::SaveRecentFiles() {
    UserStore store(m_places.UserStorePath);
    m_recent.SaveRecentFiles(store);
}

// ---------------------------------------------------------------------------
// Timers and status bar

void SessionController::StartTimer(SessionTimer timer) {
    Timer(timer)->start();
}

void SessionController::StopTimer(SessionTimer timer) {
    Timer(timer)->stop();
}

void SessionController::SetStatusPanel(StatusPanel panel, const std::string& text,
                                       PanelDrawing drawing) {
    // The panel's enum value is its index; any drawing but Red clears the red state, so a panel
    // that was red turns normal again.
    const int index = static_cast<int>(panel);
    m_parts.Panels.SetPanel(index, ToQt(text));
    m_parts.Panels.SetPanelRed(index, drawing == PanelDrawing::Red);
}

// ---------------------------------------------------------------------------
// Exclusive mode

void SessionController::SaveWindowPlacement() {
    // CoverScreen and RestoreWindowPlacement both use m_savedFlags, so this must run before them.
    m_savedGeometry = m_parts.Window.saveGeometry();
    m_savedFlags = m_parts.Window.windowFlags();
}

void SessionController::CoverScreen() {
    QWidget& window = m_parts.Window;
    m_exclusive = true;
    // In Qt, changing the flags of a window hides it; showFullScreen shows it again.
    window.setWindowFlags(m_savedFlags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.showFullScreen();
}

// Does nothing outside exclusive mode, which CoverScreen turns on and RestoreWindowPlacement turns
// off.
void SessionController::HoldExclusiveMode() {
    if (!m_exclusive)
        return;
    QWidget& window = m_parts.Window;
    // The window counts as lost when it is minimized or has left full screen.
    const bool lost = window.isMinimized() || !window.isFullScreen();
    if (lost)
        window.showFullScreen();
    // Another program took the keyboard, or the window came back over the
    // run's other windows: all of them go in front again.
    if (lost || QApplication::activeWindow() == nullptr)
        BringRunToFront();
}

void SessionController::BringRunToFront() {
    // The main window first, then the run's other visible windows (the
    // enlarged picture, a viewer) over it, the modal one of the moment last;
    // the last one raised takes the keyboard.
    QWidget& window = m_parts.Window;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* front = &window;
    window.raise();
    // Only visible top-level windows whose parent chain reaches the main window are raised;
    // unrelated windows are left alone, and the modal one waits to be raised last.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || other == modal || !other->isVisible())
            continue;
        const QWidget* owner = other->parentWidget();
        while (owner != nullptr && owner != &window)
            owner = owner->parentWidget();
        if (owner == &window) {
            other->raise();
            front = other;
        }
    }
    if (modal != nullptr) {
        modal->raise();
        front = modal;
    }
    front->activateWindow();
}

void SessionController::RestoreWindowPlacement() {
    QWidget& window = m_parts.Window;
    m_exclusive = false;
    // The old flags come back and the window is shown again, since setting flags hides it;
    // geometry is restored after leaving full screen so that the full-screen size does not
    // override it.
    window.setWindowFlags(m_savedFlags);
    window.showNormal();
    window.restoreGeometry(m_savedGeometry);
}

// ---------------------------------------------------------------------------
// Dialogs

MessageReply SessionController::ShowMessageBox(const MessageBoxRequest& request) {
    return tevrix::ShowMessageBox(&m_parts.Window, request);
}

std::optional<std::string> SessionController::AskPassword() {
    return m_parts.Password.AskPassword();
}

IdentityFields SessionController::CurrentIdentity() {
    return m_parts.Identification.Fields();
}

bool SessionController::ShowIdentification(const IdentificationSetup& setup) {
    return m_parts.Identification.Identify(setup);
}

bool SessionController::ShowTextViewer(const RichText& text, const std::string& caption) {
    return TTextViewForm::ShowTextViewer(&m_parts.Window, text, ToQt(caption));
}

// ---------------------------------------------------------------------------
// The end of a run

void SessionController::ShowEndSummary(const std::vector<SummaryLine>& lines) {
    // Without a question area the summary is not shown at all.
    RichTextArea* area = m_parts.QuestionArea();
    if (area == nullptr)
        return;
    area->clear();
    QTextCursor cursor(area->document());
    bool first = true;
    for (const SummaryLine& line : lines) {
        QTextCharFormat format;
        format.setFontWeight(line.Style == SummaryStyle::Normal ? QFont::Normal : QFont::Bold);
        if (line.Style == SummaryStyle::BoldRed)
            format.setForeground(QColor(kSummaryRed.Red, kSummaryRed.Green, kSummaryRed.Blue));
        // Blocks go between lines, not before the first, so the text starts without an empty
        // paragraph.
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(ToQt(line.Text), format);
    }
    area->ZoomFrom(100);
    // Scrolls the view back to the top of the summary.
    area->moveCursor(QTextCursor::Start);
    area->ensureCursorVisible();
}

void SessionController::ShowMessage(const PupilMessage& message) {
    // Every pupil message gets the OK button only.
    ShowMessageBox({message.Text, message.Caption, message.Icon, MessageButtons::Ok});
}

void SessionController::PlayDefaultEndSound() {
    m_endSound->PlayBuiltIn();
}

void SessionController::PlaySoundFile(const std::string& path) {
    m_endSound->PlayFile(ToQt(path));
}

void SessionController::ShowResultWindow(const TResultTest& record) {
    m_resultForm->ShowResultWindow(record);
}

void SessionController::ShowDetailReport(TResultTest& record, const TTest& test,
                                         const TTaskList& tasks) {
    RichTextArea* question = m_parts.QuestionArea();
    // The report uses the question area's font when there is one, else the window's, and its
    // messages appear as plain boxes over the window.
    DetailReportContext context{
        m_random, TextLocale{},
        [this](const QString& text) { ShowPlainMessage(&m_parts.Window, FromQt(text)); },
        question != nullptr ? question->font() : m_parts.Window.font()};
    std::unique_ptr<QTextDocument> report =
        DetailReportBuilder(test, tasks, std::move(context)).Build(record);
    // The viewer receives ownership of the report document.
    TTextViewForm::ShowDocument(&m_parts.Window, std::move(report),
                                Tr("Отчет по прохождению теста"));
}

} // namespace tevrix
