// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/NamedLabel.h"

#include "ui/widgets/ReadOnlyText.h"

#include <QAccessibleWidget>

namespace tevrix {
namespace {

// Adds the read-only text interface to the widget's accessible object, reading the label's current
// text.
class NamedLabelAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit NamedLabelAccessible(NamedLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Value is the shown text, while Name stays the accessible name, so a screen reader reads
    // both.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return Label()->text();
        return QAccessibleWidget::text(type);
    }
    using ReadOnlyText::text;

protected:
    QString WholeText() const override { return Label()->text(); }

private:
    const NamedLabel* Label() const { return static_cast<const NamedLabel*>(widget()); }
};

QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
    if (auto* label = qobject_cast<NamedLabel*>(object))
        return new NamedLabelAccessible(label);
    return nullptr;
}

} // namespace

NamedLabel::NamedLabel(QWidget* parent) : QLabel(parent) {
    // The static is initialised once, so the factory is installed when the first label is built
    // and never again.
    static const bool installed = (QAccessible::installFactory(&CreateAccessible), true);
    Q_UNUSED(installed);
    // Plain text keeps text() equal to what is shown, so no markup is read aloud.
    setTextFormat(Qt::PlainText);
}

void NamedLabel::SetShownText(const QString& text) {
    const QString before = this->text();
    // An unchanged text sends no event.
    if (before == text)
        return;
    setText(text);
    // The event reports the whole old text replaced by the new one from offset 0.
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace tevrix
