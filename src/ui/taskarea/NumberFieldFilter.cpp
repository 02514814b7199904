// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/NumberFieldFilter.h"

#include "text/Format.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tevrix {

// The separator is read from the system once here. The beep defaults to the application's;
// TaskAreaWidget replaces both through the filter's setters.
NumberFieldFilter::NumberFieldFilter(QObject* parent)
    : QObject(parent),
      m_separator(QLatin1Char(SystemDecimalSeparator())),
      m_beep([] { QApplication::beep(); }) {}

void NumberFieldFilter::Watch(QLineEdit* field) {
    field->installEventFilter(this);
}

// Backspace, Return and newline always pass. Both ',' and '.' become the separator, which a field
// may hold only once. '-' passes only as the first character and only once. Anything else must be
// a digit. Example: field "12", separator ',' and typed '.' gives accepted ',' and true. The tests
// look at the whole text, so a selection about to be replaced still counts.
bool NumberFieldFilter::Accepts(const QLineEdit& field, QChar typed, QChar& accepted) const {
    accepted = typed;
    if (typed == QLatin1Char('\b') || typed == QLatin1Char('\r') || typed == QLatin1Char('\n'))
        return true;
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.'))
        accepted = m_separator;
    if (accepted == m_separator)
        return !field.text().contains(m_separator);
    if (accepted == QLatin1Char('-'))
        return !field.text().contains(QLatin1Char('-')) && field.cursorPosition() == 0;
    return accepted >= QLatin1Char('0') && accepted <= QLatin1Char('9');
}

// Only key presses on line edits are judged. Multi-character text and Ctrl, Alt or Meta chords go
// on untouched.
bool NumberFieldFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() != 1 ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar typed = text.front();
    // Other control characters (Tab, Escape, the DEL of the Delete key) are
    // keys, not typed text.
    const bool control = typed.unicode() < 0x20 || typed.unicode() == 0x7F;
    if (control && typed != QLatin1Char('\b') && typed != QLatin1Char('\r'))
        return false;
    QChar accepted;
    // A refused key beeps when a beep is set and is eaten, so the field never sees it.
    if (!Accepts(*field, typed, accepted)) {
        if (m_beep)
            m_beep();
        return true;
    }
    // A replaced character is inserted here and the key is eaten, so the original character does
    // not also go in.
    if (accepted != typed) {
        field->insert(QString(accepted));
        return true;
    }
    return false;
}

} // namespace tevrix
