// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throw-away PostgreSQL cluster of the tests' own: made with initdb in a
// temporary folder, listening on a Unix socket in that folder only, stopped
// and removed at the end. As root, the cluster runs as the user "postgres"
// (PostgreSQL refuses to run as root).

#include <string>

namespace tevrix::testing {

class PostgresCluster {
public:
    // The one cluster of this test program, started at first use. Throws
    // std::runtime_error when it cannot be.
    static PostgresCluster& Shared();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new, empty database of the cluster; its libpq URI.
    std::string NewDatabase();

private:
    PostgresCluster();
    std::string Url(const std::string& database) const;

    std::string m_folder;
    int m_databases = 0;
};

} // namespace tevrix::testing
