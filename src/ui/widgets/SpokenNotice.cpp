// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/SpokenNotice.h"

#include <QAccessibleWidget>

namespace tevrix {
namespace {

QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
    if (auto* notice = qobject_cast<SpokenNotice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(&CreateAccessible), true);
    Q_UNUSED(installed);
    setObjectName("SpokenNotice");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenNotice::Announce(const QString& text) {
    // Hidden first, so that the same text said twice still appears anew.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace tevrix
