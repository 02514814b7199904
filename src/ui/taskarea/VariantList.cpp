// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/VariantList.h"

#include "ui/widgets/ReadOnlyText.h"

#include <QAbstractItemView>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QItemSelectionModel>

namespace tevrix {
namespace {

// The list as the bus sees it. Its value is the number of the chosen entry
// in the list, counted from 1 (0: none), so that in ordering and matching
// it is the number shown; its text is the entry itself.
class VariantListAccessible : public QAccessibleWidget,
                              public QAccessibleValueInterface,
                              public ReadOnlyText {
public:
    explicit VariantListAccessible(VariantList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
        default: return QAccessibleWidget::interface_cast(type);
        }
    }

    // Named by its row, whatever is chosen (Qt's own list on Linux takes the
    // chosen entry for its name, and the row would be lost).
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return List()->currentText();
        if (type == QAccessible::Name && !List()->accessibleName().isEmpty())
            return List()->accessibleName();
        return QAccessibleWidget::text(type);
    }
    using ReadOnlyText::text;

    // The one child is the popup list of the entries.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction())
            return QAccessibleWidget::doAction(name);
        if (List()->view()->isVisible())
            List()->hidePopup();
        else
            List()->showPopup();
    }

    QVariant currentValue() const override { return List()->currentIndex() + 1; }
    void setCurrentValue(const QVariant& value) override {
        bool number = false;
        const int entry = value.toInt(&number);
        if (number)
            List()->ChooseEntry(entry - 1);
    }
    QVariant maximumValue() const override { return List()->count(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

protected:
    QString WholeText() const override { return List()->currentText(); }

private:
    VariantList* List() const { return static_cast<VariantList*>(widget()); }
};

QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
    if (auto* list = qobject_cast<VariantList*>(object))
        return new VariantListAccessible(list);
    return nullptr;
}

} // namespace

VariantList::VariantList(QWidget* parent) : QComboBox(parent) {
    static const bool installed = (QAccessible::installFactory(&CreateAccessible), true);
    Q_UNUSED(installed);
    connect(this, &QComboBox::currentIndexChanged, this, &VariantList::SelectCurrentInPopup);
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VariantList::FollowPopupSelection);
}

void VariantList::ChooseEntry(int index) {
    if (!isEnabled() || index < 0 || index >= count())
        return;
    setCurrentIndex(index);
}

void VariantList::FollowPopupSelection(const QItemSelection& selected) {
    // While the popup is open the selection follows the mouse and the keys,
    // and the list takes the entry when the popup closes; a selection made
    // with the popup closed comes from the bus and is a choice at once.
    if (m_selectingInPopup || view()->isVisible())
        return;
    const QModelIndexList entries = selected.indexes();
    if (!entries.isEmpty())
        ChooseEntry(entries.back().row());
    // The bus clears the selection before it selects: what is shown as
    // chosen is put right once it is done (a disabled list, no entry, an
    // entry unselected all leave the choice as it was).
    QMetaObject::invokeMethod(this, &VariantList::SelectCurrentInPopup, Qt::QueuedConnection);
}

void VariantList::SelectCurrentInPopup() {
    // The entries' selected state always says which entry is chosen.
    m_selectingInPopup = true;
    QItemSelectionModel* selection = view()->selectionModel();
    if (currentIndex() < 0)
        selection->clearSelection();
    else
        selection->select(model()->index(currentIndex(), modelColumn()),
                          QItemSelectionModel::ClearAndSelect);
    m_selectingInPopup = false;
}

} // namespace tevrix
