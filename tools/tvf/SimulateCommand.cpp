// SPDX-License-Identifier: GPL-3.0-or-later
// tvf simulate TEST.tvf --script RUN.json --station DIR: takes a whole run of
// a test headless, with the pupil's actions read from a script, through the
// station's own session engine, scoring, results and settings. DIR is the
// station's folder: its configuration file is read, and the result log and
// the protected result file are written as the station writes them. Every
// message box and window of the run is printed, then the graded figures.
// The script format is described in docs/simulate.md.
#include "Commands.h"
#include "SimulateScript.h"
#include "config/RebootMarkers.h"
#include "config/RunCounter.h"
#include "config/SettingsFile.h"
#include "config/UserStore.h"
#include "headless/ScriptedSession.h"
#include "model/TestLoader.h"
#include "net/ServerRunReporter.h"
#include "net/TcpConnector.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "results/ResultFigures.h"
#include "text/Format.h"
#include "text/Strings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace tevrix::tool {
namespace {

using Json = nlohmann::json;

// The store of the run counter and its markers live in the station folder,
// so that simulated runs never count against the teacher's own station.
constexpr const char* kUserStoreName = "TevrixStudent_UserStore.ini";
// Both names are joined onto the station folder, which carries a trailing slash.
constexpr const char* kMarkerFolder = "TevrixStudent_RunMarkers";

// Exactly one of TestFile and FromServer names the test. Script and Station are both required.
struct SimulateOptions {
    std::string TestFile;
    bool FromServer = false;
    std::string Script;
    std::string Station;
};

SimulateOptions ParseSimulateOptions(const Arguments& args) {
    SimulateOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--script" && i + 1 < args.size())
            options.Script = args[++i];
        else if (args[i] == "--station" && i + 1 < args.size())
            options.Station = args[++i];
        else if (args[i] == "--from-server")
            options.FromServer = true;
        else if (options.TestFile.empty() && !args[i].empty() && args[i][0] != '-')
            options.TestFile = args[i];
        else
            throw UsageError{"unexpected argument \"" + args[i] + "\""};
    }
    // Refuses both a test file and --from-server, and refuses neither. With "a.tvf" and
    // --from-server, both sides are false; with neither, both are true.
    if (options.TestFile.empty() == !options.FromServer)
        throw UsageError{"either a test file or --from-server is needed"};
    if (options.Script.empty() || options.Station.empty())
        throw UsageError{"--script and --station are both needed"};
    return options;
}

// ---------------------------------------------------------------------------
// The script

[[noreturn]] void ScriptError(const std::string& where, const std::string& what) {
    // Every script error carries its JSON location, such as "steps[2].value.x", so the teacher can
    // find the bad entry.
    throw ToolError{"script: " + where + ": " + what};
}

double ParseStart(const std::string& text) {
    DateTimeParts parts;
    char tail = 0;
    // The count must be exactly six. A trailing %c turns any character after the seconds into a
    // seventh field and a rejection. Month must be 1 to 12, day 1 to 31, and hour, minute and
    // second are capped at 23, 59 and 59.
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d%c", &parts.Day, &parts.Month, &parts.Year,
                    &parts.Hour, &parts.Minute, &parts.Second, &tail) != 6 ||
        parts.Month < 1 || parts.Month > 12 || parts.Day < 1 || parts.Day > 31 || parts.Hour > 23 ||
        parts.Minute > 59 || parts.Second > 59)
        ScriptError("start", "expected \"dd.mm.yyyy hh:nn:ss\", got \"" + text + "\"");
    // The checked parts are encoded as an OLE date number, the form the run's times take.
    return EncodeOleDate(parts);
}

std::optional<MessageReply> ParseButton(const std::string& text, const std::string& where) {
    // "yes" and "no" choose a button, and "ok" yields no button at all. Any other text is an
    // error; ScriptError never returns, so nothing follows it.
    if (text == "yes")
        return MessageReply::Yes;
    if (text == "no")
        return MessageReply::No;
    if (text == "ok")
        return std::nullopt;
    ScriptError(where, "a button is \"yes\", \"no\" or \"ok\", not \"" + text + "\"");
}

