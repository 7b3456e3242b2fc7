/*
 * Measures the contrast of two colours and shifts a colour's lightness until it stands out enough
 * from a background. PlotPalette applies this to drawn colours and caches each result for the
 * current background.
 */
#include "plot/contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr QRgb kWhite = 0xffffffff;
} // namespace

double relativeLuminance(QRgb c) {
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrastRatio(QRgb a, QRgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb withContrast(QRgb colour, QRgb background, double ratio) {
    if (contrastRatio(colour, background) >= ratio) return colour;
    const QColor c(colour);
    const double hue = c.hslHueF(), saturation = c.hslSaturationF(), lightness = c.lightnessF();
    auto at = [&](double l) { return QColor::fromHslF(hue, saturation, l).rgb(); };
    auto enough = [&](double l) { return contrastRatio(at(l), background) >= ratio; };
    // Lightness moves the luminance one way: on each side of the background the contrast grows
    // toward black or white, so the nearest lightness that has it is found by halving.
    auto nearest = [&](double from, double to) -> double {
        // If even black or white at the far end falls short, this side has no answer, marked by
        // -1.
        if (!enough(to)) return -1;
        double bad = from, good = to;
        // good has the contrast at every step, so returning it is sound; 24 halvings narrow the
        // range to under 0.0000001.
        for (int i = 0; i < 24; ++i) {
            const double mid = (bad + good) / 2;
            (enough(mid) ? good : bad) = mid;
        }
        return good;
    };
    const double darker = nearest(lightness, 0), lighter = nearest(lightness, 1);
    if (darker < 0 && lighter < 0)
        return contrastRatio(0xff000000, background) >= contrastRatio(kWhite, background) ? 0xff000000
                                                                                          : kWhite;
    // On a tie the darker colour wins.
    if (lighter < 0 || (darker >= 0 && lightness - darker <= lighter - lightness)) return at(darker);
    return at(lighter);
}

void PlotPalette::setBackground(QRgb background) {
    // Alpha is forced to opaque so that the comparisons see only the colour.
    background = background | 0xff000000;
    if (background == background_) return;
    background_ = background;
    plain_ = background == kWhite;
    known_.clear();
}

QRgb PlotPalette::adjusted(QRgb drawn) const {
    auto it = known_.constFind(drawn);
    if (it != known_.cend()) return *it;
    // Yellow has about 1.07 on white, so no more is asked elsewhere; black's 21 is capped at 3.
    const double wanted = std::min(contrastRatio(drawn, kWhite), kGraphicContrast);
    const QRgb shown = withContrast(drawn, background_, wanted);
    // Clearing before the insert bounds the cache and keeps the returned entry valid.
    if (known_.size() > 256) known_.clear();
    return *known_.insert(drawn, shown);
}
