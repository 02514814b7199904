// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SessionEngine.h"

#include "base/Numbers.h"
#include "model/TestLoader.h"
#include "platform/DurableAppendFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "results/Grading.h"
#include "results/ResultMessage.h"
#include "richtext/RichToPlain.h"
#include "rules/Navigation.h"
#include "rules/PointsWord.h"
#include "rules/RightAnswer.h"
#include "rules/Scoring.h"
#include "rules/TaskSelection.h"
#include "session/JournaledRun.h"
#include "session/SettingsMapping.h"
#include "text/Format.h"
#include "text/Strings.h"

#include <algorithm>
#include <numeric>

namespace tevrix {
namespace {

// Message translates its caption with Tr, so the captions here are kept untranslated; the ones
// marked with N_ can be picked up for translation.
constexpr const char* kCaptionTevrix = "Tevrix";
constexpr const char* kCaptionAttention = N_("Внимание!");
constexpr const char* kCaptionTestRunning = N_("Внимание! Идет тест...");
constexpr const char* kMsgNoTasks = N_("В тесте нет заданий для выполнения.");
constexpr const char* kMsgJournalFailed =
    N_("Не удалось записать журнал тестирования:\r\n%s\r\nПосле сбоя этот тест нельзя будет "
       "продолжить.");
constexpr const char* kMsgJournalAside =
    N_("Журнал прерванного тестирования не прошёл проверку и не может быть продолжен.\r\nОн "
       "сохранён для руководителя в файле:\r\n%s");

// Hands the RESULT report of the outputs to the run's reporter together with
// the run's identifier and the test's result key.
class RunResultReporter final : public ResultReporter {
public:
    // The run's identifier and the test's result key are fixed when WithOutputs builds this
    // object, so the report carries the values of that moment.
    RunResultReporter(RunReporter& reporter, std::string runId, std::string resultKey)
        : m_reporter(reporter), m_runId(std::move(runId)), m_resultKey(std::move(resultKey)) {}

