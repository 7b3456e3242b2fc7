/*
 * Lays out texts in the device-pixel font and remembers where they were printed. A layout is made
 * on first use and reused until the font changes or the cache fills up, while places are packed
 * into integer keys and unpacked, scaled, on request.
 */
#include "plot/plot_texts.h"

#include "plot/scaled_font.h"

#include <QFontMetrics>
#include <QTransform>

#include <cstdint>

void PlotTexts::setFont(const QFont &font, double dpr) {
    deviceFont_ = scaledFont(font, dpr);
    lineHeight_ = QFontMetrics(deviceFont_).height();
    cache_.clear();
}

const QStaticText &PlotTexts::layOut(const QString &text) {
    auto it = cache_.constFind(text);
    if (it == cache_.cend()) {
        // A full cache is dropped whole, so a reference returned earlier holds only until the next
        // call that adds a text or sets the font.
        if (cache_.size() >= kCacheSize) cache_.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), deviceFont_);
        it = cache_.insert(text, laidOut);
    }
    return *it;
}

void PlotTexts::place(const QRect &bounds) {
    // The casts keep the low 16 bits: x = -3 is stored as 65533, and int16_t in rects() turns it
    // back into -3.
    const uint64_t key = uint64_t(uint16_t(bounds.x())) << 48 | uint64_t(uint16_t(bounds.y())) << 32 |
                         uint64_t(uint16_t(bounds.width())) << 16 | uint16_t(bounds.height());
    places_.insert(key);
}

std::vector<QRectF> PlotTexts::rects(QSizeF target, QSize imageSize) const {
    std::vector<QRectF> rects;
    if (imageSize.width() <= 0 || imageSize.height() <= 0) return rects;
    // An image 1600 pixels wide shown in a target of 800 gives kx = 0.5, so a text at x = 300 is
    // reported at 150.
    const double kx = target.width() / imageSize.width(), ky = target.height() / imageSize.height();
    rects.reserve(size_t(places_.size()));
    for (const quint64 key : places_) {
        const int x = int16_t(key >> 48), y = int16_t(key >> 32), w = uint16_t(key >> 16), h = uint16_t(key);
        rects.emplace_back(x * kx, y * ky, w * kx, h * ky);
    }
    return rects;
}
