// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

namespace tevrix {

// The word panel as a screen reader sees it: a list whose items are the
// letters in order, each pressed as a click on it presses it (select,
// deselect, swap), the selected letter selected and the framed letter
// focused while the panel has the focus.
QAccessibleInterface* CreateWordPanelAccessible(const QString& className, QObject* object);

} // namespace tevrix
