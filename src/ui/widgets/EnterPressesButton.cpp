// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/EnterPressesButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace tevrix {

EnterPressesButton::EnterPressesButton(QObject* parent) : QObject(parent) {
    // Installed on the application, the filter sees key presses for every object before they reach
    // it.
    qApp->installEventFilter(this);
}

EnterPressesButton::~EnterPressesButton() {
    qApp->removeEventFilter(this);
}

// Returning true swallows the key, so the button's own Enter handling never runs as well.
bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare Enter passes this check. Keypad Enter carries KeypadModifier, which is allowed,
    // while Ctrl or Shift lets the key through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !button->hasFocus() ||
        (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)))
        return false;
    // A held key presses once.
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    // Auto-repeats and keys on disabled buttons are still swallowed.
    return true;
}

} // namespace tevrix
