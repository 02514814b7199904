// SPDX-License-Identifier: GPL-3.0-or-later
// What the answer journal costs per checked task: one entry (the record of a
// 50-task test as it stands) made, appended and flushed to the disk with
// fdatasync, as the station does after every check.
//
// Run: bench_RunJournalFlush [folder]   (default: $TMPDIR or /tmp; give a
// folder on the disk the results go to, since a folder in memory flushes
// nothing)
// Prints the median and the 90th percentile of one entry, of making it alone
// (keyed checksum included), and of a bare fdatasync of one byte.
#include "platform/DurableAppendFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "results/RunJournal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tevrix;
using Clock = std::chrono::steady_clock;

constexpr int kTasks = 50;
constexpr int kRounds = 200;

struct Figures {
    double Median = 0;
    double P90 = 0;
};

Figures Measure(const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10]};
}

RunJournalCheck SampleCheck(int position) {
    RunJournalCheck check;
    check.Position = position;
    check.Record = TResultTest::Create(kTasks);
    check.Record.UserName = "Иванов Иван";
    check.Record.TestTitle = "Контрольная работа по алгебре";
    for (int i = 0; i <= position % kTasks; ++i) {
        check.Record.SetAnswer(i, "1;3;4;");
        check.Record.SetResultMask(i, 2);
        check.Record.SetTimeMask(i, 30 + i);
    }
    return check;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = WithTrailingSlash(argc > 1 ? argv[1] : TempRoot());
    const std::string path = folder + "bench-journal.tvj";
    RunJournalIdentity identity;
    identity.TaskOrder.resize(kTasks);
    identity.VariantOrders.assign(kTasks, {0, 1, 2, 3, 4});
    RunJournalEncoder encoder("ключ");
    WriteFileAtomically(path, encoder.Begin(identity));
    int position = 0;
    {
        DurableAppendFile file(path);
        const Figures entry =
            Measure([&] { file.Append(encoder.Checked(SampleCheck(position++))); });
        const Figures making = Measure([&] { (void)encoder.Checked(SampleCheck(position++)); });
        const Figures sync = Measure([&] { file.Append("x"); });
        std::printf("folder %s, %d-task test, %d rounds\n", folder.c_str(), kTasks, kRounds);
        std::printf("entry appended and flushed: median %.3f ms, 90%% %.3f ms\n", entry.Median,
                    entry.P90);
        std::printf("entry made (record + checksum): median %.3f ms, 90%% %.3f ms\n", making.Median,
                    making.P90);
        std::printf("bare fdatasync of one byte: median %.3f ms, 90%% %.3f ms\n", sync.Median,
                    sync.P90);
    }
    std::filesystem::remove(path);
    return 0;
}