int ParseCount(const Json& json, const std::string& where) {
    // Accepts only JSON integers from 0 to 1000000, so 2.0 or "2" are refused. The upper bound
    // keeps the value well within int.
    if (!json.is_number_integer() || json.get<long long>() < 0 || json.get<long long>() > 1'000'000)
        ScriptError(where, "expected a whole number from 0 to 1000000");
    return json.get<int>();
}

// "yes" / "no" / "ok", or {"button": ..., "seconds": N}.
ScriptReply ParseReply(const Json& json, const std::string& where) {
    ScriptReply reply;
    // A bare string is a button with zero seconds. In an object, either key may be left out, and
    // the reply keeps ScriptReply's default for it.
    if (json.is_string())
        return {ParseButton(json.get<std::string>(), where), 0};
    if (!json.is_object())
        ScriptError(where, "a reply is a button name or {\"button\": ..., \"seconds\": ...}");
    if (json.contains("button")) {
        if (!json["button"].is_string())
            ScriptError(where + ".button", "expected \"yes\", \"no\" or \"ok\"");
        reply.Button = ParseButton(json["button"].get<std::string>(), where + ".button");
    }
    if (json.contains("seconds"))
        reply.Seconds = ParseCount(json["seconds"], where + ".seconds");
    return reply;
}

std::vector<ScriptReply> ParseReplies(const Json& json, const std::string& where) {
    if (!json.is_array())
        ScriptError(where, "expected a list of replies");
    std::vector<ScriptReply> replies;
    // Each reply's location gets its index, so the third reply of the start list reports as
    // "replies[2]".
    for (size_t i = 0; i < json.size(); ++i)
        replies.push_back(ParseReply(json[i], where + "[" + std::to_string(i) + "]"));
    return replies;
}

// One element of an answer list, read for every kind that takes a list:
// the entry of kinds 3 and 4 (a number from 1, 0 or null for none), the
// entry of kind 5 ("да", "нет", "" or true, false, null), the text of a
// number field of kind 6 (a string).
void ParseListElement(const Json& element, ScriptedAnswer& answer, const std::string& where) {
    constexpr int none = ChosenEntriesAnswer::kNoEntry;
    if (element.is_null()) {
        // Every element pushes exactly one value onto Entries and one onto Numbers, keeping the
        // two lists aligned by index. Only integers add to Ticked.
        answer.Entries.push_back(none);
        answer.Numbers.emplace_back();
    } else if (element.is_number_integer()) {
        const int number = element.get<int>();
        // A number n selects entry n - 1, so 3 gives entry 2, Ticked 2 and text "3". Zero or a
        // negative number selects no entry, yet still lands in Ticked as n - 1.
        answer.Entries.push_back(number > 0 ? number - 1 : none);
        answer.Ticked.push_back(number - 1);
        answer.Numbers.push_back(std::to_string(number));
    } else if (element.is_boolean()) {
        // true and "да" give the same entry value, and false and "нет" give the other. Strings are
        // compared after trimming and upper-casing, so " Да " matches.
        answer.Entries.push_back(element.get<bool>() ? 1 : 2);
        answer.Numbers.emplace_back();
    } else if (element.is_string()) {
        const std::string text = element.get<std::string>();
        const std::string upper = UpperCase(Trim(text));
        // An empty or blank string gives entry 0. Any other text gives no entry, but its original
        // text is still kept in Numbers.
        answer.Entries.push_back(upper == "ДА" ? 1 : upper == "НЕТ" ? 2 : upper.empty() ? 0 : none);
        answer.Numbers.push_back(text);
    } else {
        ScriptError(where, "a list holds numbers, strings, true, false or null");
    }
}

// The value of an answer; its shape says what it is (see docs/simulate.md).
ScriptedAnswer ParseAnswer(const Json& json, const std::string& where) {
    ScriptedAnswer answer;
    // null leaves every field of the answer empty. A number n chooses option n - 1 (2 gives 1),
    // and a string is the typed text.
    if (json.is_null())
        return answer;
    if (json.is_number_integer()) {
        answer.Choice = json.get<int>() - 1;
    } else if (json.is_string()) {
        answer.Text = json.get<std::string>();
    } else if (json.is_array()) {
        for (size_t i = 0; i < json.size(); ++i)
            ParseListElement(json[i], answer, where + "[" + std::to_string(i) + "]");
    } else if (json.is_object() && json.contains("x") && json.contains("y") &&
               json["x"].is_number_integer() && json["y"].is_number_integer()) {
        answer.Point = PointAnswer::Point{json["x"].get<int>(), json["y"].get<int>()};
    } else {
        ScriptError(where, "an answer is a number, a string, a list, {\"x\": X, \"y\": Y} or null");
    }
    return answer;
}

