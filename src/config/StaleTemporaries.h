// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tevrix {

// How long a temporary file of an atomic replacement must have been left
// alone before a start takes it for a killed writer's: another copy of the
// station may be writing it right now.
inline constexpr int kStaleTemporaryAge = 60;

// On start: removes the temporary files that writers of the station killed
// in the middle of replacing a file left beside the configuration file and
// the protected results in `stationDir`, beside the user store at
// `userStorePath` and among the run markers. Only the station's own files'
// temporaries are touched, by their exact names. Returns how many went.
int RemoveStationTemporaries(const std::string& stationDir, const std::string& userStorePath,
                             int minimumAge = kStaleTemporaryAge);

} // namespace tevrix
