// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/QtCatalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace tevrix {

QtCatalogue::QtCatalogue(QObject* parent) : QObject(parent) {}

QtCatalogue::~QtCatalogue() {
    // The translator is taken out of the application before unique_ptr deletes it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString QtCatalogue::FileFor(const std::string& language, const QString& folder) {
    // "qt_xx" gathers the catalogues of Qt's modules (base, multimedia, ...).
    for (const std::string& code : {language, std::string("ru")}) {
        const QString file =
            folder + QStringLiteral("/qt_") + QString::fromStdString(code) + QStringLiteral(".qm");
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

void QtCatalogue::Use(const std::string& language) {
    // The old catalogue is removed first, so a language with no file leaves Qt's English texts.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString file = FileFor(language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (file.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // If loading or installing fails, the translator is destroyed and none stays installed.
    if (translator->load(file) && QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
}

} // namespace tevrix
