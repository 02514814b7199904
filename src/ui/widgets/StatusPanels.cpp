// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/StatusPanels.h"

#include "ui/UiText.h"
#include "ui/widgets/NamedLabel.h"
#include "ui/widgets/SpokenNotice.h"

#include <algorithm>

namespace tevrix {
namespace {

struct PanelLayout {
    int Width;
    Qt::Alignment Alignment;
    // The state, the position and the times left are what a pupil reads:
    // on a narrow screen the other panels give up width so these stay whole.
    bool KeepsText = false;
};

constexpr std::array<PanelLayout, StatusPanels::kCount> kLayout = {{
    {100, Qt::AlignCenter, true},            // state
    {50, Qt::AlignCenter, true},             // position / number of tasks
    {60, Qt::AlignCenter},                   // date, or time since the start of the run
    {60, Qt::AlignCenter},                   // time of day, or time on the task
    {60, Qt::AlignCenter, true},             // test time left
    {60, Qt::AlignCenter, true},             // task time left
    {22, Qt::AlignCenter},                   // right answers shown
    {22, Qt::AlignCenter},                   // wrong answers penalised
    {22, Qt::AlignCenter},                   // skipping allowed
    {22, Qt::AlignCenter},                   // exclusive mode
    {100, Qt::AlignLeft | Qt::AlignVCenter}, // price of the task
    {50, Qt::AlignLeft | Qt::AlignVCenter},  // the pupil
}};

// What each panel shows, as a screen reader names it; panels 2 and 3 have
// a second name during a run.
constexpr std::array<const char*, StatusPanels::kCount> kPanelNames = {
    N_("Состояние программы"),
    N_("Номер задания"),
    N_("Дата"),
    N_("Время"),
    N_("Осталось времени на тест"),
    N_("Осталось времени на задание"),
    N_("Показ правильных ответов"),
    N_("Штраф за ошибки"),
    N_("Пропуск заданий"),
    N_("Монопольный режим"),
    N_("Цена задания"),
    N_("Учащийся"),
};
constexpr const char* kRunTimeName = N_("Время с начала теста");
constexpr const char* kTaskTimeName = N_("Время на задание");

bool IsTimeLeft(int index) {
    return index == 4 || index == 5;
}

// A panel of its design width, wider when its text needs it (a state text in
// Ukrainian or Belarusian). On a screen too narrow for the whole bar the
// panels give up to two thirds of their width rather than push the window
// off it, but for those that keep their text whole.
class StatusPanel : public NamedLabel {
public:
    StatusPanel(const PanelLayout& layout, QWidget* parent)
        : NamedLabel(parent), m_layout(layout) {}

    QSize sizeHint() const override {
        const QSize text = QLabel::sizeHint();
        // A plain-text label measures its text by its bounding box, which
        // can be a pixel narrower than the advance the text is drawn with.
        const int drawn =
            fontMetrics().horizontalAdvance(this->text()) + 2 * (frameWidth() + margin());
        return {std::max({m_layout.Width, text.width(), drawn}), text.height()};
    }
    QSize minimumSizeHint() const override {
        if (m_layout.KeepsText)
            return sizeHint();
        return {m_layout.Width / 3, QLabel::minimumSizeHint().height()};
    }

private:
    PanelLayout m_layout;
};

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar");
    setSizeGripEnabled(true);
    for (int i = 0; i < kCount; ++i) {
        auto* panel = new StatusPanel(kLayout[i], this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(kLayout[i].Alignment);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The last panel takes what is left of the bar, so a long name shows.
        addWidget(panel, i == kCount - 1 ? 1 : 0);
        m_panels[i] = panel;
    }
    m_notice = new SpokenNotice(this);
    RetranslateUi();
}

void StatusPanels::RetranslateUi() {
    setAccessibleName(Tr("Строка состояния"));
    NamePanels();
}

void StatusPanels::NamePanels() {
    for (int i = 0; i < kCount; ++i)
        m_panels[i]->setAccessibleName(Tr(kPanelNames[i]));
    if (m_running) {
        m_panels[2]->setAccessibleName(Tr(kRunTimeName));
        m_panels[3]->setAccessibleName(Tr(kTaskTimeName));
    }
}

void StatusPanels::SetRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    NamePanels();
}

void StatusPanels::SetPanel(int index, const QString& text) {
    m_panels.at(index)->SetShownText(text);
}

void StatusPanels::SetPanelRed(int index, bool red) {
    if (m_red.at(index) == red)
        return;
    m_red[index] = red;
    QPalette colours = palette();
    if (red)
        colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_panels[index]->setPalette(colours);
    // A limit that turns red is spoken at once: the pupil has seconds left.
    if (red && IsTimeLeft(index))
        m_notice->Announce(QStringLiteral("%1: %2").arg(m_panels[index]->accessibleName(),
                                                        m_panels[index]->text()));
}

QLabel* StatusPanels::Panel(int index) const {
    return m_panels.at(index);
}

QString StatusPanels::PanelText(int index) const {
    return m_panels.at(index)->text();
}

} // namespace tevrix
