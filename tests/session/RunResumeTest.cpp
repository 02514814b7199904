// SPDX-License-Identifier: GPL-3.0-or-later
// A run cut short by a crash and taken up again: killed after any task and
// resumed, it leaves the same result record, result log block and protected
// result file as the same run taken without a break.
#include "platform/Files.h"
#include "platform/Paths.h"
#include "results/ProtectedResultFile.h"
#include "results/RunJournal.h"
#include "session/RunJournalKeeper.h"
#include "support/CaseNames.h"
#include "support/ResultRecords.h"
#include "support/SessionTest.h"

#include <filesystem>

namespace tevrix {
namespace {

using namespace tevrix::testing;

// The UId goes into the journal's and the protected result file's names, so each start of a
// Station finds the files of the one before.
constexpr const char* kUId = "{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}";
// Must equal the number of tasks Tasks() builds.
constexpr int kTaskCount = 6;

// One station: its folder, settings and the runs taken on it one after the
// other, as if the program were started again for each.
class Station {
public:
    Station() {
        m_settings.DirForResult = m_folder.Path() + "results";
        m_settings.IsSaveProtectionResult = true;
        m_settings.IsSendResult = true; // the reports go to the transcript
        std::filesystem::create_directory(m_settings.DirForResult);
    }

    // Static and returning a fresh test, because Open takes ownership of it. Tests that need a
    // changed test, such as one with a start password, build one here and pass it in.
    static std::unique_ptr<TTest> NewTestOf(const std::string& tempRoot) {
        auto test = std::make_unique<TTest>(tempRoot);
        test->Title = "Сверка";
        test->UId = kUId;
        test->ResultKey = "ключ";
        test->FileName = "/tests/check.tvf";
        test->FileCrc = 0x12345678;
        test->SaveProtectedResult = true;
        test->ReportToServer = true;
        test->RandomTaskOrder = true;
        test->RandomVariantOrder = true;
        test->WholeAnswerOnly = false;
        return test;
    }

    // One task of each answer kind the scripted answers cover: multiple choice, numbers, text,
    // true/false and two single choices.
    static TTaskList Tasks() {
        TTaskList tasks;
        tasks.push_back(VariantTask(TaskKind::tkMultipleChoice, {1, 0, 1, 0}, 4));
        tasks.push_back(NumberTask({{1, 2}, {8, 10}}, false, {"a =", ""}));
        tasks.push_back(TextTask("Москва"));
        tasks.push_back(VariantTask(TaskKind::tkTrueFalse, {1, 1, 2, 2}, 2));
        tasks.push_back(VariantTask(TaskKind::tkSingleChoice, {0, 1, 0}, 3));
        tasks.push_back(VariantTask(TaskKind::tkSingleChoice, {1, 0, 0}, 1));
        for (TTask& task : tasks)
            task.Question = Rich("Вопрос");
        return tasks;
    }

    // Opens the test (a run found in the journal is offered) and performs
    // the script.
    ScriptedSession& Run(const RunScript& script, std::unique_ptr<TTest> test = nullptr) {
        ScriptedSession& session = Open(script, std::move(test));
        session.RunToEnd();
        return session;
    }

    // Only starts the program and opens the test.
    ScriptedSession& Open(const RunScript& script, std::unique_ptr<TTest> test = nullptr) {
        // A fresh source with the same seed at every start, so each start draws the same random
        // sequence and the unbroken and broken stations get the same task and variant order.
        m_random = std::make_unique<SeededRandomSource>(7);
        // The old session is destroyed before m_script, which it reads, is replaced.
        m_session.reset();
        m_script = script; // the session reads it as it goes
        m_session =
            std::make_unique<ScriptedSession>(m_script, SimulationStation{m_settings,
                                                                          m_folder.Path(),
                                                                          m_counter,
                                                                          TextLocale{{}, ','},
                                                                          "PC-1",
                                                                          "pupil",
                                                                          false,
                                                                          m_random.get(),
                                                                          {}});
        // Without a test given, the station's default test is opened.
        m_session->Open(test ? std::move(test) : NewTestOf(m_folder.Path()), Tasks());
        return *m_session;
    }

