// SPDX-License-Identifier: GPL-3.0-or-later
#include "PostgresCluster.h"

#include "teacher/store/Database.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace tevrix::testing {
namespace {

constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";

// The command as the cluster's user: through runuser when we are root.
std::string AsClusterUser(const std::string& command) {
    if (::geteuid() != 0)
        return command;
    return "runuser -u postgres -- " + command;
}

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tevrix-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (!user || ::chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("no user postgres to run the cluster as");
    }
    Run(AsClusterUser(std::string(kBin) + "initdb -D " + m_folder +
                      "/data -A trust -U postgres -N >" + m_folder + "/initdb.log 2>&1"));
    Run(AsClusterUser(std::string(kBin) + "pg_ctl -D " + m_folder + "/data -o \"-k " + m_folder +
                      " -c listen_addresses='' -c fsync=on\" -w -l " + m_folder +
                      "/server.log start >/dev/null"));
}

PostgresCluster::~PostgresCluster() {
    std::system(AsClusterUser(std::string(kBin) + "pg_ctl -D " + m_folder +
                              "/data -m immediate -w stop >/dev/null 2>&1")
                    .c_str());
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string PostgresCluster::Url(const std::string& database) const {
    return "postgresql://postgres@/" + database + "?host=" + m_folder;
}

std::string PostgresCluster::NewDatabase() {
    const std::string name = "class" + std::to_string(++m_databases);
    teacher::OpenDatabase(Url("postgres"))->Execute("CREATE DATABASE " + name);
    return Url(name);
}

} // namespace tevrix::testing
