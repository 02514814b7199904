// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

class QTextDocument;

namespace tevrix {

// The pictures of a long document, such as the report of a whole test, made
// only when they are drawn: the document holds how to make each, and at most
// `budget` bytes of made pictures are kept, those drawn last. A document of
// any number of pictures holds no more than the budget and the picture being
// drawn. Sizes must be given in the image formats: the layout never asks.
class LazyPictures {
public:
    using Maker = std::function<QImage()>;

    explicit LazyPictures(uint64_t budget) : m_budget(budget) {}

    // Lets `document` (and its copies that take its resource provider) draw
    // the pictures of `pictures`, which it keeps alive.
    static void Attach(QTextDocument& document, std::shared_ptr<LazyPictures> pictures);

    // The name an image format takes to draw the picture `make` gives;
    // `made`, when it is the picture already made, is kept as if just drawn.
    QString Add(Maker make, const QImage& made = {});
    // The picture of `name`, made anew when it was not kept; a null image
    // for a name it does not know or a picture that cannot be made.
    QImage Picture(const QUrl& name);
    // What the pictures kept take now.
    uint64_t HeldBytes() const { return m_held; }

private:
    struct Kept {
        QString Name;
        QImage Image;
    };

    void Keep(const QString& name, const QImage& image);

    const uint64_t m_budget;
    std::unordered_map<QString, Maker> m_makers;
    std::list<Kept> m_kept; // the last drawn first
    std::unordered_map<QString, std::list<Kept>::iterator> m_keptByName;
    uint64_t m_held = 0;
};

} // namespace tevrix
