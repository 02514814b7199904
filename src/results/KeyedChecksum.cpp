// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/KeyedChecksum.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>

namespace tevrix {

KeyedChecksumValue KeyedChecksum(std::string_view key, std::string_view data) {
    KeyedChecksumValue value{};
    unsigned int length = 0;
    // An empty key still gives a checksum; HMAC wants a non-null pointer.
    static const unsigned char kNoKey = 0;
    const void* keyBytes = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
    if (!HMAC(EVP_sha256(), keyBytes, int(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), value.data(),
              &length) ||
        length != value.size())
        throw std::runtime_error("HMAC-SHA-256 failed");
    return value;
}

} // namespace tevrix
