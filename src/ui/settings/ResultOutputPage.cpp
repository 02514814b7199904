// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/ResultOutputPage.h"

#include "ui/UiText.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tevrix {

// The order of the boxes must match the order of the settings in Targets, since Fill and Apply
// pair them by index.
ResultOutputPage::ResultOutputPage(SettingsDialogServices& services)
    : SettingsPage(services, "TabResultOutput"),
      m_boxes{
          NewCheckBox("CheckBoxShowUserResult",
                      N_("Выводить результаты тестируемому после окончания теста")),
          NewCheckBox("CheckBoxShowDetailReport",
                      N_("Показывать подробный отчет по заданиям после теста")),
          NewCheckBox("CheckBoxSaveResult", N_("Сохранять результаты в текстовый файл")),
          NewCheckBox("CheckBoxSaveProtectionResult", N_("Сохранять защищенные результаты в файл")),
          NewCheckBox("CheckBoxResumeRun",
                      N_("Продолжать тестирование, прерванное сбоем компьютера"))} {
    for (QCheckBox* box : m_boxes) {
        Body()->addWidget(box);
        // clicked comes only from the user, not from setChecked, so filling the page does not
        // report it changed.
        connect(box, &QCheckBox::clicked, this, &ResultOutputPage::Changed);
    }
    Body()->addWidget(NewNote(N_("Эти параметры действуют лишь настолько, насколько их "
                                 "разрешают настройки самого теста.")));
}

// Pointers into the station settings, built again on each call, so both Fill and Apply reach the
// current settings object.
std::array<bool*, 5> ResultOutputPage::Targets() {
    Settings& settings = StationSettings();
    return {&settings.IsShowUserResult, &settings.IsShowDetailReport, &settings.IsSaveResult,
            &settings.IsSaveProtectionResult, &settings.IsResumeRun};
}

void ResultOutputPage::Fill() {
    const std::array<bool*, 5> targets = Targets();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(*targets[i]);
}

// Only copies each box into its setting, so it never fails and always reports success.
bool ResultOutputPage::Apply() {
    const std::array<bool*, 5> targets = Targets();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        *targets[i] = m_boxes[i]->isChecked();
    return true;
}

} // namespace tevrix
