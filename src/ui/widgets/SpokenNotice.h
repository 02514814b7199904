// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tevrix {

// An invisible notification for screen readers: each Announce shows it anew
// with the text as its accessible name, and a screen reader speaks a
// notification that appears, wherever the keyboard focus is. Nothing is
// drawn: it takes no room on screen.
class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget* parent);

    void Announce(const QString& text);
};

} // namespace tevrix
