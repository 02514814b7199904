// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tevrix {

// Enter and keypad Enter press the push or tool button that has the focus,
// in every window of the application, as Space does. (Qt leaves Enter to a
// dialog's default button and to nothing in a main window.) Check boxes and
// radio buttons keep Qt's own handling.
class EnterPressesButton : public QObject {
    Q_OBJECT

public:
    // Watches every key of the application while `parent` lives.
    explicit EnterPressesButton(QObject* parent);
    ~EnterPressesButton() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tevrix
