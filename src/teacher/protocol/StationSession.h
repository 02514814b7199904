// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/LineChannel.h"
#include "teacher/protocol/BlockBudget.h"
#include "teacher/protocol/ServerLimits.h"
#include "teacher/protocol/StationLink.h"
#include "teacher/protocol/TestFolder.h"
#include "teacher/store/ReportStore.h"

#include <string>
#include <vector>

namespace tevrix::teacher {

// What a session needs of the server: the tests it offers, where reports
// go, and what a connection may cost.
struct SessionContext {
    TestFolder& Tests;
    ReportStore& Store;
    BlockBudget& Budget;
    const ServerLimits& Limits;
};

// The server's end of one station's connection: reads commands until
// "QUIT" or the connection ends, answers TEST, GETLIST and GETTEST, and
// stores each report the moment its block has been read whole, before the
// next line is read. A report that breaks the framing or does not parse is
// stored as refused and ends the connection; so does a command the server
// does not know.
class StationSession {
public:
    StationSession(StationLink& link, std::string stationAddress, SessionContext context);

    // Serves the connection to its end; never throws.
    void Run();

private:
    // False once the connection is to end.
    bool Serve(const std::string& command);
    void Test();
    void GetList();
    void GetTest();
    void InfoBegin();
    void InfoProcess();
    void Result();
    void SendFile(const std::string& line, const std::string& path);
    // The block of a report, read whole; a refusal is stored, said, and
    // thrown when it cannot be.
    std::vector<uint8_t> ReceiveReportBlock(const std::string& command, const std::string& runId);
    [[noreturn]] void Refuse(const std::string& command, const std::string& runId,
                             std::span<const uint8_t> partial, int64_t announced,
                             const std::string& reason);
    void Said(const std::string& what) const;

    StationLink& m_link;
    LineChannel m_channel;
    std::string m_address;
    SessionContext m_context;
    std::vector<std::string> m_stored; // the reports of this connection, for the log
};

} // namespace tevrix::teacher
