// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ResultOutputs.h"

#include "platform/Files.h"
#include "results/EndSummary.h"
#include "results/ProtectedResultFile.h"
#include "results/ResultMessage.h"

namespace tevrix {

ResultOutputs::ResultOutputs(ResultOutputSettings settings, TextLocale locale, const Clock& clock,
                             RunOutputTargets targets)
    : m_settings(std::move(settings)),
      m_locale(std::move(locale)),
      m_clock(clock),
      m_targets(targets) {}

ResultLog ResultOutputs::Log() const {
    // A ResultLog is made anew on each call, from the result file's path and the locale.
    return ResultLog(m_settings.ResultFilePath(m_settings.ResultFileName), m_locale);
}

void ResultOutputs::Show(const Outcome& outcome) {
    // Only outcomes that carry a message show anything.
    if (outcome.Message())
        m_targets.View.ShowMessage(*outcome.Message());
}

void ResultOutputs::LogEvent(const std::string& line) {
    // Nothing is written unless IsSaveResult is set; a failure to append is shown as a message.
    if (m_settings.IsSaveResult)
        Show(Log().AppendLogLine(line));
}

void ResultOutputs::LogProgramStart() {
    LogEvent(Log().ProgramStartLine(m_clock.Now()));
}

void ResultOutputs::LogProgramClose() {
    LogEvent(Log().ProgramCloseLine(m_clock.Now()));
}

void ResultOutputs::LogRunStart(const std::string& testTitle) {
    LogEvent(Log().RunStartLine(m_clock.Now(), testTitle));
}

void ResultOutputs::PlayEndSound() {
    // Plays nothing when sound is off; otherwise the default sound or the configured file.
    if (!m_settings.IsUseSound)
        return;
    if (m_settings.IsUseDefaultSound)
        m_targets.Sound.PlayDefaultEndSound();
    else
        m_targets.Sound.PlaySoundFile(m_settings.EndSoundPath());
}

bool ResultOutputs::ShowsUserResult(const TTest& test) const {
    // Each of these checks needs both the station's setting and the test's own flag.
    return m_settings.IsShowUserResult && test.ShowResult;
}

bool ResultOutputs::SavesLog(const TTest& test) const {
    return m_settings.IsSaveResult && test.SaveResult;
}

bool ResultOutputs::SavesProtected(const TTest& test) const {
    return m_settings.IsSaveProtectionResult && test.SaveProtectedResult;
}

void ResultOutputs::SaveProtected(const TResultTest& record, const TTest& test) {
    Show(WriteProtectedResult(m_settings, {test.UId, test.ResultKey}, record, m_locale).Result);
}

void ResultOutputs::ProduceRunOutputs(TResultTest& record, const TTest& test,
                                      const TTaskList& tasks,
                                      const std::function<void()>& filesWritten) {
    // The order matters: sound, summary, log, protected file, then filesWritten, then the report
    // to the server, the result window or message, and the detail report.
    PlayEndSound();
    m_targets.View.ShowEndSummary(
        BuildEndSummary(record, test.Title, ShowsUserResult(test), m_locale));
    if (SavesLog(test))
        Show(Log().SaveResultLog(record, m_clock.Now()));
    if (SavesProtected(test))
        SaveProtected(record, test);
    // An empty callback is skipped. It runs once both result files have been written or skipped.
    if (filesWritten)
        filesWritten();
    if (m_settings.IsSendResult && test.ReportToServer)
        m_targets.Reporter.ReportResult(record);
    // A pupil who may not see the result gets a message asking for the teacher instead of the
    // result window.
    if (ShowsUserResult(test))
        m_targets.Window.ShowResultWindow(record);
    else
        m_targets.View.ShowMessage(PupilMessage{m_locale.Tr(kMsgAskTheTeacher),
                                                m_locale.Tr(kResultCaptionTestResults),
                                                MessageIcon::Exclamation});
    if (m_settings.IsShowDetailReport && test.ShowReport)
        m_targets.Report.ShowDetailReport(record, test, tasks);
}

namespace {

// Whether the protected result file's last run is `record`, byte for byte.
bool ProtectedFileEndsWith(const std::string& path, const ProtectedResultIdentity& identity,
                           const TResultTest& record) {
    // Any exception while reading counts as "not there", so the run is written again rather than
    // lost.
    try {
        FileInputStream file(path);
        ProtectedResultReader reader(file);
        if (!reader.ReadSignature())
            return false;
        const ProtectedResultIdentity held = reader.ReadIdentity();
        const std::vector<TResultTest> runs = reader.ReadRecords();
        // The file must carry the test's UId and hold at least one run.
        if (held.UId != identity.UId || runs.empty())
            return false;
        // Both runs are saved through SaveToStream, so equality here means equality of their saved
        // bytes.
        MemoryOutputStream last, ours;
        runs.back().SaveToStream(last);
        record.SaveToStream(ours);
        return last.Bytes() == ours.Bytes();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void ResultOutputs::WriteMissingResultFiles(const TResultTest& record, const TTest& test) {
    // Each file is written only when saving is on and the run is not already there, so a run
    // already written is not written twice.
    if (SavesLog(test) && !Log().HoldsBlockOf(record))
        Show(Log().SaveResultLog(record, m_clock.Now()));
    const ProtectedResultIdentity identity{test.UId, test.ResultKey};
    const std::string path = m_settings.ResultFilePath(
        ProtectedResultFileName(m_settings.ProtectionResultPrefix, test.UId));
    // SavesProtected is checked first, so the file is not read when protected saving is off.
    if (SavesProtected(test) && !ProtectedFileEndsWith(path, identity, record))
        SaveProtected(record, test);
}

} // namespace tevrix
