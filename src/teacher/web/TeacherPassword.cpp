// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/TeacherPassword.h"

#include "platform/Files.h"

#include <crypt.h>
#include <stdexcept>

namespace tevrix {
namespace {

// yescrypt, libcrypt's strongest method, at its default cost.
constexpr const char* kMethod = "$y$";

} // namespace

std::string TeacherPassword::Hash(const std::string& password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kMethod, 0, nullptr, 0, salt, sizeof salt))
        throw std::runtime_error("cannot make a salt for the password");
    crypt_data data{};
    const char* hash = crypt_rn(password.c_str(), salt, &data, sizeof data);
    if (!hash || hash[0] == '*')
        throw std::runtime_error("cannot hash the password");
    return hash;
}

bool TeacherPassword::Matches(const std::string& password, const std::string& hash) {
    if (hash.empty() || hash[0] != '$')
        return false;
    crypt_data data{};
    const char* again = crypt_rn(password.c_str(), hash.c_str(), &data, sizeof data);
    if (!again || again[0] == '*')
        return false;
    // Compared in time that does not depend on where they differ.
    const std::string computed = again;
    if (computed.size() != hash.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < hash.size(); ++i)
        difference |= static_cast<unsigned char>(computed[i] ^ hash[i]);
    return difference == 0;
}

std::optional<std::string> TeacherPassword::Load(const std::string& path) {
    if (!FileExists(path))
        return std::nullopt;
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::string hash(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 512));
    hash = hash.substr(0, hash.find_first_of("\r\n"));
    if (hash.empty() || hash[0] != '$')
        return std::nullopt;
    return hash;
}

void TeacherPassword::Save(const std::string& path, const std::string& password) {
    WriteFileAtomically(path, Hash(password) + "\n", FileAccess::OwnerOnly);
}

} // namespace tevrix