const std::map<std::string, ScriptAction>& Actions() {
    // Maps the script's action names to engine actions. It is built once, and the lookup is exact
    // and case-sensitive.
    static const std::map<std::string, ScriptAction> actions = {
        {"answer", ScriptAction::Answer}, {"enter", ScriptAction::Enter},
        {"check", ScriptAction::Check},   {"dontknow", ScriptAction::IDoNotKnow},
        {"skip", ScriptAction::Skip},     {"jump", ScriptAction::Jump},
        {"prompt", ScriptAction::Prompt}, {"instruction", ScriptAction::Instruction},
        {"wait", ScriptAction::Wait},     {"stop", ScriptAction::Stop},
        {"close", ScriptAction::Close},   {"kill", ScriptAction::Kill},
    };
    return actions;
}

ScriptStep ParseStep(const Json& json, const std::string& where) {
    // Answer and enter must carry a value, jump a position, and wait a number of seconds. Any step
    // may carry replies for the dialogs it causes. Other keys are ignored.
    if (!json.is_object() || !json.contains("action") || !json["action"].is_string())
        ScriptError(where, "a step is an object with an \"action\"");
    const std::string name = json["action"].get<std::string>();
    const auto found = Actions().find(name);
    if (found == Actions().end())
        ScriptError(where + ".action", "unknown action \"" + name + "\"");
    ScriptStep step;
    step.Action = found->second;
    if (step.Action == ScriptAction::Answer || step.Action == ScriptAction::Enter) {
        if (!json.contains("value"))
            ScriptError(where, "\"" + name + "\" needs a \"value\"");
        step.Answer = ParseAnswer(json["value"], where + ".value");
    }
    if (step.Action == ScriptAction::Jump) {
        if (!json.contains("position"))
            ScriptError(where, "\"jump\" needs a \"position\"");
        // Positions go through ParseCount, so they are whole numbers from 0 to 1000000.
        step.Position = ParseCount(json["position"], where + ".position");
    }
    if (step.Action == ScriptAction::Wait) {
        if (!json.contains("seconds"))
            ScriptError(where, "\"wait\" needs \"seconds\"");
        step.Seconds = ParseCount(json["seconds"], where + ".seconds");
    }
    if (json.contains("replies"))
        step.Replies = ParseReplies(json["replies"], where + ".replies");
    return step;
}

std::optional<std::string> OptionalText(const Json& json, const char* key) {
    // A missing key and a null value both mean "not given". Any value other than a string is an
    // error located at the key.
    if (!json.contains(key) || json[key].is_null())
        return std::nullopt;
    if (!json[key].is_string())
        ScriptError(key, "expected a string");
    return json[key].get<std::string>();
}

} // namespace

ToolScript ParseScript(const Json& json) {
    // Every top-level key is optional. An empty object is a script that takes the run with the
    // defaults and no steps.
    if (!json.is_object())
        ScriptError("top", "a script is a JSON object");
    ToolScript script;
    RunScript& run = script.Run;
    if (const auto start = OptionalText(json, "start"))
        run.Start = ParseStart(*start);
    // The seed is checked like any count, so it is at most 1000000 before the cast.
    if (json.contains("seed"))
        run.Seed = uint32_t(ParseCount(json["seed"], "seed"));
    script.OpenPassword = OptionalText(json, "open_password");
    run.Password = OptionalText(json, "password");
    run.Name = OptionalText(json, "name");
    run.Group = OptionalText(json, "group");
    if (json.contains("identify")) {
        if (!json["identify"].is_boolean())
            ScriptError("identify", "expected true or false");
        run.Identify = json["identify"].get<bool>();
    }
    // resume and server take only the words shown. "yes" sets Resume, and "down" makes the
    // scripted server unreachable.
    if (const auto resume = OptionalText(json, "resume")) {
        if (*resume != "yes" && *resume != "no")
            ScriptError("resume", "expected \"yes\" or \"no\"");
        run.Resume = *resume == "yes";
    }
    if (const auto server = OptionalText(json, "server")) {
        if (*server != "up" && *server != "down")
            ScriptError("server", "expected \"up\" or \"down\"");
        script.ServerDown = *server == "down";
    }
    if (json.contains("replies"))
        run.StartReplies = ParseReplies(json["replies"], "replies");
    if (json.contains("steps")) {
        if (!json["steps"].is_array())
            ScriptError("steps", "expected a list of steps");
        // Steps keep their order in the list, which is the order the session performs them in.
        for (size_t i = 0; i < json["steps"].size(); ++i)
            run.Steps.push_back(ParseStep(json["steps"][i], "steps[" + std::to_string(i) + "]"));
    }
    return script;
}

