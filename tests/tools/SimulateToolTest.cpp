// SPDX-License-Identifier: GPL-3.0-or-later
// `tvf simulate` against the same run taken through the engine in process:
// the result log and the protected result file must come out byte for byte
// the same.
#include "config/SettingsFile.h"
#include "model/TestFileWriter.h"
#include "model/TestLoader.h"
#include "platform/SystemInfo.h"
#include "results/ProtectedResultFile.h"
#include "session/RunJournalKeeper.h"
#include "support/CaseNames.h"
#include "support/SessionTest.h"
#include "support/ToolRunner.h"
#include "text/Format.h"

#include <fstream>
#include <regex>

namespace tevrix {
namespace {

using namespace tevrix::testing;

// Fixed so the protected result file has the same name in both stations, derived from this UId by
// ProtectedResultFileName.
constexpr const char* kUId = "{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}";

// Binary mode, so "\r\n" in the text reaches the file unchanged.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    return ReadFileBytes(path);
}

class SimulateToolTest : public ::testing::Test {
protected:
    // Builds a four-task test (multiple choice, numbers, text, true/false), writes it to
    // check.tvf, and gives two station folders the same settings file, so the tool and the engine
    // start from the same files.
    SimulateToolTest() {
        TTest test(m_folder.Path());
        test.Title = "Сверка";
        test.UId = kUId;
        test.ResultKey = "ключ";
        test.SaveProtectedResult = true;
        test.ShowCorrectAnswer = true;
        test.AllowSkip = true;
        test.WholeAnswerOnly = false;
        TTaskList tasks;
        tasks.push_back(VariantTask(TaskKind::tkMultipleChoice, {1, 0, 1, 0}, 4));
        tasks.push_back(NumberTask({{1, 2}, {1, 5}}, false, {"a =", ""}));
        tasks.push_back(TextTask("Москва\r\nмосква-сити"));
        tasks.push_back(VariantTask(TaskKind::tkTrueFalse, {1, 1, 2, 2}, 2));
        for (TTask& task : tasks)
            task.Question = Rich("Вопрос");
        const std::vector<uint8_t> file = WriteTestFileBytes(test, tasks, {});
        m_testFile = m_folder.Path() + "check.tvf";
        // Paths are joined by plain concatenation, so Path() and the station folders end with a
        // separator.
        WriteText(m_testFile, std::string(file.begin(), file.end()));
        // Both stations save protected results; the engine test later checks that result sending
        // is still off in this file.
        for (const std::string& station : {ToolStation(), EngineStation()}) {
            std::filesystem::create_directory(station);
            WriteText(station + kConfigFileName, "[Save]\r\nIsSaveProtectionResult=1\r\n");
        }
        // SameScript must mirror these steps one for one; the text answer keeps its spaces, and
        // the true/false answer mixes words, an empty entry and null.
        WriteText(ScriptPath(), R"({
            "start": "15.01.2025 09:00:00",
            "name": "Петров Пётр",
            "group": "9 Б",
            "steps": [
                {"action": "answer", "value": [1, 2], "replies": [{"seconds": 2}]},
                {"action": "wait", "seconds": 3},
                {"action": "skip"},
                {"action": "answer", "value": " москва "},
                {"action": "answer", "value": ["да", "", "нет", null]},
                {"action": "answer", "value": ["2", "9"]}
            ]
        })");
    }

    std::string ToolStation() const { return m_folder.Path() + "tool/"; }
    std::string EngineStation() const { return m_folder.Path() + "engine/"; }
    std::string ScriptPath() const { return m_folder.Path() + "run.json"; }

    // The run of the script above, written as C++.
    static RunScript SameScript() {
        RunScript script;
        script.Start = StartTime();
        script.Name = "Петров Пётр";
        script.Group = "9 Б";
        ScriptStep multiple = Step(ScriptAction::Answer, {After(2)});
        multiple.Answer.Ticked = {0, 1};
        ScriptStep text = Step(ScriptAction::Answer);
        text.Answer.Text = " москва ";
        ScriptStep trueFalse = Step(ScriptAction::Answer);
        trueFalse.Answer.Entries = {1, 0, 2, ChosenEntriesAnswer::kNoEntry};
        ScriptStep numbers = Step(ScriptAction::Answer);
        numbers.Answer.Numbers = {"2", "9"};
        script.Steps = {multiple, Wait(3), Step(ScriptAction::Skip), text, trueFalse, numbers};
        return script;
    }

    // Runs `tvf simulate`; stdout and stderr together.
    static ShellRun RunTool(const std::string& arguments) {
        return Shell(Tool() + " simulate " + arguments + " 2>&1");
    }

    TempFolder m_folder;
    std::string m_testFile;
};

