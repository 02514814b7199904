// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/protocol/StationSession.h"

#include "io/ByteStream.h"
#include "net/NetError.h"
#include "net/RunReportBlocks.h"
#include "net/ServerProtocol.h"
#include "platform/Files.h"
#include "teacher/ServerLog.h"

#include <algorithm>
#include <filesystem>

namespace tevrix::teacher {
namespace {

// Ends the connection once the refusal is stored and said.
struct Refused {};

// A line of the station as the log shows it: not the whole of a 16 KiB line,
// and no control character a client could use to garble the teacher's
// terminal or forge a line of the log.
std::string Shown(const std::string& line) {
    // A 100-character line shows as its first 80 characters plus "...". Tabs, newlines and DEL
    // become '?'. Bytes of 0x80 and above are kept, so UTF-8 names stay readable.
    constexpr size_t shown = 80;
    std::string text = line.size() <= shown ? line : line.substr(0, shown) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

// Test files are sent in pieces of this size, so one session never holds a whole file in memory.
constexpr size_t kFileChunk = 64 * 1024;

} // namespace

StationSession::StationSession(StationLink& link, std::string stationAddress,
                               SessionContext context)
    : m_link(link), m_channel(link), m_address(std::move(stationAddress)), m_context(context) {}

void StationSession::Run() {
    try {
        // Runs exchanges until Serve returns false, on "QUIT" or an unknown command. The
        // exceptions below end the session instead.
        while (Serve(m_channel.ReceiveLine())) {
        }
        std::string stored;
        for (const std::string& report : m_stored)
            stored += ", " + report;
        // Logs a summary such as "QUIT, INFOBEGIN abc #12, RESULT abc #13", naming each report
        // stored on this connection.
        Said("QUIT" + stored);
    } catch (const Refused&) {
    } catch (const NetError& error) {
        // A station that closes without "QUIT" has said all it had to say;
        // whatever it reported is stored already.
        if (!m_stored.empty() || std::string(error.what()) != "the connection was closed")
            Log(m_address + ": connection ended: " + error.what());
    } catch (const DatabaseError& error) {
        // The report was received and read, but the store threw. Only this log line records it.
        Log(m_address + ": REPORT LOST, the database failed: " + error.what());
    } catch (const std::exception& error) {
        Log(m_address + ": connection ended: " + error.what());
    }
}

bool StationSession::Serve(const std::string& command) {
    // "QUIT" gets no reply. The loop in Run just ends.
    if (command == kCommandQuit)
        return false;
    if (command == kCommandTest)
        Test();
    else if (command == kCommandGetList)
        GetList();
    else if (command == kCommandGetTest)
        GetTest();
    else if (command == kCommandInfoBegin)
        InfoBegin();
    else if (command == kCommandInfoProcess)
        InfoProcess();
    else if (command == kCommandResult)
        Result();
    else {
        Log(m_address + ": refused: unknown command \"" + Shown(command) + "\"");
        // An unknown command ends the connection with no reply to the station.
        return false;
    }
    return true;
}

// Exchanges reach the log only when LogExchanges is set. Refusals and failures call Log directly,
// so they always appear.
void StationSession::Said(const std::string& what) const {
    if (m_context.Limits.LogExchanges)
        Log(m_address + ": " + what);
}

void StationSession::Test() {
    // The station names its computer first, and the reply is always OK.
    const std::string computer = m_channel.ReceiveLine();
    m_channel.SendLine(kReplyOk);
    Said("TEST from \"" + Shown(computer) + "\"");
}

void StationSession::GetList() {
    const std::string computer = m_channel.ReceiveLine();
    const std::vector<std::string> offered = m_context.Tests.Offered();
    // No test to offer is a refusal the pupil understands ("Отказано в
    // получении теста..."), where an empty list would leave them a dialog
    // with nothing to choose.
    if (offered.empty()) {
        // The reply is "NO" and no count follows.
        m_channel.SendLine("NO");
        Said("GETLIST from \"" + Shown(computer) + "\": no test to offer");
        return;
    }
    // The reply is YES, then the number of tests, then one line per test.
    m_channel.SendLine(kReplyYes);
    m_channel.SendLine(std::to_string(offered.size()));
    for (const std::string& line : offered)
        m_channel.SendLine(line);
    Said("GETLIST from \"" + Shown(computer) + "\": " + std::to_string(offered.size()) +
         " offered");
}

void StationSession::GetTest() {
    const std::string computer = m_channel.ReceiveLine();
    const std::string line = m_channel.ReceiveLine();
    // Only a line that PathOf maps to a file gets that file. Any other line gets "NO".
    const std::optional<std::string> path = m_context.Tests.PathOf(line);
    if (!path) {
        m_channel.SendLine("NO");
        Said("GETTEST from \"" + Shown(computer) + "\": not offered: \"" + Shown(line) + "\"");
        return;
    }
    // The silence is raised only after the file went out. A refused request keeps the usual
    // silence.
    SendFile(line, *path);
    Said("GETTEST from \"" + Shown(computer) + "\": " + line);
    // The station opens the test before it says "QUIT"; its pupil may be
    // typing the test's password meanwhile.
    m_link.SetSilence(m_context.Limits.QuitAfterTest);
}

void StationSession::SendFile(const std::string& line, const std::string& path) {
    std::error_code error;
    FileInputStream file(path);
    // The size is read once, before sending. If the file grows meanwhile, only this many bytes go
    // out.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        // A file whose size cannot be read is refused with "NO" before any header.
        m_channel.SendLine("NO");
        return;
    }
    m_channel.SendLine(kReplyYes);
    m_channel.SendLine(line);
    m_channel.SendLine(std::to_string(size));
    std::vector<uint8_t> chunk(kFileChunk);
    // A 150000-byte file goes out as 65536, 65536 and 18928 bytes.
    for (uintmax_t sent = 0; sent < size;) {
        const size_t want = static_cast<size_t>(std::min<uintmax_t>(chunk.size(), size - sent));
        const size_t got = file.Read(chunk.data(), want);
        // By now the header has announced the size, so a short file can only end the connection.
        if (got == 0)
            throw NetError("the test file " + path + " became shorter while it was sent");
        m_link.Send(std::span<const uint8_t>(chunk.data(), got));
        sent += got;
    }
}

// Logs the refusal, stores it with any partial block and the announced length (-1 when unknown),
// then throws Refused. Run ends the connection quietly on that throw. This never returns, so
// callers need no code after it.
void StationSession::Refuse(const std::string& command, const std::string& runId,
                            std::span<const uint8_t> partial, int64_t announced,
                            const std::string& reason) {
    Log(m_address + ": refused " + command + (runId.empty() ? "" : " " + Shown(runId)) + ": " +
        reason);
    m_context.Store.StoreRefusal({m_address}, command, runId, partial, announced, reason);
    throw Refused{};
}

std::vector<uint8_t> StationSession::ReceiveReportBlock(const std::string& command,
                                                        const std::string& runId) {
    std::string lengthLine;
    try {
        lengthLine = m_channel.ReceiveLine();
    } catch (const NetError& error) {
        Refuse(command, runId, {}, -1, std::string("no block followed: ") + error.what());
    }
    // The block's length comes as a decimal line, followed by exactly that many bytes.
    const std::optional<int64_t> length = ParseDecimal(lengthLine);
    if (!length)
        Refuse(command, runId, {}, -1,
               "the block's length is no number: \"" + Shown(lengthLine) + "\"");
    // With the 16 MiB default, an announced 16777217 is refused. The announced length is stored
    // with the refusal.
    if (*length < 0 || *length > m_context.Limits.MaxBlock)
        Refuse(command, runId, {}, *length,
               "a block of " + std::to_string(*length) + " bytes (at most " +
                   std::to_string(m_context.Limits.MaxBlock) + ")");
    // With the defaults of 256 MiB total and 16 MiB per block, sixteen full blocks can be received
    // at once, and a seventeenth is refused. The lease lasts only until this function returns, so
    // the budget counts bytes while they arrive.
    const BlockBudget::Lease room(m_context.Budget, *length);
    if (!room)
        Refuse(command, runId, {}, *length, "the server holds too many large blocks at once");
    try {
        return m_channel.ReceiveBytes(static_cast<size_t>(*length));
    } catch (const NetError& error) {
        Refuse(command, runId, {}, *length,
               std::string("the block did not arrive whole: ") + error.what());
    }
}

void StationSession::InfoBegin() {
    const std::vector<uint8_t> block = ReceiveReportBlock(kCommandInfoBegin, {});
    InfoBeginReport report;
    try {
        report = ReadInfoBeginBlock(block);
    } catch (const FormatError& error) {
        // A block that arrived whole but does not parse is stored in full with the refusal.
        Refuse(kCommandInfoBegin, {}, block, static_cast<int64_t>(block.size()), error.what());
    }
    const int64_t id = m_context.Store.StoreBegin({m_address}, block, report);
    // The summary line of Run lists this as "INFOBEGIN <run> #<stored id>".
    m_stored.push_back("INFOBEGIN " + Shown(report.RunId) + " #" + std::to_string(id));
}

void StationSession::InfoProcess() {
    const std::vector<uint8_t> block = ReceiveReportBlock(kCommandInfoProcess, {});
    InfoProcessReport report;
    try {
        report = ReadInfoProcessBlock(block);
    } catch (const FormatError& error) {
        // Same as INFOBEGIN: a block that does not parse is stored whole with the refusal.
        Refuse(kCommandInfoProcess, {}, block, static_cast<int64_t>(block.size()), error.what());
    }
    const int64_t id = m_context.Store.StoreProgress({m_address}, block, report);
    m_stored.push_back("INFOPROCESS " + Shown(report.RunId) + " #" + std::to_string(id));
}

void StationSession::Result() {
    std::string runId;
    std::string resultKey;
    try {
        // The run's id and key come as two lines before the block. If the connection ends early,
        // the refusal carries whatever id arrived, which is empty if the first line failed.
        runId = m_channel.ReceiveLine();
        resultKey = m_channel.ReceiveLine();
    } catch (const NetError& error) {
        Refuse(kCommandResult, runId, {}, -1,
               std::string("the report ended early: ") + error.what());
    }
    // Refusals of the block itself carry the run id read above.
    const std::vector<uint8_t> block = ReceiveReportBlock(kCommandResult, runId);
    TResultTest record;
    try {
        record = ReadResultRecordBlock(block);
    } catch (const FormatError& error) {
        Refuse(kCommandResult, runId, block, static_cast<int64_t>(block.size()), error.what());
    }
    // The key is stored with the result, beside the block and the record read from it.
    const int64_t id = m_context.Store.StoreResult({m_address}, runId, resultKey, block, record);
    m_stored.push_back("RESULT " + Shown(runId) + " #" + std::to_string(id));
}

} // namespace tevrix::teacher
