// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace tevrix {

// A label that a screen reader reads by what it shows: its accessible name
// says what the text is ("Осталось времени на тест"), and the text itself is
// its value and its readable text. A plain label whose accessible name is set
// hides its text from the accessibility bus.
class NamedLabel : public QLabel {
    Q_OBJECT

public:
    explicit NamedLabel(QWidget* parent = nullptr);

    // Changes the text and tells the accessibility bus what changed.
    void SetShownText(const QString& text);
};

} // namespace tevrix
