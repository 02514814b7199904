// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/richtext/LazyPictures.h"

#include <QTextDocument>

namespace tevrix {

void LazyPictures::Attach(QTextDocument& document, std::shared_ptr<LazyPictures> pictures) {
    // The provider holds the shared pointer, so the pictures live as long as the document; a null
    // picture becomes an empty QVariant and nothing is drawn.
    document.setResourceProvider([pictures](const QUrl& name) -> QVariant {
        const QImage image = pictures->Picture(name);
        return image.isNull() ? QVariant() : QVariant(image);
    });
}

QString LazyPictures::Add(Maker make, const QImage& made) {
    // Makers are never removed, so numbering from their count gives each picture its own name.
    const QString name = QStringLiteral("tevrix-lazy-picture:%1").arg(m_makers.size() + 1);
    m_makers.emplace(name, std::move(make));
    if (!made.isNull())
        Keep(name, made);
    return name;
}

QImage LazyPictures::Picture(const QUrl& name) {
    const QString key = name.toString();
    if (const auto kept = m_keptByName.find(key); kept != m_keptByName.end()) {
        // A kept picture moves to the front as the last drawn; splice leaves the map's iterator
        // valid.
        m_kept.splice(m_kept.begin(), m_kept, kept->second);
        return kept->second->Image;
    }
    const auto maker = m_makers.find(key);
    if (maker == m_makers.end())
        return {};
    const QImage image = maker->second();
    if (!image.isNull())
        Keep(key, image);
    return image;
}

void LazyPictures::Keep(const QString& name, const QImage& image) {
    m_kept.push_front({name, image});
    m_keptByName.emplace(name, m_kept.begin());
    m_held += static_cast<uint64_t>(image.sizeInBytes());
    // Eviction starts from the least recently drawn but always leaves one picture, so a picture
    // larger than the whole budget is still kept alone.
    while (m_held > m_budget && m_kept.size() > 1) {
        m_held -= static_cast<uint64_t>(m_kept.back().Image.sizeInBytes());
        m_keptByName.erase(m_kept.back().Name);
        m_kept.pop_back();
    }
}

} // namespace tevrix