// The tool runs the JSON script in the tool station; the engine then runs SameScript in process in
// the engine station, and the two stations' files must match byte for byte.
TEST_F(SimulateToolTest, WritesTheSameFilesAsTheEngine) {
    const ShellRun run =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + ToolStation());
    ASSERT_EQ(run.Status, 0) << run.Out;
    const std::string& output = run.Out;

    Settings settings;
    ASSERT_TRUE(LoadSettings(settings, EngineStation() + kConfigFileName).Ok());
    // Without a server of its own the tool lets the run report to the
    // scripted server, which prints the reports.
    ASSERT_FALSE(settings.IsSendResult);
    settings.IsSendResult = true;
    // The counter keeps its store and markers in the engine station, so the two runs share no
    // state.
    RunCounter counter(UserStore(EngineStation() + "store.ini"),
                       RebootMarkers(EngineStation() + "markers", "b"));
    LoadTestOutcome loaded = LoadTest(m_testFile, nullptr, [] { return std::nullopt; });
    ASSERT_EQ(loaded.Status, LoadTestStatus::Loaded);
    const RunScript script = SameScript();
    ScriptedSession session(script, SimulationStation{settings,
                                                      EngineStation(),
                                                      counter,
                                                      TextLocale{{}, SystemDecimalSeparator()},
                                                      ComputerName(),
                                                      ComputerUserName(),
                                                      false,
                                                      nullptr,
                                                      {}});
    session.Open(std::move(loaded.Test), std::move(loaded.Tasks));
    session.RunToEnd();
    // A null result means the run never ended, and the file comparisons below would prove nothing.
    ASSERT_NE(session.Engine().LastResult(), nullptr);

    const std::string log = "TevrixStudent_Result.txt";
    const std::string protectedFile = ProtectedResultFileName("", kUId);
    EXPECT_EQ(Bytes(ToolStation() + log), Bytes(EngineStation() + log));
    EXPECT_EQ(Bytes(ToolStation() + protectedFile), Bytes(EngineStation() + protectedFile));
    // Each run has an identifier of its own; the rest is the same.
    const auto sameRun = [](const std::string& text) {
        // Matches a braced identifier of 36 characters (32 hex digits and 4 hyphens); each run
        // makes a new one.
        return std::regex_replace(text, std::regex(R"(\{[0-9A-F-]{36}\})"), "{RUN}");
    };
    const std::string transcript = sameRun(session.Log().Print());
    // The tool's output must begin with the in-process transcript; only the first
    // transcript.size() characters are compared, so what the tool prints after it is left to the
    // checks below.
    EXPECT_EQ(sameRun(output).substr(0, transcript.size()), transcript);
    EXPECT_NE(transcript.find("report [RESULT]"), std::string::npos) << transcript;

    // The run scored as the teacher meant: 2 of 4 parts of 4 points, 1 of 2
    // numbers of 1 point, the text, 2 of 2 answered parts of 2 points.
    EXPECT_NE(output.find("result: end reason 1\n"), std::string::npos) << output;
    // 2 + 0.5 + 1 + 2 = 5.5 out of 4 + 1 + 1 + 2 = 8 points, and 5.5 / 8 = 68.75%, printed as
    // 68.8%.
    EXPECT_NE(output.find("score: 5.50 of 8 (68.8%)"), std::string::npos) << output;
    // The text answer keeps its surrounding spaces, and the true/false entries print as 1-Да, 2-,
    // 3-Нет, 4-.
    EXPECT_NE(output.find("answer mask: 1) 1;2; 2) a = 2;9; 3)  москва  4) 1-Да;2-;3-Нет;4-; \n"),
              std::string::npos)
        << output;
}

// The lines of the graded figures that say what the run scored.
std::string Scored(const std::string& output) {
    std::string lines;
    for (const char* start :
         {"result:", "tasks:", "score:", "result mask:", "answer mask:", "penalty mask:"}) {
        // find('\n', at + 1) skips the newline at `at`; when it finds none, npos makes substr take
        // the rest of the output.
        const size_t at = output.find(std::string("\n") + start);
        lines += at == std::string::npos ? std::string("(none)")
                                         : output.substr(at, output.find('\n', at + 1) - at);
    }
    return lines;
}

