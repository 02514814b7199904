// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/TeacherPages.h"

#include "platform/Paths.h"
#include "platform/StationFolders.h"
#include "teacher/web/StoreClassSource.h"
#include "text/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tevrix {

void TeacherPages::Run(teacher::ReportStore& store, const PagesOptions& options,
                       const std::function<void(int port)>& ready) {
    static int argc = 1;
    static char name[] = "tevrix-teacher";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (!options.Catalogues.empty())
        BindCatalogues(options.Catalogues);
    UseLanguage(options.Web.Language);

    StoreClassSource source(store, options.TestFolder);
    SystemClock clock;
    TeacherWebServer pages(source, options.Web, clock);
    auto* tcp = new QTcpServer(&pages);
    const QHostAddress address = options.Listen.empty()
                                     ? QHostAddress::Any
                                     : QHostAddress(QString::fromStdString(options.Listen));
    if (!tcp->listen(address, quint16(options.Port)))
        throw std::runtime_error("the pages cannot listen on port " + std::to_string(options.Port) +
                                 ": " + tcp->errorString().toStdString());
    pages.bind(tcp);

    // Each stored report wakes the loop, which reads what changed; reports
    // arriving together are read together.
    QTimer catchUp;
    catchUp.setSingleShot(true);
    catchUp.setInterval(0);
    QObject::connect(&catchUp, &QTimer::timeout, &pages, [&] {
        for (const ClassRun& run : source.CatchUp())
            pages.PublishRun(run);
    });
    store.SetListener([&catchUp](const teacher::StoredReport&) {
        QMetaObject::invokeMethod(&catchUp, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    });
    // Stop() may come before the loop runs.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &app, [this] {
        if (m_stopping)
            QCoreApplication::quit();
    });
    stopCheck.start(100);
    ready(tcp->serverPort());
    app.exec();
    store.SetListener(nullptr);
}

void TeacherPages::Stop() {
    m_stopping = true;
}

std::string DefaultPasswordFile() {
    const std::string data = XdgBaseDir("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::string() : WithTrailingSlash(data) + "TevrixTeacher/web-password";
}

} // namespace tevrix

namespace tevrix {
namespace {

std::string TeacherDataFolder() {
    const std::string data = XdgBaseDir("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::string() : WithTrailingSlash(data) + "TevrixTeacher/";
}

} // namespace

std::string TeacherLanguage() {
    const char* named = std::getenv("TEVRIX_LANGUAGE");
    const std::string language = named ? LanguageOfText(std::string("language=") + named) : "ru";
    if (named && language != "ru")
        return language;
    const std::string folder = TeacherDataFolder();
    return folder.empty() ? "ru" : LanguageOfFile(folder + kLanguageFileName);
}

std::string TeacherCatalogues() {
    const StationFolders folders = ChooseStationFolders(StationFolderFactsOfThisProcess());
    const std::string installed = folders.Data + "locale/";
    if (std::filesystem::is_directory(installed))
        return installed;
    // In the build tree the catalogues are compiled beside the station.
    return folders.Data + "../app/locale/";
}

} // namespace tevrix
