// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/web/ClassSource.h"
#include "teacher/web/LiveChannel.h"
#include "teacher/web/WebSessions.h"
#include "text/DateTime.h"

#include <QAbstractHttpServer>

#include <string>

namespace tevrix {

// One answer of the pages' server (defined with it).
struct WebReply;

struct WebSettings {
    // Ask for the password on loopback too.
    bool RequirePassword = false;
    // The file holding the hash of the teacher's password.
    std::string PasswordFile;
    // The pages' language until the teacher picks another: "ru", "uk", "be".
    std::string Language = "ru";
    // A run that has not reported for so many seconds is silent, unless a
    // request names its own time.
    int SilentAfter = 60;
};

// The teacher's pages and their data over HTTP: the class live, a test's
// results with the analysis of its tasks, the spreadsheets, and the live
// channel (server-sent events at /live). Every request but the sign-in is
// checked: requests that another site's page makes are refused (403); on
// loopback, without RequirePassword, the teacher's own computer is trusted;
// elsewhere the browser must have signed in with the teacher's password
// (401 otherwise).
class TeacherWebServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    TeacherWebServer(const ClassSource& source, WebSettings settings, const Clock& clock,
                     QObject* parent = nullptr);

    // Sends the changed `run` to every page listening.
    void PublishRun(const ClassRun& run);
    int LiveListenerCount() const { return m_live.ListenerCount(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    WebReply Route(const QHttpServerRequest& request, QTcpSocket* socket);
    WebReply Refusal(const QHttpServerRequest& request);
    bool SignedIn(const QHttpServerRequest& request);
    WebReply SignIn(const QHttpServerRequest& request);
    WebReply SignOut(const QHttpServerRequest& request);
    WebReply Runs(const QHttpServerRequest& request);
    WebReply Analysis(const QHttpServerRequest& request);
    WebReply Export(const QHttpServerRequest& request);
    WebReply Texts(const QHttpServerRequest& request);
    WebReply Asset(const QString& path);
    WebReply LoginPage(int status, bool wrongPassword);
    void OpenLive(const QHttpServerRequest& request, QTcpSocket* socket);
    void Send(const QHttpServerRequest& request, QTcpSocket* socket, const WebReply& reply);

    const ClassSource& m_source;
    WebSettings m_settings;
    const Clock& m_clock;
    WebSessions m_sessions;
    LiveChannel m_live;
};

} // namespace tevrix