// The tool's unbroken run is the reference. The engine station runs the script up to a kill, then
// resumes with the remaining steps, and the graded lines must match the reference.
TEST_F(SimulateToolTest, AKilledRunResumedScoresAsTheUnbrokenOne) {
    const ShellRun whole =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + ToolStation());
    ASSERT_EQ(whole.Status, 0) << whole.Out;

    const std::string head =
        R"("start": "15.01.2025 09:00:00", "name": "Петров Пётр", "group": "9 Б")";
    WriteText(ScriptPath(), "{" + head + R"(, "steps": [
                {"action": "answer", "value": [1, 2], "replies": [{"seconds": 2}]},
                {"action": "kill"},
                {"action": "answer", "value": 1}
            ]})");
    const ShellRun killed =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + EngineStation());
    ASSERT_EQ(killed.Status, 0) << killed.Out;
    EXPECT_NE(killed.Out.find("note the station was killed"), std::string::npos) << killed.Out;
    EXPECT_EQ(killed.Out.find("result:"), std::string::npos) << killed.Out;

    // Together with the killed run's first step, these steps are the whole script; "resume"
    // answers yes to the question checked below.
    WriteText(ScriptPath(), "{" + head + R"(, "resume": "yes", "steps": [
                {"action": "wait", "seconds": 3},
                {"action": "skip"},
                {"action": "answer", "value": " москва "},
                {"action": "answer", "value": ["да", "", "нет", null]},
                {"action": "answer", "value": ["2", "9"]}
            ]})");
    const ShellRun resumed =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + EngineStation());
    ASSERT_EQ(resumed.Status, 0) << resumed.Out;
    EXPECT_NE(resumed.Out.find("Продолжить тестирование \"Сверка\"?"), std::string::npos)
        << resumed.Out;
    EXPECT_NE(resumed.Out.find("note the run was taken up again"), std::string::npos);
    // The reference must have all six lines, or two outputs both lacking them would compare equal.
    EXPECT_EQ(Scored(whole.Out).find("(none)"), std::string::npos) << whole.Out;
    EXPECT_EQ(Scored(resumed.Out), Scored(whole.Out));
    // No run journal is left in the station once the resumed run has ended.
    const std::vector<std::string> left = RunJournalsIn(EngineStation(), ComputerName());
    EXPECT_TRUE(left.empty());
}

// Steps are counted from 0, so "fly", the second step, is reported as steps[1].
TEST_F(SimulateToolTest, RefusesABadScriptWithItsPlace) {
    WriteText(ScriptPath(), R"({"steps": [{"action": "answer", "value": 1}, {"action": "fly"}]})");
    const ShellRun run =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + ToolStation());
    EXPECT_NE(run.Status, 0);
    const std::string& output = run.Out;
    EXPECT_NE(output.find("steps[1].action: unknown action \"fly\""), std::string::npos) << output;
}

// Script goes straight after "{", so when it is not empty it must end with ", ".
struct OpenPasswordCase {
    const char* Name;
    const char* Script; // the script's opening password member, if any
    int Status;
    const char* Says; // a part of the output
};

class SimulateProtectedTest : public SimulateToolTest,
                              public ::testing::WithParamInterface<OpenPasswordCase> {};

// Replaces the fixture's test with a one-task test whose opening password is "Тайна"; the
// lower-case "тайна" counts as wrong.
TEST_P(SimulateProtectedTest, SaysWhatThePasswordLacks) {
    TTest test(m_folder.Path());
    test.OpenPassword = "Тайна";
    TTaskList tasks;
    tasks.push_back(TextTask("да"));
    const std::vector<uint8_t> file = WriteTestFileBytes(test, tasks, {});
    WriteText(m_testFile, std::string(file.begin(), file.end()));
    WriteText(ScriptPath(), std::string("{") + GetParam().Script + "\"steps\": []}");
    const ShellRun run =
        RunTool(m_testFile + " --script " + ScriptPath() + " --station " + ToolStation());
    EXPECT_EQ(run.Status, GetParam().Status) << run.Out;
    EXPECT_NE(run.Out.find(GetParam().Says), std::string::npos) << run.Out;
    // rfind at position 0 checks that the output begins with the "cannot open" prefix.
    if (GetParam().Status != 0) {
        EXPECT_EQ(run.Out.rfind("tvf simulate: cannot open " + m_testFile + ": ", 0), 0u)
            << run.Out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SimulateProtectedTest,
    ::testing::Values(
        OpenPasswordCase{"none", "", 1,
                         ": the test has an opening password and the script gives none "
                         "(\"open_password\")\n"},
        OpenPasswordCase{"wrong", "\"open_password\": \"тайна\", ", 1, ": wrong password\n"},
        OpenPasswordCase{"right",
                         "\"open_password\": \"Тайна\", \"name\": \"Иванов Иван\", "
                         "\"group\": \"10 А\", ",
                         0, "identification Иванов Иван / 10 А -> OK"}),
    CaseName);

// Without --station the tool fails and prints its usage line.
TEST_F(SimulateToolTest, NeedsAllThreeArguments) {
    const ShellRun run = RunTool(m_testFile + " --script " + ScriptPath());
    EXPECT_NE(run.Status, 0);
    EXPECT_NE(run.Out.find("usage: tvf simulate (TEST.tvf | --from-server) --script RUN.json "
                           "--station DIR"),
              std::string::npos);
}

} // namespace
} // namespace tevrix
