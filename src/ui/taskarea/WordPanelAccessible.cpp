// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/WordPanelAccessible.h"

#include "text/Format.h"
#include "text/Translate.h"
#include "ui/taskarea/WordPanel.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <utility>

namespace tevrix {
namespace {

// One letter of the panel as a list item, addressed by its cell index rather than by an object of
// its own, so object() is null and the panel answers every question live. Its only action is a
// press, which goes to TWordPanel::PressLetter.
class LetterAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LetterAccessible(TWordPanel* panel, int cell) : m_panel(panel), m_cell(cell) {}

    // The QPointer turns null once the panel is destroyed, and a shorter word set later leaves
    // cells past its end. Either makes the item invalid, and then text is empty and state carries
    // only invalid.
    bool isValid() const override { return m_panel && m_cell < m_panel->Word().size(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QString text(QAccessible::Text type) const override {
        if (!isValid())
            return {};
        switch (type) {
        case QAccessible::Name: return QString(m_panel->Word()[m_cell]);
        case QAccessible::Description:
            // The position is counted from 1 and is followed by the word's length: cell 0 of a
            // three-letter word gives 1 and 3.
            return QString::fromStdString(Format(TranslateText("Буква %d из %d"),
                                                 {static_cast<long long>(m_cell + 1),
                                                  static_cast<long long>(m_panel->Word().size())}));
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_panel->Selected() == m_cell;
        state.focusable = true;
        // A letter reads as focused only while the panel holds the keyboard focus and the frame is
        // on this cell, so at most one letter is focused.
        state.focused = m_panel->hasFocus() && m_panel->FramedCell() == m_cell;
        state.disabled = !m_panel->isEnabled();
        state.invisible = !m_panel->isVisible();
        return state;
    }
    QRect rect() const override {
        if (!isValid() || size_t(m_cell) >= m_panel->Cells().size())
            return {};
        const TWordPanel::CellRect& cell = m_panel->Cells()[size_t(m_cell)];
        // The rect is in screen coordinates. The width stops before Right, where the frame is
        // drawn: Left 2 and Right 62 give a width of 60, covering pixels 2 to 61.
        return QRect(m_panel->mapToGlobal(QPoint(cell.Left, cell.Top)),
                     QSize(cell.Right - cell.Left, cell.Bottom - cell.Top));
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_panel.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString& name) const override {
        return name == pressAction()
                   ? QString::fromStdString(TranslateText("Выбрать букву или поменять местами"))
                   : QString();
    }
    // A disabled panel ignores the press, as it would a click. Otherwise the press selects,
    // deselects or swaps, and then emits Clicked.
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && m_panel->isEnabled())
            m_panel->PressLetter(m_cell);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Cell() const { return m_cell; }

private:
    QPointer<TWordPanel> m_panel;
    int m_cell;
};

// The panel as a list whose children are created lazily, one per letter, and registered with
// QAccessible so that each index keeps one interface id across queries.
class WordPanelAccessible : public QAccessibleWidget {
public:
    explicit WordPanelAccessible(TWordPanel* panel) : QAccessibleWidget(panel, QAccessible::List) {}
    // Registered letters are deleted through their ids, so they do not outlive the panel's
    // interface.
    ~WordPanelAccessible() override {
        for (const QAccessible::Id id : std::as_const(m_letters))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Value reads the whole word at once; other texts, such as the name, come from the widget.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return Panel()->Word();
        return QAccessibleWidget::text(type);
    }

    int childCount() const override { return int(Panel()->Word().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A cached id returns the same interface each time. The cache is mutable because child is
        // const.
        if (const QAccessible::Id id = m_letters.value(index))
            return QAccessible::accessibleInterface(id);
        auto* letter = new LetterAccessible(Panel(), index);
        m_letters.insert(index, QAccessible::registerAccessibleInterface(letter));
        return letter;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only a list item whose parent is this panel is taken as a LetterAccessible, which makes
        // the cast below hold.
        if (child == nullptr || child->role() != QAccessible::ListItem || child->parent() != this)
            return -1;
        return static_cast<const LetterAccessible*>(child)->Cell();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Letter rects are in screen coordinates, the same as x and y.
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // This is null while the panel lacks focus. An empty word also gives null, as child
        // rejects index 0.
        return Panel()->hasFocus() ? child(Panel()->FramedCell()) : nullptr;
    }

private:
    TWordPanel* Panel() const { return static_cast<TWordPanel*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_letters;
};

} // namespace

// Any other object gets null, so Qt keeps asking its other factories.
QAccessibleInterface* CreateWordPanelAccessible(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<TWordPanel*>(object))
        return new WordPanelAccessible(panel);
    return nullptr;
}

} // namespace tevrix
