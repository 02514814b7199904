// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace tevrix {

class NamedLabel;
class SpokenNotice;

// The main window's status bar: twelve panels of fixed widths, each
// addressed by its index. A panel can be drawn by the window in pure red.
// A screen reader reads each panel by what it shows, with its text; when a
// time limit turns red it hears the time left at once.
class StatusPanels : public QStatusBar {
    Q_OBJECT

public:
    static constexpr int kCount = 12;

    explicit StatusPanels(QWidget* parent = nullptr);

    // Shows the bar's own texts again in the current language.
    void RetranslateUi();
    // Panels 2 and 3 show the date and the time of day, or during a run the
    // time since its start and the time on the task: their names follow.
    void SetRunning(bool running);

    void SetPanel(int index, const QString& text);
    // Red: the window draws the text itself in pure red, centred on a line.
    void SetPanelRed(int index, bool red);
    QString PanelText(int index) const;
    bool PanelRed(int index) const { return m_red.at(index); }
    QLabel* Panel(int index) const;

private:
    void NamePanels();

    std::array<NamedLabel*, kCount> m_panels{};
    std::array<bool, kCount> m_red{};
    bool m_running = false;
    SpokenNotice* m_notice = nullptr;
};

} // namespace tevrix
