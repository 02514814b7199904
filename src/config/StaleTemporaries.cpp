// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/StaleTemporaries.h"

#include "config/RunCounter.h"
#include "config/SettingsFile.h"
#include "platform/Files.h"

#include <filesystem>

namespace tevrix {

int RemoveStationTemporaries(const std::string& stationDir, const std::string& userStorePath,
                             int minimumAge) {
    // In the station folder, only the configuration file's temporaries are considered.
    int removed = RemoveStaleTemporaries(
        stationDir, [](std::string_view name) { return name == kConfigFileName; }, minimumAge);
    // Without a user store, only the station folder is swept.
    if (userStorePath.empty())
        return removed;
    const std::filesystem::path store(userStorePath);
    const std::string storeName = store.filename().string();
    // Beside the store, only the store file itself matches, by its exact file name.
    removed += RemoveStaleTemporaries(
        store.parent_path().string(), [&](std::string_view name) { return name == storeName; },
        minimumAge);
    // The markers are matched by their "run-" prefix, because each test has its own marker name.
    // MarkerFolder gives the same folder that RunCounter writes to.
    removed += RemoveStaleTemporaries(
        RunCounter::MarkerFolder(userStorePath),
        [](std::string_view name) { return name.starts_with("run-"); }, minimumAge);
    return removed;
}

} // namespace tevrix
