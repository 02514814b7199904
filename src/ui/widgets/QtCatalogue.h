// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QTranslator;

namespace tevrix {

// Qt's own catalogue beside the station's: the Open, Save and colour
// dialogs, the standard buttons and the context menus of fields speak the
// interface language. Qt has no Belarusian catalogue; a Belarusian interface
// shows Qt's texts in Russian, as it does the station's own texts it lacks.
class QtCatalogue : public QObject {
    Q_OBJECT

public:
    explicit QtCatalogue(QObject* parent);
    ~QtCatalogue() override;

    // Puts Qt's catalogue for `language` ("ru", "uk", "be") in place of the
    // one before; nothing is installed when Qt has none (its English texts).
    void Use(const std::string& language);
    // The catalogue file that `language` takes below `folder`, empty when
    // there is none.
    static QString FileFor(const std::string& language, const QString& folder);

private:
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace tevrix
