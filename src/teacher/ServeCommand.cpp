// SPDX-License-Identifier: GPL-3.0-or-later
// tevrix-teacher serve: the server until SIGINT or SIGTERM.
#include "teacher/ServerLog.h"
#include "teacher/TeacherCommands.h"
#include "teacher/protocol/StationServer.h"
#include "teacher/store/Schema.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pthread.h>
#include <thread>

namespace tevrix::teacher {
namespace {

// A database named with --database wins. Otherwise the default is used, and an empty default (no
// home folder) throws.
std::string DatabaseUrl(const std::string& given) {
    if (!given.empty())
        return given;
    const std::string url = DefaultDatabaseUrl();
    if (url.empty())
        throw DatabaseError("no home folder for the database: name one with --database");
    return url;
}

AddressFilter AllowedNetworks(const std::vector<std::string>& networks) {
    AddressFilter filter;
    for (const std::string& network : networks)
        filter.Allow(network);
    return filter;
}

} // namespace

int RunServe(const ServeOptions& options, const PagesHooks& pages) {
    // SIGINT and SIGTERM are waited for by one thread; every other thread,
    // started after this, leaves them to it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals are blocked before any thread is started, so every thread inherits the mask and
    // only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Ignoring SIGPIPE turns a write to a departed peer into an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code error;
    // The error_code overload does not throw, so a missing or unreadable folder ends up here and
    // returns 1.
    if (!std::filesystem::is_directory(options.Tests, error)) {
        std::fprintf(stderr, "tevrix-teacher: no folder %s\n", options.Tests.c_str());
        return 1;
    }
    try {
        const AddressFilter allowed = AllowedNetworks(options.Allow);
        const std::string url = DatabaseUrl(options.Database);
        ReportStore store(OpenDatabase(url));
        Log("database " + DatabaseUrlForLog(url) + ", schema version " +
            std::to_string(CurrentSchemaVersion()));
        ServerLimits limits;
        limits.Silence = std::chrono::seconds(options.SilenceSeconds);
        limits.LogExchanges = !options.Quiet;
        // A file added or removed is offered or withdrawn within 2 s.
        TestFolder tests(options.Tests, std::chrono::seconds(2));
        StationServer server(tests, store, allowed, limits);
        server.Listen(options.Listen, options.Port);
        std::printf("listening on %s port %d\n",
                    options.Listen.empty() ? "every address" : options.Listen.c_str(),
                    server.Port());
        std::fflush(stdout);
        Log("offering " + std::to_string(tests.Offered().size()) + " tests of " + options.Tests);

        // The first SIGINT or SIGTERM stops the station server and the pages, which makes Serve
        // and pages.Run return on their threads.
        std::thread([&server, &pages, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            Log(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
            server.Stop();
            if (pages.Stop)
                pages.Stop();
        }).detach();
        // Without a pages hook, or with a negative HTTP port, the station server runs on this
        // thread alone.
        if (!pages.Run || options.HttpPort < 0) {
            server.Serve();
            Log("stopped");
            return 0;
        }
        // The pages take this thread (their event loop); the stations another.
        std::thread stations([&server] { server.Serve(); });
        // Destroying a joinable std::thread calls std::terminate. So the station thread is stopped
        // and joined before the failure is rethrown.
        try {
            pages.Run(store);
        } catch (...) {
            server.Stop();
            stations.join();
            throw;
        }
        // The pages returned normally, so the stations are stopped as well before the thread is
        // joined.
        server.Stop();
        stations.join();
        Log("stopped");
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tevrix-teacher: %s\n", failure.what());
        return 1;
    }
}

} // namespace tevrix::teacher
