// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's pages over a class kept in memory, for the pages' tests:
//   class-fixture-server password FILE   (as `tevrix-teacher password`)
//   class-fixture-server --port N [--listen ADDRESS] [--require-password]
//       [--password-file FILE] [--catalogues DIR] [--language ru|uk|be]
//       [--test FILE.tvf]...
// Prints "listening PORT" once it listens, then reads one report per line of
// standard input, as JSON, and answers "ok" (or "error ...") for each:
//   {"Report": "begin", "RunId": ..., "Station": ..., "Record": {...}}
//   {"Report": "progress", "RunId": ..., "Station": ..., "DoneCount": ..., "RightCount": ...,
//    "WrongCount": ..., "NoAnswerCount": ..., "Score": ..., "AskedMaxScore": ...}
//   {"Report": "result", "RunId": ..., "Station": ..., "Record": {...}}
// A record holds the result record's fields under their own names (masks as
// arrays); fields left out keep a new record's values.
#include "model/TestLoader.h"
#include "teacher/web/MemoryClassSource.h"
#include "teacher/web/PasswordCommand.h"
#include "teacher/web/TeacherWebServer.h"
#include "text/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTcpServer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace tevrix;

namespace {

// A missing or non-string value gives an empty string.
std::string Text(const QJsonObject& json, const char* key) {
    return json.value(key).toString().toStdString();
}

// Entries that are not numbers become 0; a value that is not an array gives an empty vector.
std::vector<int32_t> Integers(const QJsonValue& value) {
    std::vector<int32_t> entries;
    for (const QJsonValue& entry : value.toArray())
        entries.push_back(entry.toInt());
    return entries;
}

// The length of "ResultMask" sets the task count; without that array the record has zero tasks and
// keeps the masks Create gave it. Any other missing field reads as empty text or 0.
TResultTest RecordOf(const QJsonObject& json) {
    const int tasks = json.value("ResultMask").toArray().size();
    TResultTest record = TResultTest::Create(tasks);
    record.UserName = Text(json, "UserName");
    record.UserGroup = Text(json, "UserGroup");
    record.ComputerName = Text(json, "ComputerName");
    record.ComputerUserName = Text(json, "ComputerUserName");
    record.TimeBegin = json.value("TimeBegin").toDouble();
    record.TimeEnd = json.value("TimeEnd").toDouble();
    // ResultDate is not read from the JSON; it always repeats TimeEnd.
    record.ResultDate = record.TimeEnd;
    record.Duration = json.value("Duration").toInt();
    record.TestTitle = Text(json, "TestTitle");
    record.TestFileName = Text(json, "TestFileName");
    record.TestUId = Text(json, "TestUId");
    // AnswerMask is cleared so the JSON answers replace the entries Create made instead of
    // following them; each mask takes its length from its own array, and nothing checks that
    // length against the task count.
    if (tasks > 0) {
        record.ResultMask = Integers(json.value("ResultMask"));
        record.TimeMask = Integers(json.value("TimeMask"));
        record.PenaltyMask = Integers(json.value("PenaltyMask"));
        record.AnswerMask.clear();
        for (const QJsonValue& answer : json.value("AnswerMask").toArray())
            record.AnswerMask.push_back(answer.toString().toStdString());
    }
    // A missing "EndReason" gives the reason with value 0.
    record.EndReason = RunEndReason(json.value("EndReason").toInt());
    record.Mark = json.value("Mark").toInt();
    record.MarkName = Text(json, "MarkName");
    record.MarkCount = json.value("MarkCount").toInt();
    record.TaskCount = json.value("TaskCount").toInt();
    record.DoneCount = json.value("DoneCount").toInt();
    record.RightCount = json.value("RightCount").toInt();
    record.WrongCount = json.value("WrongCount").toInt();
    record.NoAnswerCount = json.value("NoAnswerCount").toInt();
    record.PromptCount = json.value("PromptCount").toInt();
    record.MaxScore = json.value("MaxScore").toInt();
    record.Score = json.value("Score").toDouble();
    return record;
}

// Port 0 lets the system choose a free port, which main prints once listening; the address is the
// local host unless --listen changes it.
struct Options {
    quint16 Port = 0;
    QHostAddress Listen = QHostAddress::LocalHost;
    WebSettings Web;
    std::string Catalogues;
    std::vector<std::string> Tests;
};

// Starts at 1 to skip the program name; `next` consumes the following argument, or gives an empty
// string when the option comes last (a lone "--port" gives port 0). Unknown arguments are ignored.
Options ParseOptions(const QStringList& args) {
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (arg == "--port")
            options.Port = quint16(next().toUInt());
        else if (arg == "--listen")
            options.Listen = QHostAddress(next());
        else if (arg == "--require-password")
            options.Web.RequirePassword = true;
        else if (arg == "--password-file")
            options.Web.PasswordFile = next().toStdString();
        else if (arg == "--catalogues")
            options.Catalogues = next().toStdString();
        else if (arg == "--language")
            options.Web.Language = next().toStdString();
        else if (arg == "--test")
            options.Tests.push_back(next().toStdString());
    }
    return options;
}

} // namespace

