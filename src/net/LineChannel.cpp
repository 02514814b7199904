// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/LineChannel.h"

#include "net/NetError.h"
#include "net/ServerProtocol.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tevrix {
namespace {

// ReceiveBytes grows its vector by at most this many bytes per step, so a large announced count
// allocates only as the bytes arrive: for 200 KiB it grows to 64, 128, 192 and then 200 KiB.
constexpr size_t kReceiveChunk = 64 * 1024;

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string LineSafeText(std::string_view text) {
    std::string safe(text);
    // A CR or LF left in a value would end the line early on the wire and shift every line after
    // it.
    std::replace_if(
        safe.begin(), safe.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return safe;
}

std::optional<int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a '-' but no '+'.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // Rejects an empty text, a lone "+" and "+-5", whose '-' from_chars would otherwise take. For
    // example, " +42 " becomes "42" and gives 42.
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A value beyond 64 bits gives an error, and trailing text such as "12x" leaves stop short of
    // end; both give nothing.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void LineChannel::SendLine(std::string_view text) {
    const std::string line = Utf8ToCp1251(LineSafeText(text)) + "\r\n";
    m_connection.Send(Bytes(line));
}

void LineChannel::SendBlock(std::span<const uint8_t> bytes) {
    // The receiver reads the size with ReceiveCount and then takes exactly that many raw bytes.
    SendLine(std::to_string(bytes.size()));
    m_connection.Send(bytes);
}

std::string LineChannel::ReceiveLine() {
    // Scanning resumes where the last search stopped, so bytes already searched are not scanned
    // again after each ReceiveMore.
    size_t searched = 0;
    size_t end;
    while ((end = m_buffer.find('\n', searched)) == std::string::npos) {
        // Room for the longest line and the CR before its LF.
        if (m_buffer.size() > kMaxLineLength + 1)
            throw NetError("a received line is too long");
        searched = m_buffer.size();
        ReceiveMore();
    }
    std::string line = m_buffer.substr(0, end);
    // Only the line and its LF are taken. Anything received after them stays in m_buffer for the
    // next line or block.
    m_buffer.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The loop bounds the buffer only while no LF is found, so a line already complete in the
    // buffer is checked here.
    if (line.size() > kMaxLineLength)
        throw NetError("a received line is too long");
    return Cp1251ToUtf8(line);
}

int64_t LineChannel::ReceiveCount(int64_t maximum) {
    const std::string line = ReceiveLine();
    const std::optional<int64_t> count = ParseDecimal(line);
    if (!count)
        throw NetError("not a number: \"" + line + "\"");
    if (*count < 0 || *count > maximum)
        throw NetError("a count out of range: " + line);
    return *count;
}

std::vector<uint8_t> LineChannel::ReceiveBytes(size_t count) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        const size_t had = bytes.size();
        bytes.resize(had + std::min(kReceiveChunk, count - had));
        ReceiveInto(bytes.data() + had, bytes.size() - had);
    }
    return bytes;
}

void LineChannel::ReceiveInto(uint8_t* buffer, size_t count) {
    // Bytes received past the size line are the start of the block and must be taken before
    // reading from the connection.
    const size_t buffered = std::min(count, m_buffer.size());
    std::memcpy(buffer, m_buffer.data(), buffered);
    m_buffer.erase(0, buffered);
    for (size_t done = buffered; done < count;) {
        const size_t got = m_connection.Receive(buffer + done, count - done);
        // A receive of zero bytes means the peer has closed.
        if (got == 0)
            throw NetError("the connection was closed in the middle of a block");
        done += got;
    }
}

void LineChannel::ReceiveMore() {
    char chunk[4096];
    const size_t got = m_connection.Receive(reinterpret_cast<uint8_t*>(chunk), sizeof chunk);
    if (got == 0)
        throw NetError("the connection was closed");
    m_buffer.append(chunk, got);
}

} // namespace tevrix
