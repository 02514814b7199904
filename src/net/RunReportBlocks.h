// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultTest.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tevrix {

// The blocks of the run reports, laid out as ServerProtocol.h gives them.
// Texts are written in Windows-1251.

// INFOBEGIN: the record as filled at the start of the run.
std::vector<uint8_t> InfoBeginBlock(std::string_view runId, const TResultTest& record);

// INFOPROCESS: the record after a check; 71 bytes with a 38-character RunId.
std::vector<uint8_t> InfoProcessBlock(std::string_view runId, bool serverProgressFlag,
                                      const TResultTest& record);

// RESULT: the result record stream of the graded record.
std::vector<uint8_t> ResultRecordBlock(const TResultTest& record);

// The blocks read back, as the teacher's server receives them. Texts UTF-8.
struct InfoBeginReport {
    std::string RunId;
    std::string UserName;
    std::string UserGroup;
    std::string ComputerName;
    std::string ComputerUserName;
    std::string TestTitle;
    std::string TestFileName;
    uint32_t TestFileCRC = 0;
    std::string TestUId;
    int32_t TaskCount = 0;
    int32_t MaxScore = 0;
};

struct InfoProcessReport {
    std::string RunId;
    bool ServerProgressFlag = false;
    int32_t DoneCount = 0;
    int32_t RightCount = 0;
    int32_t WrongCount = 0;
    int32_t NoAnswerCount = 0;
    double Score = 0;
    int32_t AskedMaxScore = 0;
};

// Each reader takes the whole block: it throws FormatError when the block
// ends before its last field, has bytes after it, or holds a negative
// text length.
InfoBeginReport ReadInfoBeginBlock(std::span<const uint8_t> block);
InfoProcessReport ReadInfoProcessBlock(std::span<const uint8_t> block);
TResultTest ReadResultRecordBlock(std::span<const uint8_t> block);

} // namespace tevrix
