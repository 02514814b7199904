// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/TeacherWebServer.h"

#include "analysis/ItemAnalysis.h"
#include "results/ResultColumns.h"
#include "spreadsheet/ResultsWorkbook.h"
#include "teacher/web/ClassJson.h"
#include "teacher/web/PageTexts.h"
#include "teacher/web/TeacherPassword.h"
#include "text/InterfaceLanguage.h"
#include "text/Translate.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tevrix {

using Status = QHttpServerResponder::StatusCode;

struct WebReply {
    Status Code = Status::Ok;
    QByteArray Type;
    QByteArray Body;
    std::vector<std::pair<QByteArray, QByteArray>> Headers;
};

namespace {

const QByteArray kCookie = "tevrix_session";
const QByteArray kJson = "application/json; charset=utf-8";
const QByteArray kHtml = "text/html; charset=utf-8";

WebReply Json(const QJsonValue& value, Status code = Status::Ok) {
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return {code, kJson, document.toJson(QJsonDocument::Compact), {}};
}

WebReply Error(Status code, const QString& message) {
    return Json(QJsonObject{{"error", message}}, code);
}

// The value of a query item, '+' read as a blank as forms send it.
QString Field(const QUrlQuery& query, const QString& name) {
    return query.queryItemValue(name, QUrl::FullyDecoded).replace('+', ' ');
}

// "YYYY-MM-DD" as the OLE date of that day's start.
std::optional<double> DayStart(const QString& text) {
    static const QRegularExpression day("^(\\d{4})-(\\d{2})-(\\d{2})$");
    const QRegularExpressionMatch match = day.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt(), month = match.captured(2).toInt(),
              dayOfMonth = match.captured(3).toInt();
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
        return std::nullopt;
    return EncodeOleDate({year, month, dayOfMonth, 0, 0, 0, 0});
}

// The days a request asks for: from its first day up to the end of its
// last, today by default.
struct Days {
    double From = 0;
    double To = 0;
    bool Valid = true;
};

Days DaysOf(const QUrlQuery& query, double now) {
    const double today = std::floor(now);
    Days days{today, today + 1};
    if (query.hasQueryItem("from")) {
        const std::optional<double> from = DayStart(query.queryItemValue("from"));
        days.Valid = days.Valid && from;
        days.From = from.value_or(today);
    }
    if (query.hasQueryItem("to")) {
        const std::optional<double> to = DayStart(query.queryItemValue("to"));
        days.Valid = days.Valid && to;
        days.To = to.value_or(today) + 1;
    }
    return days;
}

// A test's identifier as the runs carry it, with braces; "" when the text is
// not one.
std::string TestUId(QString text) {
    static const QRegularExpression uid("^\\{?([0-9A-Fa-f-]{36})\\}?$");
    const QRegularExpressionMatch match = uid.match(text);
    return match.hasMatch() ? ("{" + match.captured(1).toUpper() + "}").toStdString() : "";
}

std::vector<TResultTest> Records(const std::vector<ClassRun>& runs) {
    std::vector<TResultTest> records;
    for (const ClassRun& run : runs)
        records.push_back(run.Record);
    return records;
}

QByteArray CookieValue(const QHttpServerRequest& request) {
    for (const QByteArray& part : request.value("cookie").split(';')) {
        const QByteArray item = part.trimmed();
        if (item.startsWith(kCookie + "="))
            return item.mid(kCookie.size() + 1);
    }
    return {};
}

bool IsLoopbackHost(const QByteArray& host) {
    static const QRegularExpression loopback(
        "^(localhost|127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}|\\[::1\\])(:\\d+)?$");
    return loopback.match(QString::fromLatin1(host).toLower()).hasMatch();
}

int SilentAfter(const QUrlQuery& query, int fallback) {
    bool ok = false;
    const int seconds = query.queryItemValue("silent").toInt(&ok);
    return ok && seconds > 0 ? seconds : fallback;
}

QString Escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

TeacherWebServer::TeacherWebServer(const ClassSource& source, WebSettings settings,
                                   const Clock& clock, QObject* parent)
    : QAbstractHttpServer(parent),
      m_source(source),
      m_settings(std::move(settings)),
      m_clock(clock) {}

void TeacherWebServer::PublishRun(const ClassRun& run) {
    const QJsonObject json = RunJson(run, m_clock.Now(), m_settings.SilentAfter);
    m_live.Publish(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

bool TeacherWebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (path == "/login" || path == "/logout") {
        Send(request, socket, path == "/login" ? SignIn(request) : SignOut(request));
        return true;
    }
    WebReply refusal = Refusal(request);
    if (refusal.Code != Status::Ok) {
        Send(request, socket, refusal);
        return true;
    }
    if (path == "/live" && request.method() == QHttpServerRequest::Method::Get) {
        OpenLive(request, socket);
        return true;
    }
    Send(request, socket, Route(request, socket));
    return true;
}

void TeacherWebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Send(request, socket, Error(Status::NotFound, "not found"));
}

// Whether the request may be answered: Ok, or the refusal to send.
WebReply TeacherWebServer::Refusal(const QHttpServerRequest& request) {
    const QByteArray host = request.value("host");
    const QByteArray origin = request.value("origin");
    const QByteArray site = request.value("sec-fetch-site");
    if ((!origin.isEmpty() && origin != "http://" + host) || site == "cross-site" ||
        site == "same-site")
        return Error(Status::Forbidden, "requests from other sites are refused");
    const bool trusted = request.remoteAddress().isLoopback() && !m_settings.RequirePassword;
    if (trusted && !IsLoopbackHost(host)) // a name of another site that leads here
        return Error(Status::Forbidden, "requests for other hosts are refused");
    if (trusted || SignedIn(request))
        return {};
    const bool page = request.url().path() == "/";
    return page ? LoginPage(401, false)
                : Error(Status::Unauthorized, "the teacher's password is needed");
}

bool TeacherWebServer::SignedIn(const QHttpServerRequest& request) {
    const QByteArray token = CookieValue(request);
    return !token.isEmpty() && m_sessions.IsOpen(token.toStdString(), m_clock.Now());
}

WebReply TeacherWebServer::SignIn(const QHttpServerRequest& request) {
    const QByteArray origin = request.value("origin");
    if (!origin.isEmpty() && origin != "http://" + request.value("host"))
        return Error(Status::Forbidden, "requests from other sites are refused");
    if (request.method() != QHttpServerRequest::Method::Post)
        return LoginPage(200, false);
    const QUrlQuery form(QString::fromUtf8(request.body()));
    const std::string password = Field(form, "password").toStdString();
    const std::optional<std::string> hash = TeacherPassword::Load(m_settings.PasswordFile);
    if (!hash || !TeacherPassword::Matches(password, *hash))
        return LoginPage(401, true);
    const std::string token = m_sessions.Open(m_clock.Now());
    WebReply reply{Status::SeeOther, kHtml, {}, {{"Location", "/"}}};
    reply.Headers.emplace_back("Set-Cookie",
                               kCookie + "=" + QByteArray::fromStdString(token) +
                                   "; HttpOnly; SameSite=Strict; Path=/; Max-Age=" +
                                   QByteArray::number(int(WebSessions::kLifetimeDays * 86400)));
    return reply;
}

WebReply TeacherWebServer::SignOut(const QHttpServerRequest& request) {
    if (request.method() != QHttpServerRequest::Method::Post)
        return Error(Status::MethodNotAllowed, "sign out with POST");
    m_sessions.Close(CookieValue(request).toStdString());
    WebReply reply{Status::SeeOther, kHtml, {}, {{"Location", "/login"}}};
    reply.Headers.emplace_back("Set-Cookie",
                               kCookie + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0");
    return reply;
}

WebReply TeacherWebServer::Route(const QHttpServerRequest& request, QTcpSocket*) {
    const QString path = request.url().path();
    if (request.method() != QHttpServerRequest::Method::Get)
        return Error(Status::MethodNotAllowed, "only GET is served here");
    if (path == "/")
        return Asset("index.html");
    if (path == "/api/tests") {
        QJsonArray tests;
        for (const TestWithRuns& test : m_source.Tests())
            tests.append(TestJson(test));
        return Json(tests);
    }
    if (path == "/api/runs")
        return Runs(request);
    if (path == "/api/analysis")
        return Analysis(request);
    if (path == "/api/texts")
        return Texts(request);
    if (path.startsWith("/export/"))
        return Export(request);
    return Asset(path.mid(1));
}

WebReply TeacherWebServer::Runs(const QHttpServerRequest& request) {
    const QUrlQuery query = request.query();
    const double now = m_clock.Now();
    const Days days = DaysOf(query, now);
    const std::string uid = TestUId(query.queryItemValue("test"));
    if (!days.Valid || (query.hasQueryItem("test") && uid.empty()))
        return Error(Status::BadRequest, "test=UID, from=YYYY-MM-DD and to=YYYY-MM-DD expected");
    const int silentAfter = SilentAfter(query, m_settings.SilentAfter);
    QJsonArray runs;
    for (const ClassRun& run : m_source.Runs(uid, days.From, days.To))
        runs.append(RunJson(run, now, silentAfter));
    return Json(runs);
}

WebReply TeacherWebServer::Analysis(const QHttpServerRequest& request) {
    const QUrlQuery query = request.query();
    const Days days = DaysOf(query, m_clock.Now());
    const std::string uid = TestUId(query.queryItemValue("test"));
    if (!days.Valid || uid.empty())
        return Error(Status::BadRequest, "test=UID, from=YYYY-MM-DD and to=YYYY-MM-DD expected");
    const std::shared_ptr<const KnownTest> test = m_source.Test(uid);
    QJsonArray tasks;
    if (test) {
        std::vector<ClassRun> runs = m_source.Runs(uid, days.From, days.To);
        const std::string group = Field(query, "group").toStdString();
        std::erase_if(runs, [&](const ClassRun& run) {
            return !run.Finished || (!group.empty() && run.Record.UserGroup != group);
        });
        for (const TaskAnalysis& analysis : AnalyseTasks(*test->Test, test->Tasks, Records(runs)))
            tasks.append(TaskAnalysisJson(analysis));
    }
    return Json(QJsonObject{{"Known", bool(test)}, {"Tasks", tasks}});
}

WebReply TeacherWebServer::Export(const QHttpServerRequest& request) {
    static const QRegularExpression name("^/export/(.+)\\.(xlsx|csv)$");
    const QRegularExpressionMatch match = name.match(request.url().path());
    const std::string uid = match.hasMatch() ? TestUId(match.captured(1)) : "";
    const QUrlQuery query = request.query();
    const Days days = DaysOf(query, m_clock.Now());
    if (uid.empty() || !days.Valid)
        return Error(Status::NotFound, "/export/UID.xlsx or /export/UID.csv expected");
    std::vector<ClassRun> runs = m_source.Runs(uid, days.From, days.To);
    std::erase_if(runs, [](const ClassRun& run) { return !run.Finished; });
    const std::string file = uid.substr(1, uid.size() - 2);
    if (match.captured(2) == "csv")
        return {Status::Ok,
                "text/csv; charset=utf-8",
                QByteArray::fromStdString(ResultsCsv(Records(runs))),
                {{"Content-Disposition",
                  QByteArray::fromStdString("attachment; filename=\"" + file + ".csv\"")}}};
    try {
        const std::string bytes = ResultsWorkbook(Records(runs), TranslateText(N_("Результаты")));
        return {Status::Ok,
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                QByteArray::fromStdString(bytes),
                {{"Content-Disposition",
                  QByteArray::fromStdString("attachment; filename=\"" + file + ".xlsx\"")}}};
    } catch (const std::exception& error) {
        return Error(Status::InternalServerError, QString::fromUtf8(error.what()));
    }
}

WebReply TeacherWebServer::Texts(const QHttpServerRequest& request) {
    std::string language = request.query().queryItemValue("lang").toStdString();
    if (language != "ru" && language != "uk" && language != "be")
        language = m_settings.Language;
    return Json(QJsonObject{{"Language", QString::fromStdString(language)},
                            {"Texts", PageTexts(language)}});
}

WebReply TeacherWebServer::Asset(const QString& path) {
    static const QRegularExpression safe("^[a-z]+\\.(html|js|css)$");
    QFile file(":/page/" + path);
    if (!safe.match(path).hasMatch() || !file.open(QIODevice::ReadOnly))
        return Error(Status::NotFound, "not found");
    const QByteArray type = path.endsWith(".html") ? kHtml
                            : path.endsWith(".js") ? QByteArray("text/javascript; charset=utf-8")
                                                   : QByteArray("text/css; charset=utf-8");
    return {Status::Ok, type, file.readAll(), {}};
}

WebReply TeacherWebServer::LoginPage(int status, bool wrongPassword) {
    const std::string previous = CurrentLanguage();
    UseLanguage(m_settings.Language);
    const QString title = Escaped(TranslateText(N_("Вход учителя")));
    const QString label = Escaped(TranslateText(N_("Пароль")));
    const QString button = Escaped(TranslateText(N_("Войти")));
    const QString wrong =
        wrongPassword
            ? "<p role=\"alert\">" + Escaped(TranslateText(N_("Неверный пароль."))) + "</p>"
            : "";
    UseLanguage(previous);
    const QString html =
        "<!DOCTYPE html><html lang=\"" + QString::fromStdString(m_settings.Language) +
        "\"><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><main><h1>" +
        title + "</h1>" + wrong + "<form method=\"post\" action=\"/login\"><label>" + label +
        " <input type=\"password\" name=\"password\" autofocus required></label> <button "
        "type=\"submit\">" +
        button + "</button></form></main></body></html>";
    return {status == 401 ? Status::Unauthorized : Status::Ok, kHtml, html.toUtf8(), {}};
}

void TeacherWebServer::OpenLive(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(Status::Ok);
    responder.writeHeader("Content-Type", "text/event-stream; charset=utf-8");
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeBody("retry: 1000\n\n");
    m_live.Add(socket);
}

void TeacherWebServer::Send(const QHttpServerRequest& request, QTcpSocket* socket,
                            const WebReply& reply) {
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(reply.Code);
    responder.writeHeader("Content-Type", reply.Type);
    responder.writeHeader("Content-Length", QByteArray::number(reply.Body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
    for (const auto& [name, value] : reply.Headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.Body);
}

} // namespace tevrix
