// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/ScriptedSession.h"

#include "text/Guid.h"

namespace tevrix {

std::unique_ptr<RandomSource> ScriptedSession::MakeRandom(const RunScript& script) {
    // A seed makes the random orders repeatable; without one the clock is used. The engine uses
    // this source only when the station supplies no Random of its own.
    if (script.Seed)
        return std::make_unique<SeededRandomSource>(*script.Seed);
    return std::make_unique<ClockRandomSource>();
}

// Members are built in their declaration order, so m_transcript and m_time exist before the parts
// that take them, and m_engine comes last because it takes references to all of them. Reordering
// the header's members would hand the engine objects that are not yet built. A reporter from
// MakeReporter takes the place of m_server as the RunReporter.
ScriptedSession::ScriptedSession(const RunScript& script, SimulationStation station)
    : m_script(script),
      m_station(std::move(station)),
      m_time(script.Start.value_or(NowOleDate())),
      m_replies(m_time),
      m_dialogs(script, m_replies, m_transcript, m_station.Locale),
      m_area(m_transcript),
      m_server(m_transcript, m_station.ServerDown),
      m_reporter(m_station.MakeReporter ? m_station.MakeReporter(m_dialogs) : nullptr),
      m_outputs(m_replies, m_transcript),
      m_ownRandom(MakeRandom(script)),
      m_engine({m_area, m_dialogs, m_time, m_area, m_area,
                m_reporter ? *m_reporter : static_cast<RunReporter&>(m_server), m_dialogs,
                m_outputs, m_outputs, m_outputs},
               {m_station.StationSettings, m_station.Counter,
                m_station.Random ? *m_station.Random : *m_ownRandom, m_time, m_station.Locale,
                m_station.ProgramDir, m_station.ComputerName, m_station.ComputerUserName,
                NewGuidText}) {
    // Ticks of the virtual clock go to the engine's three timers. The lambda captures this, which
    // is one reason the session is not copyable.
    m_time.SetTickHandler([this](SessionTimer timer) {
        switch (timer) {
        case SessionTimer::TimerTask: m_engine.TaskTimerTick(); break;
        case SessionTimer::TimerTest: m_engine.TestTimerTick(); break;
        case SessionTimer::TimerModeMono: m_engine.ExclusiveTimerTick(); break;
        }
    });
}

void ScriptedSession::Open(std::unique_ptr<TTest> test, TTaskList tasks) {
    // The program's own start line, written where the window writes it.
    m_engine.LogProgramStart();
    m_engine.BeginLoadingTest();
    m_engine.SetLoadedTest(std::move(test), std::move(tasks));
    // The reply to the resume question goes first, Yes only when the script sets Resume, followed
    // by the script's StartReplies.
    std::vector<ScriptReply> replies{{m_script.Resume ? MessageReply::Yes : MessageReply::No, 0}};
    replies.insert(replies.end(), m_script.StartReplies.begin(), m_script.StartReplies.end());
    m_replies.BeginStep(replies, false);
    m_resumed = m_engine.OfferToResume();
    if (m_resumed)
        Note("the run was taken up again");
}

bool ScriptedSession::Start() {
    m_replies.BeginStep(m_script.StartReplies, false);
    m_engine.BeginTest();
    // This is true only when the engine reached TestRunning; a cancelled password or
    // identification leaves it in another state.
    return m_engine.State() == ProgramState::TestRunning;
}

void ScriptedSession::Perform(const ScriptStep& step) {
    // Stop, Close and Prompt each ask their own Yes/No question. Passing true lets that question
    // be answered Yes once the step's replies run out, while every other window gets No.
    const bool ownQuestion = step.Action == ScriptAction::Stop ||
                             step.Action == ScriptAction::Close ||
                             step.Action == ScriptAction::Prompt;
    m_replies.BeginStep(step.Replies, ownQuestion);
    switch (step.Action) {
    case ScriptAction::Answer:
        m_area.Enter(step.Answer);
        m_engine.CheckTask();
        break;
    case ScriptAction::Enter: m_area.Enter(step.Answer); break;
    case ScriptAction::Check: m_engine.CheckTask(); break;
    case ScriptAction::IDoNotKnow: m_engine.DoNotKnow(); break;
    case ScriptAction::Skip: m_engine.SkipTask(); break;
    // The script counts from 1 and the engine from 0, so Position 3 goes to index 2.
    case ScriptAction::Jump: m_engine.GoToPosition(step.Position - 1); break;
    case ScriptAction::Prompt: m_engine.ViewPrompt(); break;
    case ScriptAction::Instruction: m_engine.ViewInstruction(); break;
    // The value is widened to 64 bits before multiplying, so a large Seconds cannot overflow. For
    // example, 90 seconds becomes 90000 ms.
    case ScriptAction::Wait: m_time.Advance(int64_t(step.Seconds) * 1000); break;
    case ScriptAction::Stop: m_engine.EndTest(); break;
    case ScriptAction::Close: CloseProgram(); break;
    case ScriptAction::Kill:
        // Nothing goes to the engine, so nothing more is written. The flag ends RunToEnd and
        // suppresses its final close.
        m_killed = true;
        Note("the station was killed");
        break;
    }
}

void ScriptedSession::CloseProgram() {
    // When the engine does not agree to close, the run goes on and m_closed stays false.
    if (!m_engine.CloseProgram())
        return;
    m_engine.CloseTest();
    m_engine.LogProgramClose();
    m_closed = true;
    Note("the program was closed");
}

void ScriptedSession::Note(const std::string& text) {
    m_transcript.Add({"note", "", text, ""});
}

void ScriptedSession::RunToEnd() {
    // A run that Open took up again is already under way, so Start is skipped.
    if (!m_resumed && !Start()) {
        Note("the run did not start");
        return;
    }
    size_t performed = 0;
    for (const ScriptStep& step : m_script.Steps) {
        // This is checked before each step, so a step that ended the run, closed the program or
        // killed the station stops all later steps.
        if (m_engine.State() != ProgramState::TestRunning || m_closed || m_killed)
            break;
        Perform(step);
        ++performed;
    }
    // For example, if 10 steps are given and the run ends after the 4th, the note reads "6 steps
    // left".
    if (performed < m_script.Steps.size())
        Note(std::to_string(m_script.Steps.size() - performed) +
             " steps left when the run had ended");
    if (m_engine.State() == ProgramState::TestRunning && !m_killed) {
        Note("the script ended during the run: the pupil closes the program");
        // The Close step has no replies, so its own close question is answered Yes.
        Perform({ScriptAction::Close, {}, 0, 0, {}});
    }
}

} // namespace tevrix
