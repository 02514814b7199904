// SPDX-License-Identifier: GPL-3.0-or-later
// The station's process killed (SIGKILL) at random moments of a scripted
// run, again and again, each time started again and the run taken up from
// its journal: no checked task may be lost, none counted twice, and the
// result files must hold every finished run once and whole.
#include "platform/Files.h"
#include "results/ProtectedResultFile.h"
#include "results/RunJournal.h"
#include "session/RunJournalKeeper.h"
#include "support/KilledWriter.h"
#include "support/SessionTest.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace tevrix {
namespace {

using namespace tevrix::testing;

constexpr int kRounds = 1000;
constexpr int kTasks = 8;
constexpr const char* kUId = "{99999999-8888-7777-6666-555555555555}";
constexpr const char* kKey = "ключ";
constexpr const char* kLogName = "TevrixStudent_Result.txt";

// Task i has its right variant at i % 3; the pupil always picks the first,
// so tasks 0, 3 and 6 are right whatever order the run shows them in.
TTaskList Tasks() {
    TTaskList tasks;
    for (int i = 0; i < kTasks; ++i) {
        tasks.push_back(VariantTask(TaskKind::tkSingleChoice, {0, 0, 0}));
        tasks.back().VariantValues[i % 3] = 1;
        tasks.back().Question = Rich("Вопрос " + std::to_string(i + 1));
    }
    return tasks;
}

class KilledStation {
public:
    explicit KilledStation(std::string folder) : m_folder(std::move(folder)) {
        m_settings.DirForResult = Results();
        m_settings.IsSaveProtectionResult = true;
        m_settings.IsShowDetailReport = false;
        std::filesystem::create_directories(Results());
        m_script.Name = "Петров Пётр";
        m_script.Group = "9 Б";
        m_script.Resume = true;
        ScriptStep answer = Step(ScriptAction::Answer);
        answer.Answer.Choice = 0;
        m_script.Steps.assign(kTasks, answer);
    }

    std::string Results() const { return m_folder + "/results"; }
    std::string File(const std::string& name) const { return Results() + "/" + name; }
    std::string JournalPath() const { return File(RunJournalFileName("PC-1", kUId)); }
    std::string ProtectedPath() const { return File(ProtectedResultFileName("", kUId)); }

