// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/settings/SettingsPage.h"

#include <array>

namespace tevrix {

// "Вывод рез.": what the pupil sees at the end of a run, which result
// files are written, and whether a run cut short by a crash may go on.
class ResultOutputPage : public SettingsPage {
    Q_OBJECT

public:
    explicit ResultOutputPage(SettingsDialogServices& services);

private:
    void Fill() override;
    bool Apply() override;
    // The settings of the boxes, in their order.
    std::array<bool*, 5> Targets();

    std::array<QCheckBox*, 5> m_boxes;
};

} // namespace tevrix
