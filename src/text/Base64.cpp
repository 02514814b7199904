// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Base64.h"

#include <array>
#include <cstdint>

namespace tevrix {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps every byte to its 6-bit value in the alphabet and every other byte to -1; for example 'A'
// gives 0 and '/' gives 63.
constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Each started group of three bytes yields four characters: 4 bytes give (4+2)/3*4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Up to three bytes are packed high-first into 24 bits; the missing bytes of a last short
        // group stay zero.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        // One leftover byte yields two digits and "==", two yield three digits and "=": "M"
        // encodes as "TQ==".
        out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    static constexpr std::array<int8_t, 256> kTable = DecodeTable();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int bits = 0;
    size_t padding = 0;
    size_t digits = 0;
    // Each digit adds 6 bits; once 8 or more are pending, the oldest 8 become a byte, and only the
    // low bits of `group` are ever read.
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t value = kTable[static_cast<uint8_t>(c)];
        // A digit after any '=' is refused, so padding can only close the text.
        if (value < 0 || padding > 0)
            return std::nullopt;
        ++digits;
        group = (group << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    // A single leftover digit cannot hold a byte, and padding, if present, must bring the length
    // to a multiple of four: "TQ" and "TQ==" both decode to "M", while "TQ=" and a lone "=" are
    // refused.
    if (digits % 4 == 1 || padding > 2 || (padding > 0 && (digits + padding) % 4 != 0))
        return std::nullopt;
    return out;
}

} // namespace tevrix
