// SPDX-License-Identifier: GPL-3.0-or-later
// tevrix-teacher export: a test's finished runs as a protected result file.
#include "io/ByteStream.h"
#include "platform/Files.h"
#include "results/ProtectedResultFile.h"
#include "teacher/TeacherCommands.h"
#include "teacher/store/ReportStore.h"

#include <cstdio>

namespace tevrix::teacher {

int RunExport(const ExportOptions& options) {
    try {
        const std::string url = options.Database.empty() ? DefaultDatabaseUrl() : options.Database;
        ReportStore store(OpenDatabase(url));
        const std::string uid = BracedUId(options.TestUId);
        std::vector<StoredResult> results = store.ResultsOfTest(uid);
        if (results.empty()) {
            std::fprintf(stderr, "tevrix-teacher: no finished run of the test %s\n", uid.c_str());
            return 1;
        }
        // A file holds one result key, as a station's does: the key of the
        // latest run. Runs sent with another key are said, and kept out.
        const std::string key = results.back().ResultKey;
        std::vector<TResultTest> records;
        size_t otherKey = 0;
        for (StoredResult& result : results) {
            if (result.ResultKey == key)
                records.push_back(std::move(result.Record));
            else
                ++otherKey;
        }
        if (otherKey > 0)
            std::fprintf(stderr,
                         "tevrix-teacher: %zu runs came with another result key and are not "
                         "written\n",
                         otherKey);
        MemoryOutputStream content;
        WriteProtectedResultContent(content, {uid, key}, records);
        const std::vector<uint8_t>& bytes = content.Bytes();
        WriteFileAtomically(
            options.Output,
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        std::printf("%zu runs of %s written to %s\n", records.size(), uid.c_str(),
                    options.Output.c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tevrix-teacher: %s\n", failure.what());
        return 1;
    }
}

} // namespace tevrix::teacher