namespace {

ToolScript ReadScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ToolError{"cannot read " + path};
    try {
        // Json::exception covers JSON syntax and type errors. ToolError from ScriptError does not
        // derive from it, so it passes through with its "script:" prefix.
        return ParseScript(Json::parse(file));
    } catch (const Json::exception& error) {
        throw ToolError{path + ": " + error.what()};
    }
}

// ---------------------------------------------------------------------------
// The run

std::unique_ptr<TTest> OpenTest(const std::string& path, const ToolScript& script,
                                TTaskList& tasks) {
    // The script's open_password answers the loader's question. When it is missing, Cancelled is
    // reported with the key to add.
    LoadTestOutcome loaded = LoadTest(path, nullptr, [&] { return script.OpenPassword; });
    if (loaded.Status == LoadTestStatus::Cancelled)
        throw ToolError{"cannot open " + path +
                        ": the test has an opening password and the script gives none "
                        "(\"open_password\")"};
    if (loaded.Status != LoadTestStatus::Loaded) {
        // A failure with an empty Reason is reported as a missing test file.
        const std::string why = loaded.Reason.empty() ? "no such test file" : loaded.Reason;
        throw ToolError{"cannot open " + path + ": " + why};
    }
    // The tasks move into the caller's list, and the caller takes ownership of the test.
    tasks = std::move(loaded.Tasks);
    return std::move(loaded.Test);
}

// The test the station's server offers, fetched as "Получить по сети" does;
// of several offered, the first, as a pupil confirming the choice as it
// opens would take.
std::unique_ptr<TTest> FetchTest(ServerClient& client, const Settings& settings,
                                 const ToolScript& script, TTaskList& tasks) {
    // The request goes to the configured host and port under this computer's name. Given an offer
    // list, the chooser takes the first entry, or none when the list is empty.
    GetTestOutcome fetched = client.GetTest(
        {settings.RemoteHost, settings.RemotePort}, ComputerName(),
        [](const std::vector<std::string>& items) -> std::optional<size_t> {
            return items.empty() ? std::nullopt : std::optional<size_t>(0);
        },
        [&] { return script.OpenPassword; });
    if (!fetched.Load || fetched.Load->Status != LoadTestStatus::Loaded) {
        // Prefers the loader's message when the test arrived but would not load. Otherwise it uses
        // the fetch's own result, and a generic text when neither has a message.
        const Outcome& failed =
            fetched.Load && fetched.Load->Result.Message() ? fetched.Load->Result : fetched.Result;
        const std::string why = failed.Message() ? failed.MessageText() : "no test was fetched";
        throw ToolError{"cannot fetch a test from " + settings.RemoteHost + ":" +
                        std::to_string(settings.RemotePort) + ": " + why};
    }
    tasks = std::move(fetched.Load->Tasks);
    return std::move(fetched.Load->Test);
}

Settings StationSettings(const std::string& stationDir) {
    Settings settings;
    // A configuration that fails to load is only warned about on stderr. The run goes on with the
    // settings as LoadSettings left them.
    const Outcome outcome = LoadSettings(settings, stationDir + kConfigFileName);
    if (outcome.Failed())
        std::fprintf(stderr, "tvf simulate: %s: %s\n", (stationDir + kConfigFileName).c_str(),
                     outcome.MessageText().c_str());
    return settings;
}