// The password form needs exactly two arguments and never starts the server.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "password")
        return SetTeacherPassword(argv[2], stdin, stderr);
    // std::cin buffers on its own, so that in_avail() sees what it holds.
    std::ios::sync_with_stdio(false);
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(app.arguments());
    if (!options.Catalogues.empty())
        BindCatalogues(options.Catalogues);
    MemoryClassSource source;
    for (const std::string& path : options.Tests) {
        // Any test that does not load ends the program with status 1 before anything listens.
        LoadTestOutcome loaded = LoadTest(path, std::nullopt, [] { return std::nullopt; });
        if (loaded.Status != LoadTestStatus::Loaded) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            return 1;
        }
        source.AddTest(std::make_shared<KnownTest>(
            KnownTest{std::move(loaded.Test), std::move(loaded.Tasks)}));
    }
    SystemClock clock;
    TeacherWebServer server(source, options.Web, clock);
    // The QTcpServer is a child of `server` and is deleted with it.
    auto* tcp = new QTcpServer(&server);
    if (!tcp->listen(options.Listen, options.Port)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(tcp->errorString()));
        return 1;
    }
    server.bind(tcp);
    // Flushed at once, because standard output to a pipe is fully buffered and a test waiting for
    // this line would stall.
    std::printf("listening %u\n", unsigned(tcp->serverPort()));
    std::fflush(stdout);

    // Fires when standard input, descriptor 0, has data to read.
    QSocketNotifier input(0, QSocketNotifier::Read);
    // Takes one line; false at the end of input.
    const auto takeLine = [&] {
        std::string line;
        // A line that is not a JSON object gives an empty object; its empty "Report" matches no
        // kind and gets "error unknown report".
        if (!std::getline(std::cin, line))
            return false;
        const QJsonObject report =
            QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const std::string kind = Text(report, "Report");
        const std::string runId = Text(report, "RunId");
        const std::string station = Text(report, "Station");
        // Each report is stamped with the clock's time when its line is taken.
        const double now = clock.Now();
        // Stays null for an unknown kind; otherwise it points at the run the source keeps, which
        // PublishRun sends to the pages.
        const ClassRun* run = nullptr;
        if (kind == "begin")
            run = &source.Begin(runId, station, RecordOf(report.value("Record").toObject()), now);
        else if (kind == "progress")
            run = &source.Progress(
                runId, station, report.value("DoneCount").toInt(),
                report.value("RightCount").toInt(), report.value("WrongCount").toInt(),
                report.value("NoAnswerCount").toInt(), report.value("Score").toDouble(),
                report.value("AskedMaxScore").toInt(), now);
        else if (kind == "result")
            run = &source.Result(runId, station, RecordOf(report.value("Record").toObject()), now);
        if (!run) {
            std::printf("error unknown report\n");
        } else {
            server.PublishRun(*run);
            std::printf("ok\n");
        }
        // Flushed after each answer so a test waiting for "ok" sees it at once.
        std::fflush(stdout);
        return true;
    };
    // Takes lines until the stream's buffer is empty; at end of input it quits the event loop, and
    // exec then returns.
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        // Lines the stream has already buffered raise no new notification.
        do {
            if (!takeLine()) {
                app.quit();
                return;
            }
        } while (std::cin.rdbuf()->in_avail() > 0);
    });
    // Runs until takeLine reaches end of input.
    return app.exec();
}
