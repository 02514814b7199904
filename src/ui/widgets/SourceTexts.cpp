// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/SourceTexts.h"

#include "ui/UiText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>

namespace tevrix {
namespace {

// Name of the dynamic property that holds each action's untranslated source as a QByteArray. An
// action without it (the QVariant is invalid) is skipped by RetranslateSourceTexts and by
// AssignIn.
constexpr const char* kSourceProperty = "tevrixSourceText";

// Puts the translated caption on the action. If the action opens a submenu, that menu's accessible
// name becomes the caption with every '&' removed, so a screen reader does not read the
// accelerator mark.
void ShowTranslation(QAction* action, const QByteArray& source) {
    action->setText(Tr(source.constData()));
    if (QMenu* menu = action->menu())
        menu->setAccessibleName(action->text().remove('&'));
}

// The letter after a single '&' of `text` (a doubled one is a plain '&').
QChar AcceleratorOf(const QString& text) {
    // Stops one character short of the end, so a lone '&' at the very end gives no letter.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Steps over the second '&' of a pair. So "A&&B" gives no letter, while "&&&x" gives 'x':
        // the pair is skipped at 0 and 1, and the '&' at 2 marks 'x'.
        ++i;
    }
    return {};
}

// Works in two passes. The first collects the letters already taken in this list, including those
// of actions that keep no source. The second goes over each source-keeping caption that has no '&'
// at all and marks its first letter not yet used, comparing letters in lower case. With "Файл" and
// "Формат", the second becomes "Ф&ормат" because 'ф' is taken. A caption whose letters are all
// taken gets no accelerator.
void AssignIn(const QList<QAction*>& actions) {
    QSet<QChar> used;
    for (const QAction* action : actions)
        if (const QChar letter = AcceleratorOf(action->text()); !letter.isNull())
            used.insert(letter);
    for (QAction* action : actions) {
        const QString text = action->text();
        if (!action->property(kSourceProperty).isValid() || text.isEmpty() ||
            text.contains(QLatin1Char('&')))
            continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toLower();
            if (text[i].isLetter() && !used.contains(letter)) {
                used.insert(letter);
                action->setText(text.left(i) + QLatin1Char('&') + text.mid(i));
                break;
            }
        }
    }
}

} // namespace

// The source is stored before the caption is shown, so a later RetranslateSourceTexts finds every
// caption set here.
void SetSourceText(QAction* action, const char* source) {
    action->setProperty(kSourceProperty, QByteArray(source));
    ShowTranslation(action, source);
}

void SetSourceTitle(QMenu* menu, const char* source) {
    SetSourceText(menu->menuAction(), source);
}

// findChildren searches recursively, so actions in nested menus and toolbars are retranslated too.
void RetranslateSourceTexts(QWidget* window) {
    for (QAction* action : window->findChildren<QAction*>()) {
        const QVariant source = action->property(kSourceProperty);
        if (source.isValid())
            ShowTranslation(action, source.toByteArray());
    }
}

// Each menu bar and each menu is handled as its own list, so letters are unique only among the
// items shown together.
void AssignMenuAccelerators(QWidget* window) {
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        AssignIn(bar->actions());
    for (const QMenu* menu : window->findChildren<QMenu*>())
        AssignIn(menu->actions());
}

} // namespace tevrix