std::string Percent1(double value) {
    // One decimal with '.' whatever the locale; 66.666 prints as "66.7".
    return FormatFixed(value, 1, '.');
}

void PrintResult(const TResultTest& result) {
    // Percentages, the mark and the duration come from ResultFigures. Counts and masks come
    // straight from the result record.
    const ResultFigures figures = ResultFigures::Of(result);
    std::printf("result: end reason %d\n", int(result.EndReason));
    std::printf(
        "tasks: %d, done: %d, right: %d (%s%%), wrong: %d (%s%%), no answer: %d, prompts: %d\n",
        result.TaskCount, result.DoneCount, result.RightCount, Percent1(figures.ShareRight).c_str(),
        result.WrongCount, Percent1(figures.ShareWrong).c_str(), result.NoAnswerCount,
        result.PromptCount);
    std::printf("score: %s of %d (%s%%), effectiveness: %s%%, mark: %s\n",
                FormatFixed(result.Score, 2, '.').c_str(), result.MaxScore,
                Percent1(figures.Result).c_str(), Percent1(figures.Effectiveness).c_str(),
                figures.MarkText.c_str());
    std::printf("duration: %s\n", figures.DurationText.c_str());
    std::printf("result mask: %s\n", result.ResultMaskText().c_str());
    std::printf("time mask: %s\n", result.TimeMaskText().c_str());
    std::printf("answer mask: %s\n", result.AnswerMaskText().c_str());
    std::printf("penalty mask: %s\n", result.PenaltyMaskText().c_str());
}

} // namespace

int SimulateCommand(const Arguments& args) {
    const SimulateOptions options = ParseSimulateOptions(args);
    // The script is read and checked before the station folder, so a bad script is reported even
    // without a station.
    const ToolScript script = ReadScript(options.Script);
    if (!std::filesystem::is_directory(options.Station))
        throw ToolError{"no station folder " + options.Station};
    // The trailing slash lets file names be joined onto the folder by plain concatenation.
    const std::string stationDir = WithTrailingSlash(options.Station);

    // The run counter keeps its store and markers inside the station folder and is tied to the
    // current boot.
    RunCounter counter(UserStore(stationDir + kUserStoreName),
                       RebootMarkers(stationDir + kMarkerFolder, CurrentBootId()));
    Settings settings = StationSettings(stationDir);
    const TextLocale locale{{}, SystemDecimalSeparator()};
    // With IsSendResult on, the run's reports go to the teacher's server of
    // the station's configuration (RemoteHost, RemotePort), as at the station.
    // Without it the run reports to the scripted server, which sends nothing
    // and writes the reports into the transcript instead.
    TcpConnector connector;
    ServerClient client(connector, locale);
    TTaskList tasks;
    std::unique_ptr<TTest> test = options.FromServer ? FetchTest(client, settings, script, tasks)
                                                     : OpenTest(options.TestFile, script, tasks);
    // Stays empty unless the configuration sends results. The lambda captures client and settings
    // by reference; both are locals here and outlive the station and session that use them.
    decltype(SimulationStation::MakeReporter) sendToServer;
    if (settings.IsSendResult)
        sendToServer = [&](SessionDialogs& dialogs) -> std::unique_ptr<RunReporter> {
            return std::make_unique<ServerRunReporter>(client, settings, dialogs);
        };
    else
        settings.IsSendResult = true;
    SimulationStation station{settings,       stationDir,         counter,           locale,
                              ComputerName(), ComputerUserName(), script.ServerDown, nullptr,
                              sendToServer};
    // The session takes over the station, then the test and its tasks. After these moves, test and
    // tasks here are empty.
    ScriptedSession session(script.Run, std::move(station));
    session.Open(std::move(test), std::move(tasks));
    session.RunToEnd();

    std::fputs(session.Log().Print().c_str(), stdout);
    // The transcript is printed first. The graded figures follow only when the engine recorded a
    // result. Failures leave by exception, so reaching this point always returns 0.
    if (const TResultTest* result = session.Engine().LastResult())
        PrintResult(*result);
    return 0;
}

} // namespace tevrix::tool