    // What one start of the station does: open the test (taking up the run
    // of the journal), then answer the tasks until the run ends. Each start
    // has a clock of its own second, so that no two runs are alike.
    void StartAndRun(int start) {
        m_script.Start = StartTime() + start / 86400.0;
        RunCounter counter(UserStore(m_folder + "/Student.ini"),
                           RebootMarkers(m_folder + "/markers", "boot-1"));
        SeededRandomSource random(uint32_t(::getpid()));
        auto test = std::make_unique<TTest>(m_folder + "/");
        test->Title = "Выживание";
        test->UId = kUId;
        test->ResultKey = kKey;
        test->FileName = "/tests/survive.tvf";
        test->SaveProtectedResult = true;
        test->RandomTaskOrder = true;
        ScriptedSession session(m_script, SimulationStation{m_settings,
                                                            m_folder + "/",
                                                            counter,
                                                            TextLocale{{}, ','},
                                                            "PC-1",
                                                            "pupil",
                                                            false,
                                                            &random,
                                                            {}});
        session.Open(std::move(test), Tasks());
        session.RunToEnd();
    }

private:
    std::string m_folder;
    Settings m_settings;
    RunScript m_script;
};

// The runs in the protected result file; each must be a whole run.
size_t CheckProtectedRuns(const KilledStation& station) {
    if (!FileExists(station.ProtectedPath()))
        return 0;
    FileInputStream file(station.ProtectedPath());
    ProtectedResultReader reader(file);
    EXPECT_TRUE(reader.ReadSignature());
    reader.ReadIdentity();
    const std::vector<TResultTest> runs = reader.ReadRecords();
    for (const TResultTest& run : runs) {
        EXPECT_EQ(run.EndReason, RunEndReason::Finished);
        EXPECT_EQ(run.DoneCount, kTasks);
        EXPECT_EQ(run.RightCount, 3);
        EXPECT_EQ(run.WrongCount, kTasks - 3);
        EXPECT_EQ(run.ResultMask, (std::vector<int32_t>{1, 0, 0, 1, 0, 0, 1, 0}));
        EXPECT_EQ(run.AnswerMask, std::vector<std::string>(kTasks, "1"));
    }
    return runs.size();
}

size_t LogBlocks(const KilledStation& station) {
    if (!FileExists(station.File(kLogName)))
        return 0;
    const std::vector<uint8_t> bytes = ReadFileBytes(station.File(kLogName));
    const std::string log(bytes.begin(), bytes.end());
    size_t blocks = 0;
    const std::string marker = Utf8ToCp1251("Маска ответов: ");
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
        ++blocks;
    return blocks;
}

struct JournalState {
    std::string RunId; // empty: no journal
    size_t Checks = 0;
    bool Finished = false; // the run ended; its outputs were under way
};

JournalState CheckJournal(const KilledStation& station) {
    if (!FileExists(station.JournalPath()))
        return {};
    const std::vector<uint8_t> bytes = ReadFileBytes(station.JournalPath());
    const RunJournalReading reading = ReadRunJournal(bytes, kKey);
    EXPECT_EQ(reading.Status, RunJournalStatus::Whole);
    const RunJournalContents& contents = reading.Contents;
    // Each checked task once, in the run's order. A journal taken up again
    // starts over from the last checked task.
    for (const RunJournalCheck& check : contents.Checks) {
        const int32_t position = check.Position;
        EXPECT_EQ(position, contents.Checks.front().Position + (&check - &contents.Checks[0]));
        EXPECT_EQ(check.Record.DoneCount, position + 1);
        EXPECT_EQ(check.Record.RightCount + check.Record.WrongCount, position + 1);
    }
    const size_t checked =
        contents.Checks.empty() ? 0 : size_t(contents.Checks.back().Record.DoneCount);
    return {contents.Identity.RunId, checked, contents.Finished.has_value()};
}

// Removes what a process killed inside an atomic replacement left behind.
void RemoveLeftovers(const KilledStation& station) {
    for (const auto& entry : std::filesystem::directory_iterator(station.Results())) {
        const std::string path = entry.path().string();
        EXPECT_FALSE(path.ends_with(".damaged")) << path;
        if (path != station.JournalPath() && path != station.ProtectedPath() &&
            path != station.File(kLogName))
            std::filesystem::remove(entry.path());
    }
}

pid_t StartChild(KilledStation& station, int start) {
    const pid_t child = ::fork();
    if (child == 0) {
        station.StartAndRun(start);
        std::_Exit(0);
    }
    return child;
}

TEST(KilledRun, NoCheckedTaskLostNoneTwiceOutputsWhole) {
    const std::string folder =
        KilledWriterBase() + "/tevrix-killed-run-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    KilledStation station(folder);

    // How long one start of the station takes with a whole run.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(StartChild(station, 0), &status, 0);
    const double oneRun = double(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count());
    ASSERT_EQ(CheckProtectedRuns(station), 1u);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Kill anywhere from the start to after the end of a whole run; the
    // window follows the machine's speed: narrower after a start that
    // finished its run, wider after one that got nowhere.
    double window = oneRun * 1.2;

    JournalState journal;
    size_t runs = 1;
    int resumedRounds = 0;
    int cutInOutputs = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        const pid_t child = StartChild(station, round + 1);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(
            long(std::uniform_real_distribution<double>(0, window)(random))));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        window = WIFEXITED(status) ? std::max(window * 0.8, 100.0) : std::min(window * 1.1, 1e6);

        SCOPED_TRACE("round " + std::to_string(round));
        RemoveLeftovers(station);
        const JournalState now = CheckJournal(station);
        const size_t runsNow = CheckProtectedRuns(station);
        // Killed between the log block and the protected file, the log is
        // one run ahead until the next start completes the outputs.
        const size_t blocks = LogBlocks(station);
        if (now.Finished && blocks == runsNow + 1)
            ++cutInOutputs;
        else
            ASSERT_EQ(blocks, runsNow) << "a run's log block missing or written twice";
        ASSERT_LE(runsNow, runs + 2);
        if (!journal.RunId.empty() && now.RunId == journal.RunId) {
            ASSERT_GE(now.Checks, journal.Checks) << "a checked task was lost";
            resumedRounds += now.Checks > journal.Checks;
        } else if (!journal.RunId.empty() && !journal.Finished) {
            ASSERT_GT(runsNow, runs) << "the run of the journal was neither continued nor written";
        } else {
            ASSERT_GE(runsNow, runs);
        }
        journal = now;
        runs = runsNow;
    }
    // A last start without a kill finishes what is left.
    ::waitpid(StartChild(station, kRounds + 1), &status, 0);
    EXPECT_FALSE(FileExists(station.JournalPath()));
    EXPECT_EQ(LogBlocks(station), CheckProtectedRuns(station));
    std::printf("%d rounds: %zu runs finished, %d rounds continued a run and checked more, %d "
                "rounds found a run between its result files\n",
                kRounds, CheckProtectedRuns(station), resumedRounds, cutInOutputs);
    EXPECT_GT(resumedRounds, 0);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tevrix
