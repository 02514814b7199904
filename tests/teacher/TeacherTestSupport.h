// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the teacher's server's tests share: the two databases, a test file
// with reports on, the bytes of a record.

#include "PostgresCluster.h"
#include "model/TestFileWriter.h"
#include "support/SessionTest.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>

namespace tevrix::testing {

enum class DatabaseKind { Sqlite, Postgres };

inline std::string DatabaseName(const ::testing::TestParamInfo<DatabaseKind>& info) {
    return info.param == DatabaseKind::Sqlite ? "Sqlite" : "Postgres";
}

// A new, empty database of `kind`; an SQLite file goes into `folder`.
inline std::string NewDatabaseUrl(DatabaseKind kind, const TempFolder& folder) {
    if (kind == DatabaseKind::Postgres)
        return PostgresCluster::Shared().NewDatabase();
    return "sqlite://" + folder.File("class.sqlite");
}

// A test of `tasks` one-choice tasks (the first variant right) that reports
// to the server and keeps protected results.
inline std::vector<uint8_t> ReportingTestFile(int tasks, const std::string& uid) {
    TempFolder unpacked;
    std::unique_ptr<TTest> test = NewTest(unpacked.Path());
    test->UId = uid;
    test->Title = "Дроби";
    test->ResultKey = "ключ класса";
    test->ReportToServer = true;
    test->SaveProtectedResult = true;
    return WriteTestFileBytes(*test, ChoiceTasks(tasks), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace tevrix::testing
