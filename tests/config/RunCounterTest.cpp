// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTestSupport.h"
#include "config/RunCounter.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tevrix {
namespace {

// Interface texts as they are written (no catalogue).
const TextLocale kRussian{[](std::string_view text) { return std::string(text); }, ','};

// The uid under which most tests here count their starts; it is both the key of the stored count
// and the source of the marker file's name.
constexpr const char* kUId = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// Each test gets a store file and a marker folder under the fixture's Root(), and builds counters
// over them on demand, so several counters in one test can play separate program starts over the
// same files.
class RunCounterTest : public testing::ConfigFolderTest {
protected:
    // This is the same place ForCurrentUser uses when XDG_CONFIG_HOME points at Root(), which lets
    // StoredCount read what that counter wrote.
    std::string StorePath() const { return Root() + "TevrixX/Student.ini"; }
    std::string MarkerFolder() const { return Root() + "markers"; }

    // The station as it runs during the boot `bootId`.
    RunCounter Counter(const std::string& bootId) const {
        // A fresh store and marker set on every call, so nothing carries over between counters
        // except what is on disk; the boot id decides which markers count as current.
        return RunCounter(UserStore(StorePath()), RebootMarkers(MarkerFolder(), bootId));
    }

    // Reads the raw stored text rather than a number, so tests can check exactly what was written;
    // empty optional when no count was ever stored for `uid`.
    std::optional<std::string> StoredCount(const std::string& uid = kUId) const {
        return UserStore(StorePath()).ReadString(kRunCountSubkey, uid);
    }
};

TEST_F(RunCounterTest, CountsTheStartsBeforeThisOne) {
    // CountTestRun returns the count before this start and stores the count after it: 0 is
    // returned and "1" written, then 1 and 2 are returned and "3" is left.
    RunCounter counter = Counter("boot-1");
    EXPECT_EQ(counter.CountTestRun(kUId), 0);
    EXPECT_EQ(StoredCount(), "1");
    EXPECT_EQ(counter.CountTestRun(kUId), 1);
    EXPECT_EQ(counter.CountTestRun(kUId), 2);
    EXPECT_EQ(StoredCount(), "3");
    // Other tests count on their own.
    EXPECT_EQ(counter.CountTestRun("{other}"), 0);
}

// The locale turns the refusal into a text with %d, and the limit is put into the translated text,
// so "%d" becomes "1"; the title goes through the same locale.
TEST_F(RunCounterTest, TheRefusalIsTranslatedBeforeTheCountGoesIn) {
    const TextLocale ukrainian{[](std::string_view text) {
                                   if (text == kMsgRunLimit)
                                       return std::string("Не більше %d разів.");
                                   return std::string(text == "Внимание!" ? "Увага!" : text);
                               },
                               ','};
    RunCounter counter = Counter("boot-1");
    // With a limit of 1 the first start has 0 before it and passes; the second has 1, which
    // reaches the limit, and is refused.
    ASSERT_TRUE(counter.CheckRunLimit(kUId, 1, ukrainian).Ok());
    EXPECT_EQ(counter.CheckRunLimit(kUId, 1, ukrainian).Message(),
              (PupilMessage{"Не більше 1 разів.", "Увага!", MessageIcon::Error}));
}

// With maxRuns 2, the starts with 0 and 1 before them pass, and the third, with 2 before it, is
// refused; the message's " \n\r" is compared exactly as the counter builds it.
TEST_F(RunCounterTest, RefusesTheThirdStartOfATestAllowedTwice) {
    const int32_t maxRuns = 2;
    RunCounter counter = Counter("boot-1");
    EXPECT_TRUE(counter.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    EXPECT_TRUE(counter.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    const Outcome third = counter.CheckRunLimit(kUId, maxRuns, kRussian);
    EXPECT_TRUE(third.Failed());
    EXPECT_EQ(third.Message(),
              (PupilMessage{"Извините, но этот тест не может быть запущен более 2 раз \n\r"
                            "без перезагрузки компьютера.",
                            "Внимание!", MessageIcon::Error}));
    // A refused start is counted as well.
    EXPECT_FALSE(counter.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    // Two allowed starts and two refused ones leave 4.
    EXPECT_EQ(StoredCount(), "4");
}

// A marker of boot-1 means nothing during boot-2, so the count kept from boot-1 (2, after one pass
// and one refusal) is dropped and the first start of boot-2 stores 1 again.
TEST_F(RunCounterTest, ARestartAllowsTheTestAgain) {
    const int32_t maxRuns = 1;
    EXPECT_TRUE(Counter("boot-1").CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    EXPECT_FALSE(Counter("boot-1").CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    RunCounter afterRestart = Counter("boot-2");
    EXPECT_TRUE(afterRestart.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    EXPECT_EQ(StoredCount(), "1");
    EXPECT_FALSE(afterRestart.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
}

// A limit of 0 or below is no limit: every start passes, and neither the store file nor the marker
// folder is ever made.
TEST_F(RunCounterTest, ATestWithoutALimitIsNotCounted) {
    for (const int32_t maxRuns : {0, -1}) {
        RunCounter counter = Counter("boot-1");
        for (int start = 0; start < 3; ++start)
            EXPECT_TRUE(counter.CheckRunLimit(kUId, maxRuns, kRussian).Ok());
    }
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
    EXPECT_FALSE(std::filesystem::exists(MarkerFolder()));
}

// Name only labels the case in test output; Stored is the raw text put in place of the count.
struct FallbackCase {
    std::string Name;
    std::string Stored;
};

// Lets gtest print a case as its name instead of its bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.Name;
}

class RunCounterFallbackTest : public RunCounterTest,
                               public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(RunCounterFallbackTest, AnUnusableCountCountsAsAHundred) {
    // The first count leaves a boot-1 marker, so the counter built later takes the stored value as
    // this boot's count instead of starting over.
    Counter("boot-1").CountTestRun(kUId);
    UserStore store(StorePath());
    // Empties the count section, so the unusable value written next is the only entry.
    ASSERT_TRUE(store.ReplaceSubkey(kRunCountSubkey, {}));
    ASSERT_TRUE(store.WriteString(kRunCountSubkey, kUId, GetParam().Stored));

    RunCounter counter = Counter("boot-1");
    // The unusable value is read as 100: 100 before this start reaches the limit of 100, so it is
    // refused and 101 stored; 101 is above 2 and refused; 102 is below 103 and passes.
    EXPECT_FALSE(counter.CheckRunLimit(kUId, 100, kRussian).Ok());
    EXPECT_EQ(StoredCount(), "101");
    EXPECT_FALSE(counter.CheckRunLimit(kUId, 2, kRussian).Ok());
    EXPECT_TRUE(counter.CheckRunLimit(kUId, 103, kRussian).Ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunCounterFallbackTest,
                         ::testing::Values(FallbackCase{"NoNumber", "abc"},
                                           FallbackCase{"Empty", ""}),
                         testing::CaseName);

// What a start killed between the marker and the count left (older versions
// made the marker first): the start before it counted nothing, so neither
// does it, and a test allowed once can still be taken once.
TEST_F(RunCounterTest, AMarkerWithoutACountIsTheCountBeforeThatStart) {
    // A marker for this boot with no stored count: the missing count is taken as 0, so one start
    // passes, stores 1, and the next start is refused.
    ASSERT_TRUE(RebootMarkers(MarkerFolder(), "boot-1").Create(kUId));
    ASSERT_FALSE(StoredCount());
    RunCounter counter = Counter("boot-1");
    EXPECT_TRUE(counter.CheckRunLimit(kUId, 1, kRussian).Ok());
    EXPECT_EQ(StoredCount(), "1");
    EXPECT_FALSE(counter.CheckRunLimit(kUId, 1, kRussian).Ok());
}

TEST_F(RunCounterTest, TheCountStopsAtTheLargestNumber) {
    Counter("boot-1").CountTestRun(kUId);
    // The largest int32 is stored directly; counting again returns it and writes it back unchanged
    // instead of wrapping to a negative number.
    ASSERT_TRUE(UserStore(StorePath()).WriteString(kRunCountSubkey, kUId, "2147483647"));
    EXPECT_EQ(Counter("boot-1").CountTestRun(kUId), 2147483647);
    EXPECT_EQ(StoredCount(), "2147483647");
}

TEST_F(RunCounterTest, AMarkerNeverLeavesItsFolder) {
    // Uids holding slashes, dots or nothing at all.
    const std::vector<std::string> uids = {"../../escape", "/etc/passwd", "a/b", ".", ""};
    RunCounter counter = Counter("boot-1");
    for (const std::string& uid : uids)
        counter.CountTestRun(uid);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MarkerFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Each name is "run-" followed by the uid's bytes in lowercase hex, so no uid can add a folder
    // part; the empty uid gives plain "run-", and "." gives "run-2e".
    EXPECT_EQ(names, (std::vector<std::string>{"run-", "run-2e", "run-2e2e2f2e2e2f657363617065",
                                               "run-2f6574632f706173737764", "run-612f62"}));
    EXPECT_FALSE(std::filesystem::exists(Root() + "escape"));
}

TEST_F(RunCounterTest, TheCurrentUsersCounterLivesInTheConfigurationHome) {
    // Points the configuration home at Root() for the lifetime of this object, so ForCurrentUser
    // writes inside the test folder.
    const testing::ScopedVariable home("XDG_CONFIG_HOME", Root().c_str());
    RunCounter counter = RunCounter::ForCurrentUser();
    EXPECT_EQ(counter.CountTestRun("AB"), 0);
    EXPECT_EQ(counter.CountTestRun("AB"), 1);
    EXPECT_EQ(StoredCount("AB"), "2");
    // The marker holds the current boot id, and its name encodes "AB" as 4142.
    EXPECT_EQ(testing::ReadWholeFile(Root() + "TevrixX/RunMarkers/run-4142"), CurrentBootId());
}

TEST(RebootMarkersTest, WithoutAFolderThereAreNoMarkers) {
    // An empty folder disables markers: Create fails and Exists reports none.
    RebootMarkers markers("", "boot-1");
    EXPECT_FALSE(markers.Create(kUId));
    EXPECT_FALSE(markers.Exists(kUId));
}

// Markers are kept per uid and per boot: one made during boot-1 is seen for its own uid only, and
// a marker set for boot-2 over the same folder does not see it.
TEST(RebootMarkersTest, AMarkerOfAnEarlierBootIsNoMarker) {
    const testing::TempFolder root;
    const std::string folder = root.File("markers");
    RebootMarkers firstBoot(folder, "boot-1");
    EXPECT_FALSE(firstBoot.Exists(kUId));
    ASSERT_TRUE(firstBoot.Create(kUId));
    EXPECT_TRUE(firstBoot.Exists(kUId));
    EXPECT_FALSE(firstBoot.Exists("{another}"));
    const RebootMarkers secondBoot(folder, "boot-2");
    EXPECT_FALSE(secondBoot.Exists(kUId));
}

TEST(RebootMarkersTest, TheKernelGivesABootId) {
    // xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, the same for the whole boot.
    const std::string id = CurrentBootId();
    // The id has 36 characters with dashes at positions 8 and 23, and two calls in one process
    // give the same id.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[23], '-');
    EXPECT_EQ(CurrentBootId(), id);
}

} // namespace
} // namespace tevrix
