// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/RunCounter.h"

#include "config/ProfileInteger.h"
#include "text/Format.h"

#include <filesystem>
#include <limits>

namespace tevrix {

RunCounter::RunCounter(UserStore store, RebootMarkers markers)
    : m_store(std::move(store)), m_markers(std::move(markers)) {}

RunCounter RunCounter::ForCurrentUser() {
    return ForStore(UserStore::ForCurrentUser().Path());
}

RunCounter RunCounter::ForStore(const std::string& storePath) {
    return RunCounter(UserStore(storePath),
                      RebootMarkers(MarkerFolder(storePath), CurrentBootId()));
}

std::string RunCounter::MarkerFolder(const std::string& storePath) {
    return storePath.empty()
               ? std::string()
               : (std::filesystem::path(storePath).parent_path() / "RunMarkers").string();
}

int32_t RunCounter::CountTestRun(const std::string& uid) {
    // The count goes in before the marker: a start killed between the two
    // leaves no marker, and without a marker the count is not read, so the
    // killed start is as if it had not been.
    if (!m_markers.Exists(uid)) {
        m_store.WriteString(kRunCountSubkey, uid, "1");
        m_markers.Create(uid);
        return 0;
    }
    // A marker without any count is what a start killed after making the
    // marker left behind (older versions made the marker first): the count
    // before that start, none. A count that is no number is not trusted.
    const auto text = m_store.ReadString(kRunCountSubkey, uid);
    const int32_t count = text ? ParseProfileInteger(*text).value_or(kRunCountFallback) : 0;
    // Refused starts keep counting; the count stops at the largest value
    // rather than wrapping round to a negative one.
    const int32_t next = count == std::numeric_limits<int32_t>::max() ? count : count + 1;
    m_store.WriteString(kRunCountSubkey, uid, std::to_string(next));
    return count;
}

Outcome RunCounter::CheckRunLimit(const std::string& uid, int32_t maxRuns,
                                  const TextLocale& locale) {
    if (maxRuns <= 0 || CountTestRun(uid) < maxRuns)
        return {};
    return Outcome::Failure(
        PupilMessage{locale.TrFormat(kMsgRunLimit, {static_cast<long long>(maxRuns)}),
                     locale.Tr(kCaptionRunLimit), MessageIcon::Error});
}

} // namespace tevrix
