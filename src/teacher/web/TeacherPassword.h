// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace tevrix {

// The teacher's password for the pages, kept only as a salted slow hash
// (yescrypt, through the system's libcrypt): a file holding the hash line,
// readable by its owner alone.
class TeacherPassword {
public:
    // A new hash of `password` with a fresh random salt; throws
    // std::runtime_error when the system cannot make one.
    static std::string Hash(const std::string& password);
    // Whether `password` is the one `hash` was made from.
    static bool Matches(const std::string& password, const std::string& hash);

    // The hash stored in `path`, or nothing when there is no such file or
    // it holds no hash.
    static std::optional<std::string> Load(const std::string& path);
    // Stores the hash of `password` in `path`, replacing the file whole;
    // throws IoError.
    static void Save(const std::string& path, const std::string& password);
};

} // namespace tevrix
