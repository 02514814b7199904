// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QItemSelection>

namespace tevrix {

// The list of a row of an ordering, matching or true/false task. A screen
// reader names it by its row (the task area sets "Вариант 2: <its text>"),
// reads the chosen entry as its value, and may choose an entry through the
// accessibility bus, by its value or by selecting an entry of its popup
// list: either is the pupil's choice, as a click or a key would be.
class VariantList : public QComboBox {
    Q_OBJECT

public:
    explicit VariantList(QWidget* parent = nullptr);

    // Chooses entry `index` (from 0) as the pupil does; nothing when the list
    // is disabled or has no such entry.
    void ChooseEntry(int index);

private:
    void FollowPopupSelection(const QItemSelection& selected);
    void SelectCurrentInPopup();

    bool m_selectingInPopup = false;
};

} // namespace tevrix