    std::string ResultFile(const std::string& name) const {
        return m_settings.DirForResult + "/" + name;
    }
    std::string JournalPath() const { return ResultFile(RunJournalFileName("PC-1", kUId)); }
    // The log is read as raw bytes; its text is in CP1251, which is why searches convert their
    // words with Utf8ToCp1251.
    std::string LogText() const {
        const std::vector<uint8_t> bytes = ReadFileBytes(ResultFile("TevrixStudent_Result.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    // No file yet means no runs. The signature and identity are read only to reach the records.
    std::vector<TResultTest> ProtectedRuns() const {
        if (!FileExists(ResultFile(ProtectedResultFileName("", kUId))))
            return {};
        FileInputStream file(ResultFile(ProtectedResultFileName("", kUId)));
        ProtectedResultReader reader(file);
        reader.ReadSignature();
        reader.ReadIdentity();
        return reader.ReadRecords();
    }

    Settings m_settings;

private:
    TempFolder m_folder;
    // Declared after m_folder so that m_folder is built first: this initialiser calls
    // m_folder.Path().
    RunCounter m_counter{UserStore(m_folder.Path() + "Student.ini"),
                         RebootMarkers(m_folder.Path() + "markers", "boot-1")};
    std::unique_ptr<RandomSource> m_random;
    RunScript m_script;
    std::unique_ptr<ScriptedSession> m_session;
};

// An answer for a task of any kind; each step gives another, so that a
// task answered at the wrong step shows.
ScriptStep AnswerStep(int step) {
    // Each field serves one kind of task. For step 1: Choice 1, Ticked {1, 3}, Entries {2, 1, 2,
    // 1}, Numbers {"1", "9"}, Text "москва".
    ScriptStep answer = Step(ScriptAction::Answer);
    answer.Answer.Choice = step % 3;
    answer.Answer.Ticked = {step % 4, (step + 2) % 4};
    answer.Answer.Entries = {1 + step % 2, 1, 2, 2 - step % 2};
    answer.Answer.Numbers = {std::to_string(step % 3), "9"};
    answer.Answer.Text = step % 2 ? "москва" : "Минск";
    return answer;
}

RunScript BaseScript() {
    RunScript script;
    script.Start = StartTime();
    script.Name = "Петров Пётр";
    script.Group = "9 Б";
    return script;
}

// The run: each task waits a few seconds, then is answered.
RunScript WholeRun() {
    // The steps alternate: wait, then answer. So the answer to task k sits at index 2k+1, and the
    // first 2·checked steps cover exactly `checked` tasks.
    RunScript script = BaseScript();
    for (int step = 0; step < kTaskCount; ++step) {
        // Waits of 3 to 8 seconds, one longer per task, so the time used after each task is
        // distinct.
        script.Steps.push_back(Wait(3 + step));
        script.Steps.push_back(AnswerStep(step));
    }
    return script;
}

// The record with the fields that say when the run ended cleared: the
// resumed station's clock starts again from the script's start.
std::string RecordWithoutEndTime(TResultTest record) {
    // Both end fields are cleared and the records are compared as bytes, so every other field must
    // match exactly.
    record.TimeEnd = 0;
    record.ResultDate = 0;
    return RecordBytes(record);
}

// The log's last block without its lines of writing and ending time.
std::string LastBlock(const std::string& log) {
    // Blocks are framed by lines of 48 dashes. The search assumes the log holds at least two such
    // rules.
    const std::string rule(48, '-');
    const size_t end = log.rfind(rule);
    // Searching backwards from end - 2 skips the last rule itself and finds the rule before it,
    // taken with its CRLF as the block's first line.
    const size_t begin = log.rfind(rule + "\r\n", end - 2);
    std::string block;
    size_t at = begin;
    while (at < end) {
        // next points just past the line's CRLF, so each line is kept with its line ending.
        const size_t next = log.find("\r\n", at) + 2;
        const std::string line = log.substr(at, next - at);
        // Lines starting with ten dashes and a space hold when the block was written. They differ
        // between the two stations, as does the ending time, so both are dropped.
        const bool timeOfWriting = line.rfind("---------- ", 0) == 0;
        const bool endTime = line.find(Utf8ToCp1251("Время завершения")) != std::string::npos;
        if (!timeOfWriting && !endTime)
            block += line;
        at = next;
    }
    return block;
}

// The parameter is how many tasks were checked before the kill, 0 to 5.
class KilledAfterTask : public ::testing::TestWithParam<int> {};

TEST_P(KilledAfterTask, ResumedRunEqualsTheUnbrokenOne) {
    const int checked = GetParam();
    Station unbroken;
    const RunScript whole = WholeRun();
    unbroken.Run(whole);

    Station station;
    RunScript first = BaseScript();
    // `first` runs the unbroken script's first `checked` tasks, waits included, then kills the
    // station.
    first.Steps.assign(whole.Steps.begin(), whole.Steps.begin() + 2 * checked);
    first.Steps.push_back(Step(ScriptAction::Kill));
    ScriptedSession& killed = station.Run(first);
    ASSERT_TRUE(killed.Killed());
    // A killed run has produced no result. Only the journal is left.
    ASSERT_EQ(killed.Engine().LastResult(), nullptr);
    ASSERT_TRUE(FileExists(station.JournalPath()));

    RunScript second = BaseScript();
    second.Resume = true;
    // The resumed start carries on with exactly the steps the killed one did not reach.
    second.Steps.assign(whole.Steps.begin() + 2 * checked, whole.Steps.end());
    ScriptedSession& resumed = station.Run(second);
    ASSERT_TRUE(resumed.Resumed());
    const std::vector<TranscriptEvent> questions = resumed.Log().OfKind("message");
    ASSERT_FALSE(questions.empty());
    // Time used is the sum of the waits 3 … 3+checked−1, that is 3·checked +
    // checked·(checked−1)/2. For checked = 2: 3 + 4 = 7 = 6 + 1.
    EXPECT_EQ(
        questions.front().Text,
        "Продолжить тестирование \"Сверка\"?\r\n\r\nУченик: Петров Пётр\r\nГруппа: 9 "
        "Б\r\nЗадание: " +
            std::to_string(checked + 1) + " из 6\r\nИспользовано времени: " +
            FormatSecondsAsTime(checked == 0 ? 0 : 3 * checked + checked * (checked - 1) / 2));
    // No second begin report: only the progress of the tasks left, and the result.
    std::vector<std::string> reports;
    for (const TranscriptEvent& report : resumed.Log().OfKind("report"))
        reports.push_back(report.Caption);
    // One progress report per task left, then the result.
    std::vector<std::string> expectedReports(size_t(kTaskCount - checked), "INFOPROCESS");
    expectedReports.push_back("RESULT");
    EXPECT_EQ(reports, expectedReports);

    ASSERT_NE(resumed.Engine().LastResult(), nullptr);
    // The resumed run's result must equal the unbroken run's record in everything but the end-time
    // fields.
    EXPECT_EQ(RecordWithoutEndTime(*resumed.Engine().LastResult()),
              RecordWithoutEndTime(unbroken.ProtectedRuns().back()));
    EXPECT_EQ(LastBlock(station.LogText()), LastBlock(unbroken.LogText()));
    // The killed start wrote no protected record, so the resumed run is the only one.
    const std::vector<TResultTest> runs = station.ProtectedRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(RecordWithoutEndTime(runs[0]), RecordWithoutEndTime(unbroken.ProtectedRuns()[0]));
    // A finished run leaves no journal behind.
    EXPECT_FALSE(FileExists(station.JournalPath()));
}

INSTANTIATE_TEST_SUITE_P(EveryTask, KilledAfterTask, ::testing::Range(0, kTaskCount));

// The first `checked` tasks of the whole run, then the station is killed.
RunScript KilledAfter(int checked) {
    // The unbroken script cut after `checked` tasks, so the killed part matches the unbroken run
    // step for step.
    RunScript script = WholeRun();
    script.Steps.resize(size_t(2 * checked));
    script.Steps.push_back(Step(ScriptAction::Kill));
    return script;
}

TEST(RunResume, NoWritesTheJournaledRunAsInterrupted) {
    Station station;
    station.Run(KilledAfter(2));
    // Resume is false in BaseScript, so the offered run is declined.
    ScriptedSession& session = station.Open(BaseScript());
    EXPECT_FALSE(session.Resumed());
    const std::vector<TResultTest> runs = station.ProtectedRuns();
    ASSERT_EQ(runs.size(), 1u);
    // Declining turns the journaled run into a record ended by closing the program, with the two
    // tasks it checked.
    EXPECT_EQ(runs[0].EndReason, RunEndReason::ProgramClosed);
    EXPECT_EQ(runs[0].DoneCount, 2);
    EXPECT_EQ(runs[0].UserName, "Петров Пётр");
    EXPECT_NE(station.LogText().find(Utf8ToCp1251("Тест прерван - закрыта программа...")),
              std::string::npos);
    EXPECT_FALSE(FileExists(station.JournalPath()));
    // A new run may start.
    EXPECT_TRUE(session.Start());
}

TEST(RunResume, ADamagedJournalIsSetAsideAndNamed) {
    Station station;
    station.Run(KilledAfter(2));
    std::vector<uint8_t> bytes = ReadFileBytes(station.JournalPath());
    // Flipping one bit in the middle of the journal must fail its check.
    bytes[bytes.size() / 2] ^= 0x20;
    WriteFileAtomically(station.JournalPath(), std::string(bytes.begin(), bytes.end()));

    RunScript script = BaseScript();
    script.Resume = true;
    ScriptedSession& session = station.Open(script);
    EXPECT_FALSE(session.Resumed());
    // The damaged journal is renamed, not resumed, and the message names the new path.
    EXPECT_FALSE(FileExists(station.JournalPath()));
    const std::string aside = station.JournalPath() + ".damaged";
    EXPECT_TRUE(FileExists(aside));
    const std::vector<TranscriptEvent> messages = session.Log().OfKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Text.find("не прошёл проверку"), std::string::npos);
    EXPECT_NE(messages[0].Text.find(aside), std::string::npos);
    // A damaged journal yields no record of an interrupted run.
    EXPECT_TRUE(station.ProtectedRuns().empty());
}

TEST(RunResume, TurnedOffNoJournalIsKept) {
    Station station;
    // With resuming turned off, killing the station leaves no journal at all.
    station.m_settings.IsResumeRun = false;
    station.Run(KilledAfter(2));
    EXPECT_FALSE(FileExists(station.JournalPath()));
}

TEST(RunResume, TheStartPasswordIsAskedAgain) {
    // A new test for each start, since every Open consumes the one it is given.
    const auto withPassword = [] {
        auto test = Station::NewTestOf(TempRoot());
        test->StartPassword = "секрет";
        return test;
    };
    Station station;
    RunScript first = KilledAfter(1);
    first.Password = "секрет";
    station.Run(first, withPassword());

    RunScript wrong = BaseScript();
    wrong.Resume = true;
    wrong.Password = "неверно";
    // A wrong password refuses the resume but keeps the journal for a later try.
    EXPECT_FALSE(station.Open(wrong, withPassword()).Resumed());
    EXPECT_TRUE(FileExists(station.JournalPath()));

    RunScript right = wrong;
    right.Password = "секрет";
    ScriptedSession& session = station.Open(right, withPassword());
    EXPECT_TRUE(session.Resumed());
    EXPECT_EQ(session.Engine().Record()->DoneCount, 2);
}

} // namespace
} // namespace tevrix