    void ReportResult(const TResultTest& record) override {
        m_reporter.ReportResult(m_runId, m_resultKey, record);
    }

private:
    RunReporter& m_reporter;
    std::string m_runId;
    std::string m_resultKey;
};

// %d arguments of int, int32_t and size_t all go through this one long long form.
FormatArg Number(long long value) {
    return value;
}

// A journal that cannot be removed is found again at the next start.
void RemoveQuietly(const std::string& path) {
    try {
        RemoveFileDurably(path);
    } catch (const IoError&) {
    }
}

} // namespace

SessionEngine::SessionEngine(SessionTargets targets, SessionServices services)
    : m_targets(targets), m_services(std::move(services)) {}

SessionEngine::~SessionEngine() = default;

// ---------------------------------------------------------------------------
// Operations one at a time

template <typename Operation> void SessionEngine::RunOperation(Operation&& operation) {
    // m_depth counts operations under way; the guard lowers it again even when the operation
    // throws.
    struct Depth {
        int& Value;
        explicit Depth(int& value) : Value(value) { ++Value; }
        ~Depth() { --Value; }
    };
    {
        const Depth depth(m_depth);
        operation();
    }
    // Only the outermost operation takes pending time-outs, and only once its depth is back at
    // zero, so a time-out that fell due while a dialog was open is handled after the dialog
    // closes.
    if (m_depth == 0)
        TakePendingTimeOuts();
}

void SessionEngine::TakePendingTimeOuts() {
    // A pending test time-out wins and drops any pending task time-out, since the test time-out
    // already checks the open task.
    if (m_testTimeOutPending) {
        m_testTimeOutPending = false;
        m_taskTimeOutPending.reset();
        if (m_state == ProgramState::TestRunning)
            RunOperation([this] { TestTimeOut(); });
        return;
    }
    if (!m_taskTimeOutPending)
        return;
    const int position = *m_taskTimeOutPending;
    m_taskTimeOutPending.reset();
    // A task time-out counts only for the task it fell due on: if the pupil moved from position 3
    // to position 4 meanwhile, or the task was checked, it is dropped.
    if (m_state == ProgramState::TestRunning && !m_taskClosed &&
        m_record->CurrentPosition == position)
        RunOperation([this] { TaskTimeOut(); });
}

// ---------------------------------------------------------------------------
// The open test

void SessionEngine::BeginLoadingTest() {
    if (Busy() || m_state == ProgramState::TestRunning)
        return;
    // The state drops to NoTest before the old test is discarded, so a load that fails leaves no
    // test shown as loaded.
    m_state = ProgramState::NoTest;
    RunOperation([this] { DiscardTest(); });
}

void SessionEngine::SetLoadedTest(std::unique_ptr<TTest> test, TTaskList tasks) {
    // A null test is refused and the current one stays.
    if (Busy() || m_state == ProgramState::TestRunning || !test)
        return;
    m_test = std::move(test);
    m_tasks = std::move(tasks);
    m_state = ProgramState::TestLoaded;
}

void SessionEngine::CloseTest() {
    if (Busy() || m_state != ProgramState::TestLoaded)
        return;
    RunOperation([this] {
        m_state = ProgramState::NoTest;
        m_targets.Area.CloseTaskFiles();
        DiscardTest();
        m_targets.Area.ShowNoTestText();
    });
}

void SessionEngine::DiscardTest() {
    // The temporary folder is removed before the test goes; its message is shown only after the
    // test and tasks are cleared.
    const Outcome deleted = m_test ? m_test->DeleteTempDir() : Outcome();
    m_test.reset();
    m_tasks.clear();
    if (deleted.Message())
        m_targets.Dialogs.ShowMessageBox(
            {deleted.MessageText(), "", MessageIcon::None, MessageButtons::Ok});
}

void SessionEngine::ViewInstruction() {
    // The NoTest check comes first, since m_test is null in that state.
    if (Busy() || m_state == ProgramState::NoTest || m_test->Instruction.Empty())
        return;
    RunOperation([this] { ShowTestInstruction(); });
}

void SessionEngine::ShowTestInstruction() {
    if (m_test->Instruction.Empty())
        return;
    m_targets.Dialogs.ShowTextViewer(m_test->Instruction,
                                     TrFormat("Инструкция к тесту \"%s\"", {m_test->Title}));
}

// ---------------------------------------------------------------------------
// Starting a run

void SessionEngine::BeginTest() {
    if (Busy() || m_state != ProgramState::TestLoaded)
        return;
    RunOperation([this] { StartRun(); });
}

void SessionEngine::StartRun() {
    // The run starts only past the password, the identity and the run limit, in that order; a
    // refusal at any of them leaves the test loaded and nothing written.
    if (!AskStartPassword())
        return;
    const std::optional<IdentityFields> identity = Identify();
    if (!identity || !CheckRunLimit())
        return;
    ShowTestInstruction();

    std::vector<int32_t> order = BuildTaskOrder(*m_test, m_tasks, m_services.Random);
    if (order.empty()) {
        Message(Tr(kMsgNoTasks), kCaptionError, MessageIcon::Error);
        return;
    }
    // The record must exist before SetTaskOrder writes into it, and NewVariantOrders reads the
    // task order just set.
    CreateRecord(*identity);
    SetTaskOrder(std::move(order));
    m_variantOrders = NewVariantOrders();
    FillTaskList();

    // The new run identifier is in place before ReportRunBegin sends it and before any output or
    // journal uses it.
    m_runId = m_services.NewRunId();
    m_serverReportsOn = true;
    WithOutputs([this](ResultOutputs& outputs) { outputs.LogRunStart(m_test->Title); });
    ReportRunBegin();
    TResultTest& record = *m_record;
    m_targets.Area.SetProgress(record.TaskCount, 0);
    m_targets.Area.SetRunActions(m_test->PenalizeWrong, m_test->AllowSkip);
    // The start time is set before BeginJournal builds the journal's identity from the record.
    record.TimeBegin = m_services.Time.Now();
    BeginJournal();
    // The state must be TestRunning before ShowPosition, since AskTask shows nothing otherwise.
    m_state = ProgramState::TestRunning;
    m_targets.Timers.StartTimer(SessionTimer::TimerTest);
    ShowPosition(0);
    if (m_test->ExclusiveMode)
        EnterExclusiveMode();
}

void SessionEngine::SetTaskOrder(std::vector<int32_t> order) {
    TResultTest& record = *m_record;
    record.TaskOrder = std::move(order);
    record.TaskCount = int32_t(record.TaskOrder.size());
    // The points are summed in 64 bits so the total cannot overflow before ClampToInt32 brings it
    // into int32_t.
    const int64_t maxScore =
        std::accumulate(record.TaskOrder.begin(), record.TaskOrder.end(), int64_t(0),
                        [this](int64_t sum, int32_t task) { return sum + m_tasks[task].Points; });
    record.MaxScore = ClampToInt32(maxScore);
}

// Every task of the run gets its order of variants at the start, in the
// order of the run, so that the journal can hold them and a run taken up
// again shows each task as it was shown before.
std::vector<std::vector<int32_t>> SessionEngine::NewVariantOrders() {
    // Orders are indexed by task, not by position; tasks outside the run's order keep an empty
    // order, and a task met twice keeps its first one.
    std::vector<std::vector<int32_t>> orders(m_tasks.size());
    for (const int32_t index : m_record->TaskOrder) {
        const TTask& task = m_tasks[index];
        if ((IsVariantKind(task.Kind) || task.Kind == TaskKind::tkNumberInput) &&
            orders[index].empty())
            orders[index] = NewVariantOrder(task);
    }
    return orders;
}

bool SessionEngine::AskStartPassword() {
    // An empty password asks nothing; cancelling the dialog refuses without a message, a wrong
    // entry refuses with one.
    if (m_test->StartPassword.empty())
        return true;
    const std::optional<std::string> entered = m_targets.Dialogs.AskPassword();
    if (!entered)
        return false;
    if (*entered == m_test->StartPassword)
        return true;
    Message(Tr(kMsgWrongPassword), kCaptionError, MessageIcon::Error);
    return false;
}

std::optional<IdentityFields> SessionEngine::Identify() {
    const Settings& settings = m_services.StationSettings;
    const IdentityFields current = m_targets.Dialogs.CurrentIdentity();
    IdentificationSetup setup;
    // The default name is used when no name is shown or the last user is not kept; the group
    // follows the same rule on its own.
    setup.Fields.Name =
        current.Name.empty() || !settings.IsSaveLastUser ? settings.DefaultUserName : current.Name;
    setup.Fields.Group = current.Group.empty() || !settings.IsSaveLastUser
                             ? settings.DefaultUserGroup
                             : current.Group;
    setup.TitleUserName = settings.TitleUserName;
    setup.TitleUserGroup = settings.TitleUserGroup;
    setup.Patterns = {settings.UserNameExpression, settings.UserGroupExpression,
                      settings.UserNameExample, settings.UserGroupExample};
    if (!m_targets.Dialogs.ShowIdentification(setup))
        return std::nullopt;
    // The identity is read back from the dialog after it closes and trimmed; an empty name ends
    // the start silently, while an empty group is allowed.
    const IdentityFields entered = m_targets.Dialogs.CurrentIdentity();
    IdentityFields identity{Trim(entered.Name), Trim(entered.Group)};
    if (identity.Name.empty())
        return std::nullopt;
    return identity;
}

bool SessionEngine::CheckRunLimit() {
    // A MaxRuns of zero or less means no limit and the counter is not asked.
    if (m_test->MaxRuns <= 0)
        return true;
    const Outcome check =
        m_services.Counter.CheckRunLimit(m_test->UId, m_test->MaxRuns, m_services.Locale);
    if (check.Ok())
        return true;
    const PupilMessage& refusal = *check.Message();
    m_targets.Dialogs.ShowMessageBox(
        {refusal.Text, refusal.Caption, refusal.Icon, MessageButtons::Ok});
    return false;
}

void SessionEngine::CreateRecord(const IdentityFields& identity) {
    // Making a new record drops the result of the previous run.
    m_lastResult.reset();
    // The record is sized for every task of the test, not just those in the run's order, since its
    // per-task masks are indexed by task.
    m_record = std::make_unique<TResultTest>(TResultTest::Create(int(m_tasks.size())));
    TResultTest& record = *m_record;
    record.UserName = identity.Name;
    record.UserGroup = identity.Group;
    record.TestFileName = m_test->FileName;
    record.TestFileCRC = m_test->FileCrc;
    record.TestUId = m_test->UId;
    record.TestTitle = m_test->Title;
    record.ComputerName = m_services.ComputerName;
    record.ComputerUserName = m_services.ComputerUserName;
}

void SessionEngine::FillTaskList() {
    std::vector<std::string> items;
    // The task list and the position states exist only when skipping is allowed; otherwise the
    // list is set empty and PositionStates stays as created.
    if (m_test->AllowSkip) {
        TResultTest& record = *m_record;
        record.PositionStates.assign(record.TaskOrder.size(), kPositionNeverShown);
        for (size_t position = 0; position < record.TaskOrder.size(); ++position)
            items.push_back(Format(
                "%d) %s",
                {Number(position + 1), RichToPlain(m_tasks[record.TaskOrder[position]].Question)},
                m_services.Locale.DecimalSeparator));
    }
    m_targets.Area.SetTaskList(items);
}

bool SessionEngine::ReportsAllowed() const {
    return m_services.StationSettings.IsSendResult && m_test->ReportToServer;
}

void SessionEngine::ReportRunBegin() {
    // A refused begin report turns off every later progress report of this run.
    if (ReportsAllowed() && !m_targets.Reporter.ReportRunBegin(m_runId, *m_record))
        m_serverReportsOn = false;
}

// ---------------------------------------------------------------------------
// The run's journal

std::string SessionEngine::JournalPath() const {
    // No usable journal name gives an empty path, which turns the journal off for this test.
    const std::string name = RunJournalFileName(m_services.ComputerName, m_test->UId);
    if (name.empty())
        return {};
    return ResultOutputSettingsOf(m_services.StationSettings, m_services.ProgramDir)
        .ResultFilePath(name);
}

void SessionEngine::BeginJournal() {
    const std::string path = JournalPath();
    // The journal is kept only when the station allows resuming runs and a path exists.
    if (!m_services.StationSettings.IsResumeRun || path.empty())
        return;
    ShowJournalFailure(m_journal.Begin(path, m_test->ResultKey,
                                       JournalIdentityOf(*m_record, m_runId, m_variantOrders)));
}

void SessionEngine::JournalCheck() {
    // After a failed write the keeper is closed and no further entries are attempted.
    if (m_journal.Open())
        ShowJournalFailure(m_journal.Checked(JournalCheckOf(*m_record)));
}

void SessionEngine::ShowJournalFailure(const RunJournalKeeper::Failure& failure) {
    if (failure)
        Message(TrFormat(kMsgJournalFailed, {*failure}), kCaptionAttention,
                MessageIcon::Exclamation);
}

void SessionEngine::SetJournalAside(const std::string& path) {
    Message(TrFormat(kMsgJournalAside, {SetRunJournalAside(path)}), kCaptionAttention,
            MessageIcon::Exclamation);
}

bool SessionEngine::OfferToResume() {
    // A resume is offered only with a loaded test, no run under way and resuming allowed.
    if (Busy() || m_state != ProgramState::TestLoaded || !m_services.StationSettings.IsResumeRun)
        return false;
    const std::string path = JournalPath();
    if (path.empty() || !FileExists(path))
        return false;
    bool resumed = false;
    RunOperation([this, &path, &resumed] {
        std::vector<uint8_t> bytes;
        try {
            // A journal that cannot be read is left in place and nothing is offered.
            bytes = ReadFileBytes(path);
        } catch (const IoError&) {
            return;
        }
        const RunJournalReading reading = ReadRunJournal(bytes, m_test->ResultKey);
        const RunJournalContents& contents = reading.Contents;
        if (reading.Status == RunJournalStatus::NoIdentity) {
            // Cut before its run began: there is nothing to take up.
            RemoveQuietly(path);
            return;
        }
        // A damaged journal, or one whose identity does not fit the loaded test, is moved aside
        // rather than deleted.
        if (reading.Status == RunJournalStatus::Damaged ||
            !JournalFitsTest(contents.Identity, *m_test)) {
            SetJournalAside(path);
            return;
        }
        // A run that finished but whose outputs were cut short only gets its missing result files;
        // no windows, sound or report are produced again.
        if (contents.Finished) {
            CompleteFinishedRun(*contents.Finished);
            RemoveQuietly(path);
            return;
        }
        // Restoring happens before the question so that the question can show the restored pupil,
        // task and time.
        if (!RestoreRun(contents)) {
            SetJournalAside(path);
            return;
        }
        // A declined run is not dropped: it is graded and output as closed by the program.
        if (!AskToResume(contents)) {
            EndJournaledRun(contents);
            return;
        }
        if (!AskStartPassword()) {
            // The journal stays for the next try.
            m_record.reset();
            return;
        }
        ResumeRun(contents);
        resumed = true;
    });
    return resumed;
}

bool SessionEngine::RestoreRun(const RunJournalContents& contents) {
    CreateRecord({contents.Identity.UserName, contents.Identity.UserGroup});
    // When the journal's contents cannot be laid onto the record, the record goes and the caller
    // moves the journal aside.
    if (!RestoreJournaledRun(*m_record, contents, *m_test, m_tasks.size())) {
        m_record.reset();
        return false;
    }
    // The task count and maximum score are worked out again from the restored order.
    SetTaskOrder(m_record->TaskOrder);
    m_variantOrders = contents.Identity.VariantOrders;
    m_runId = contents.Identity.RunId;
    m_serverReportsOn = true;
    return true;
}

bool SessionEngine::AskToResume(const RunJournalContents& contents) {
    const TResultTest& record = *m_record;
    // The task reached is one past the checked ones, capped at the run's size: 4 checks in a
    // 10-task run show 5, 10 checks show 10.
    const int reached = std::min(int(contents.Checks.size()) + 1, int(record.TaskCount));
    const std::string question =
        TrFormat("Продолжить тестирование \"%s\"?", {m_test->Title}) + "\r\n\r\n" +
        TrFormat("Ученик: %s", {record.UserName}) + "\r\n" +
        TrFormat("Группа: %s", {record.UserGroup}) + "\r\n" +
        TrFormat("Задание: %d из %d", {Number(reached), Number(record.TaskCount)}) + "\r\n" +
        TrFormat("Использовано времени: %s", {FormatSecondsAsTime(record.Duration)});
    return Message(question, kCaptionAttention, MessageIcon::Question, MessageButtons::YesNo) ==
           MessageReply::Yes;
}

void SessionEngine::ResumeRun(const RunJournalContents& contents) {
    TResultTest& record = *m_record;
    // The journal is rewritten whole with the identity and the last check before anything else, so
    // later entries follow a journal known to be sound.
    ShowJournalFailure(m_journal.Continue(JournalPath(), m_test->ResultKey, contents.Identity,
                                          LastCheck(contents)));
    FillTaskList();
    if (m_test->AllowSkip) {
        // With no check yet the states stay as FillTaskList made them, all never shown.
        record.PositionStates =
            LastCheck(contents) ? LastCheck(contents)->PositionStates : record.PositionStates;
        for (size_t position = 0; position < record.PositionStates.size(); ++position)
            if (record.PositionStates[position] != kPositionNeverShown)
                m_targets.Area.SetTaskListImage(int(position),
                                                record.PositionStates[position] >= kPositionChecked
                                                    ? TaskListImage::Checked
                                                    : TaskListImage::Shown);
    }
    m_targets.Area.SetProgress(record.TaskCount, record.DoneCount);
    m_targets.Area.SetRunActions(m_test->PenalizeWrong, m_test->AllowSkip);
    m_state = ProgramState::TestRunning;
    // The task is marked closed so that checks and task timer ticks do nothing until ShowPosition
    // opens a task.
    m_taskClosed = true;
    m_targets.Timers.StartTimer(SessionTimer::TimerTest);

    // A run that was ending when the computer stopped ends now as it was
    // going to: stopped or closed by the pupil, or out of time.
    const int32_t limit = m_test->TestTimeLimit;
    // A run left ending, or past its time limit, goes straight to FinishRun: with a 600-second
    // limit and 600 seconds used it ends as TimeOut.
    if (record.EndReason != RunEndReason::Running || (limit > 0 && record.Duration >= limit)) {
        if (record.EndReason == RunEndReason::Running)
            record.EndReason = RunEndReason::TimeOut;
        FinishRun();
        return;
    }
    // A run with no check yet begins again at position 0; otherwise it moves on from the current
    // position to the next unchecked one.
    const std::optional<int> next =
        LastCheck(contents)
            ? NextUncheckedPosition(record.CurrentPosition, record.TaskCount, record.PositionStates)
            : std::optional<int>(0);
    // No unchecked position left means every task was checked, so the run ends as Finished.
    if (!next) {
        record.EndReason = RunEndReason::Finished;
        FinishRun();
        return;
    }
    ShowPosition(*next);
    if (m_test->ExclusiveMode)
        EnterExclusiveMode();
}

void SessionEngine::EndJournaledRun(const RunJournalContents& contents) {
    // The journal is rewritten as for a resume, so that FinishRun can add the finished record to
    // it.
    ShowJournalFailure(m_journal.Continue(JournalPath(), m_test->ResultKey, contents.Identity,
                                          LastCheck(contents)));
    // The run is graded and its outputs produced without any task shown again.
    m_record->EndReason = RunEndReason::ProgramClosed;
    m_state = ProgramState::TestRunning;
    FinishRun();
}

void SessionEngine::CompleteFinishedRun(const TResultTest& finished) {
    WithOutputs([this, &finished](ResultOutputs& outputs) {
        // Only the result files that do not yet hold the run are written.
        outputs.WriteMissingResultFiles(finished, *m_test);
    });
}

// ---------------------------------------------------------------------------
// Showing a task

const TTask& SessionEngine::CurrentTask() const {
    return m_tasks[CurrentTaskIndex()];
}

int SessionEngine::CurrentTaskIndex() const {
    // The current position indexes the run's order, which gives the task's index in the test.
    return m_record->TaskOrder[m_record->CurrentPosition];
}

void SessionEngine::ShowPosition(int position) {
    // The position is set before AskTask, which reads it for the task and its list image.
    m_record->CurrentPosition = position;
    AskTask();
}

void SessionEngine::AskTask() {
    if (m_state != ProgramState::TestRunning)
        return;
    TResultTest& record = *m_record;
    // Each showing counts as done; leaving a task unchecked takes the count back in LeaveTaskFor.
    ++record.DoneCount;
    const int position = record.CurrentPosition;
    if (m_test->AllowSkip) {
        record.PositionStates[position] = kPositionShown;
        m_targets.Area.SetTaskListImage(position, TaskListImage::Shown);
    }
    const TTask& task = CurrentTask();
    if (IsVariantKind(task.Kind) || task.Kind == TaskKind::tkNumberInput)
        record.VariantOrder = m_variantOrders[size_t(CurrentTaskIndex())];
    m_taskClosed = false;

    const auto fileOf = [this](const std::string& name) {
        // Only plain file names are joined to the test's temporary folder; any other name gives no
        // file.
        return IsPlainFileName(name) ? m_test->TempDir + name : std::string();
    };
    m_targets.Area.ShowTask(
        {task, TrFormat("Вопрос # %d из %d:", {Number(position + 1), Number(record.TaskCount)}),
         fileOf(task.PictureFile), fileOf(task.MediaFile), PromptCaption(task), record.VariantOrder,
         m_test->AllowSkip});
    ShowTaskPrice(task);
    m_targets.Timers.StartTimer(SessionTimer::TimerTask);
    // The first tick runs at once, adding one second to the task's stored time and filling the
    // panels; the stored time is kept across visits, so time on a task adds up.
    TaskTimerTick();
    m_targets.Area.SetProgress(record.TaskCount, record.DoneCount);
    ShowIntroduction(task);
}

std::vector<int32_t> SessionEngine::NewVariantOrder(const TTask& task) {
    // Number tasks use one slot per number, capped at the slot count.
    const int count = IsVariantKind(task.Kind)
                          ? task.VariantCount()
                          : std::min<int>(task.NumberCount, int(TTask::kNumberSlotCount));
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (m_test->RandomVariantOrder)
        ShuffleIndexes(order, m_services.Random);
    return order;
}

std::optional<std::string> SessionEngine::PromptCaption(const TTask& task) const {
    if (task.Prompt.Empty())
        return std::nullopt;
    const int32_t penalty = task.PromptPenalty;
    // A zero or negative penalty asks without naming a fine.
    if (penalty <= 0)
        return Tr("Показать подсказку?");
    return WithPoints("Показать подсказку? Штраф %d %s.", penalty);
}

std::string SessionEngine::WithPoints(const char* pattern, int32_t points) const {
    return TrFormat(pattern, {Number(points), PointsWord(points, m_services.Locale)});
}

void SessionEngine::ShowTaskPrice(const TTask& task) {
    m_targets.Status.SetStatusPanel(StatusPanel::Price, WithPoints("Цена %d %s", task.Points),
                                    PanelDrawing::Plain);
}

void SessionEngine::ShowIntroduction(const TTask& task) {
    if (m_test->ShowCorrectAnswer && !task.Introduction.Empty())
        m_targets.Dialogs.ShowTextViewer(task.Introduction, Tr("Вступление к заданию"));
}

// ---------------------------------------------------------------------------
// Checking and moving on

void SessionEngine::CheckTask() {
    if (Busy() || m_state != ProgramState::TestRunning || m_taskClosed)
        return;
    RunOperation([this] { CheckAndMoveOn(true); });
}

void SessionEngine::DoNotKnow() {
    // "Do not know" is offered only in tests that penalize wrong answers.
    if (Busy() || m_state != ProgramState::TestRunning || m_taskClosed || !m_test->PenalizeWrong)
        return;
    RunOperation([this] { CheckAndMoveOn(false); });
}

void SessionEngine::CheckAndMoveOn(bool answered) {
    CheckAnswer(answered);
    // A test time-out that fell due during the check ends the run instead.
    if (m_state != ProgramState::TestRunning || m_testTimeOutPending)
        return;
    const TResultTest& record = *m_record;
    const std::optional<int> next =
        NextUncheckedPosition(record.CurrentPosition, record.TaskCount, record.PositionStates);
    if (next) {
        ShowPosition(*next);
        return;
    }
    // No unchecked position remains, so the run ends as finished.
    m_record->EndReason = RunEndReason::Finished;
    FinishRun();
}

void SessionEngine::CheckAnswer(bool answered) {
    if (m_state != ProgramState::TestRunning || m_taskClosed)
        return;
    // The task is closed first, so a second call, such as TestTimeOut's after a stop, does
    // nothing.
    m_taskClosed = true;
    m_targets.Timers.StopTimer(SessionTimer::TimerTask);
    m_targets.Area.CloseTaskFiles();
    TResultTest& record = *m_record;
    const int position = record.CurrentPosition;
    if (m_test->AllowSkip)
        record.PositionStates[position] = kPositionChecked;

    const TTask& task = CurrentTask();
    const EnteredAnswer entered = m_targets.Area.ReadAnswer(task);
    const Evaluation evaluation =
        EvaluateAnswer(task, record.VariantOrder, entered, m_services.Locale);
    ScoreCheck(record, *m_test, task, CurrentTaskIndex(),
               answered ? std::optional<Evaluation>(evaluation) : std::nullopt);
    // The check is journaled right after scoring, before the right-answer dialog, so a stop during
    // that dialog keeps it.
    JournalCheck();
    // The right answer is shown for any answer not fully right and for "do not know", when the
    // test allows it.
    if (!(answered && evaluation.AllRight) && m_test->ShowCorrectAnswer)
        ShowRightAnswer(task, entered, evaluation);
    if (m_test->AllowSkip)
        m_targets.Area.SetTaskListImage(position, TaskListImage::Checked);
    ReportProgress();
}

void SessionEngine::ShowRightAnswer(const TTask& task, const EnteredAnswer& entered,
                                    const Evaluation& evaluation) {
    const RightAnswerView view =
        DescribeRightAnswer(task, m_record->VariantOrder, entered, evaluation,
                            AnswerColorsOf(m_services.StationSettings), m_services.Locale);
    m_targets.Area.ShowRightAnswer(view);
    if (task.Explanation.Empty()) {
        Message(view.Message, kCaptionTevrix, MessageIcon::Information);
    } else if (Message(view.Message + "\r\n" + Tr("Показать пояснения?"), kCaptionTevrix,
                       MessageIcon::Information, MessageButtons::YesNo) == MessageReply::Yes) {
        m_targets.Dialogs.ShowTextViewer(task.Explanation, Tr("Пояснение к ответу"));
    }
    m_targets.Area.ClearRightAnswer();
}

void SessionEngine::ReportProgress() {
    // The first refused progress report turns off the rest for this run.
    if (ReportsAllowed() && m_serverReportsOn &&
        !m_targets.Reporter.ReportProgress(m_runId, m_test->ServerProgressFlag, *m_record))
        m_serverReportsOn = false;
}

// ---------------------------------------------------------------------------
// Skipping and jumping

void SessionEngine::SkipTask() {
    if (Busy() || m_state != ProgramState::TestRunning || !m_test->AllowSkip || m_taskClosed)
        return;
    const std::optional<int> target =
        SkipTargetPosition(m_record->CurrentPosition, m_record->PositionStates);
    // With no position to skip to, the task stays open.
    if (!target)
        return;
    LeaveTaskFor(*target);
}

void SessionEngine::GoToPosition(int position) {
    if (Busy() || m_state != ProgramState::TestRunning || !m_test->AllowSkip)
        return;
    const TResultTest& record = *m_record;
    // A jump needs a position in range, other than the current one and not yet checked; any other
    // choice only clears the list's selection.
    const bool jumps = position >= 0 && position < record.TaskCount &&
                       position != record.CurrentPosition &&
                       record.PositionStates[position] < kPositionChecked;
    if (jumps)
        LeaveTaskFor(position);
    m_targets.Area.ClearTaskListSelection();
}

void SessionEngine::LeaveTaskFor(int position) {
    // The task left unchecked was counted as done when it was shown.
    RunOperation([this, position] {
        // The left task was counted as done when shown; ShowPosition counts the new one.
        --m_record->DoneCount;
        ShowPosition(position);
    });
}

// ---------------------------------------------------------------------------
// Prompt and viewers

void SessionEngine::ViewPrompt() {
    if (Busy() || m_state != ProgramState::TestRunning || m_taskClosed ||
        CurrentTask().Prompt.Empty())
        return;
    RunOperation([this] { ShowPrompt(); });
}

void SessionEngine::ShowPrompt() {
    const TTask& task = CurrentTask();
    const int index = CurrentTaskIndex();
    const int32_t penalty = task.PromptPenalty;
    // The pupil is asked only while the task's penalty mask is negative; SetPenaltyMask then
    // records it, so later views of the prompt ask nothing.
    if (penalty != 0 && m_record->GetPenaltyMask(index) < 0) {
        std::string question = Tr("Показать подсказку?");
        if (penalty > 0)
            question += "\r\n" + WithPoints("Штраф %d %s.", penalty);
        if (Message(question, kCaptionTevrix, MessageIcon::Question, MessageButtons::YesNo) !=
            MessageReply::Yes)
            return;
    }
    // A zero penalty is recorded too, without any question.
    m_record->SetPenaltyMask(index, penalty);
    m_targets.Dialogs.ShowTextViewer(task.Prompt, Tr("Подсказка к заданию..."));
}

void SessionEngine::ShowAreaOfFocus(const std::function<void()>& showViewer) {
    if (Busy() || m_state != ProgramState::TestRunning)
        return;
    RunOperation(showViewer);
}

// ---------------------------------------------------------------------------
// Time limits

void SessionEngine::SetTimePanel(StatusPanel panel, int32_t seconds, int32_t limit) {
    // The rest is shown no lower than zero and in red at 9 seconds or less: a 60-second limit with
    // 52 used shows 8 in red.
    const int32_t rest = limit - seconds;
    m_targets.Status.SetStatusPanel(panel, FormatSecondsAsTime(std::max(rest, 0)),
                                    rest > 9 ? PanelDrawing::Plain : PanelDrawing::Red);
}

void SessionEngine::TaskTimerTick() {
    if (m_state != ProgramState::TestRunning || m_taskClosed)
        return;
    const int index = CurrentTaskIndex();
    // Time is kept per task index in the record, one second per tick.
    const int32_t seconds = m_record->GetTimeMask(index) + 1;
    m_record->SetTimeMask(index, seconds);
    m_targets.Status.SetStatusPanel(StatusPanel::TaskTime, FormatSecondsAsTime(seconds),
                                    PanelDrawing::Plain);
    const int32_t limit = CurrentTask().TimeLimit;
    if (limit <= 0) {
        // Without a limit the time-left panel is cleared.
        m_targets.Status.SetStatusPanel(StatusPanel::TaskTimeLeft, "", PanelDrawing::Plain);
        return;
    }
    SetTimePanel(StatusPanel::TaskTimeLeft, seconds, limit);
    if (seconds < limit)
        return;
    m_targets.Timers.StopTimer(SessionTimer::TimerTask);
    // While an operation is under way the time-out waits with the position it fell due on, and
    // TakePendingTimeOuts takes it afterwards.
    if (Busy())
        m_taskTimeOutPending = m_record->CurrentPosition;
    else
        RunOperation([this] { TaskTimeOut(); });
}

void SessionEngine::TaskTimeOut() {
    Message(Tr("Время обдумывания задания вышло!"), kCaptionAttention, MessageIcon::Exclamation);
    // The answer on the screen is checked as given, then the run moves on or ends.
    CheckAndMoveOn(true);
}

void SessionEngine::TestTimerTick() {
    if (m_state != ProgramState::TestRunning)
        return;
    m_record->IncDuration();
    const int32_t duration = m_record->Duration;
    m_targets.Status.SetStatusPanel(StatusPanel::RunTime, FormatSecondsAsTime(duration),
                                    PanelDrawing::Plain);
    const int32_t limit = m_test->TestTimeLimit;
    if (limit <= 0)
        return;
    SetTimePanel(StatusPanel::TestTimeLeft, duration, limit);
    if (duration < limit)
        return;
    m_targets.Timers.StopTimer(SessionTimer::TimerTest);
    // While an operation is under way the test time-out waits and ends the run after it.
    if (Busy())
        m_testTimeOutPending = true;
    else
        RunOperation([this] { TestTimeOut(); });
}

void SessionEngine::TestTimeOut() {
    // The open task, if any, is checked as answered before the run ends.
    CheckAnswer(true);
    m_record->EndReason = RunEndReason::TimeOut;
    Message(Tr("Время теста вышло!"), kCaptionAttention, MessageIcon::Exclamation);
    FinishRun();
}

// ---------------------------------------------------------------------------
// Ending a run

void SessionEngine::EndTest() {
    if (Busy() || m_state != ProgramState::TestRunning)
        return;
    RunOperation([this] {
        if (Message(Tr("Вы желаете остановить тест?"), kCaptionTestRunning, MessageIcon::Question,
                    MessageButtons::YesNo) != MessageReply::Yes)
            return;
        // If the test ran out of time while the question was open, the pending time-out ends the
        // run instead, as TimeOut.
        if (!m_testTimeOutPending)
            StopRun(RunEndReason::Stopped, true);
    });
}

bool SessionEngine::CloseProgram() {
    if (Busy())
        return false;
    // With no run under way the program may close at once.
    if (m_state != ProgramState::TestRunning)
        return true;
    bool close = false;
    RunOperation([this, &close] {
        if (Message(Tr("Вы желаете выйти из программы во время теста?"), kCaptionTestRunning,
                    MessageIcon::Question, MessageButtons::YesNo) != MessageReply::Yes)
            return;
        close = true;
        // Closing is allowed even when a test time-out is pending; that time-out then ends the
        // run.
        if (!m_testTimeOutPending)
            StopRun(RunEndReason::ProgramClosed, false);
    });
    return close;
}

void SessionEngine::StopRun(RunEndReason reason, bool answered) {
    m_record->EndReason = reason;
    m_targets.Timers.StopTimer(SessionTimer::TimerTask);
    // The task timer stops before the check, so a tick cannot time out the task being closed.
    CheckAnswer(answered);
    FinishRun();
}

void SessionEngine::FinishRun() {
    // The state drops first, so AskTask, the timer ticks and the commands refuse to act during the
    // outputs.
    m_state = ProgramState::TestLoaded;
    m_targets.Timers.StopTimer(SessionTimer::TimerTest);
    const double now = m_services.Time.Now();
    m_targets.Area.ResetTaskArea();
    GradeResult(*m_record, m_test->Marks, m_test->MinAnsweredPercent, now,
                Tr(kUnavailableMarkName));
    // The finished record is journaled before the outputs, so if they are cut short the next
    // OfferToResume completes the result files.
    ShowJournalFailure(m_journal.Finished(*m_record));
    // The journal goes once the result files hold the run, before the
    // windows that may stay open a long time.
    WithOutputs([this](ResultOutputs& outputs) {
        // The journal is removed as soon as the result files are written, before the windows that
        // may stay open.
        outputs.ProduceRunOutputs(*m_record, *m_test, m_tasks, [this] { m_journal.Remove(); });
    });
    // This removal covers outputs that never called back; on a keeper already closed it does
    // nothing.
    m_journal.Remove();
    // The record moves to the last result, leaving no current record.
    m_lastResult = std::move(m_record);
    if (m_exclusiveOn)
        LeaveExclusiveMode();
}

void SessionEngine::LogProgramStart() {
    WithOutputs([](ResultOutputs& outputs) { outputs.LogProgramStart(); });
}

void SessionEngine::LogProgramClose() {
    WithOutputs([](ResultOutputs& outputs) { outputs.LogProgramClose(); });
}

void SessionEngine::WithOutputs(const std::function<void(ResultOutputs&)>& use) {
    // The outputs are built afresh on each call from the station's settings of the moment; with no
    // test the result key is empty.
    RunResultReporter reporter(m_targets.Reporter, m_runId,
                               m_test ? m_test->ResultKey : std::string());
    ResultOutputs outputs(
        ResultOutputSettingsOf(m_services.StationSettings, m_services.ProgramDir),
        m_services.Locale, m_services.Time,
        {m_targets.OutputView, m_targets.Sound, reporter, m_targets.Results, m_targets.Report});
    use(outputs);
}

// ---------------------------------------------------------------------------
// Exclusive mode

void SessionEngine::EnterExclusiveMode() {
    // The window's placement is saved before the screen is covered, so LeaveExclusiveMode can put
    // it back.
    m_targets.Exclusive.SaveWindowPlacement();
    m_targets.Exclusive.CoverScreen();
    // The mode timer calls ExclusiveTimerTick, which holds the mode again on each tick.
    m_targets.Timers.StartTimer(SessionTimer::TimerModeMono);
    m_exclusiveOn = true;
}

void SessionEngine::ExclusiveTimerTick() {
    m_targets.Exclusive.HoldExclusiveMode();
}

void SessionEngine::LeaveExclusiveMode() {
    m_exclusiveOn = false;
    m_targets.Timers.StopTimer(SessionTimer::TimerModeMono);
    m_targets.Exclusive.RestoreWindowPlacement();
}

// ---------------------------------------------------------------------------

MessageReply SessionEngine::Message(const std::string& text, const char* caption, MessageIcon icon,
                                    MessageButtons buttons) {
    // Captions are translated here, so callers pass them untranslated.
    return m_targets.Dialogs.ShowMessageBox({text, Tr(caption), icon, buttons});
}

} // namespace tevrix
