/*
 * Computes how much of a black body's radiation falls in a wavelength band, and the screen colours
 * of a black body and of a single wavelength. The band share comes from the Planck integral in the
 * variable x = c₂/(λT). Colours take another path: the observer table gives XYZ, a matrix turns it
 * into linear sRGB, negative channels are cut, the brightest is scaled and gamma is applied last.
 * The functions keep no state; wavelengths are in metres for the band share and in nanometres for
 * the colour lookups.
 */
#include "core/blackbody_colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace blackbody {
namespace {

// CIE 1931 2° standard observer, x̄ ȳ z̄ from 380 to 780 nm at 5 nm (CIE 15:2004, Table T.4).
constexpr int kRows = 81;
constexpr double kStepNm = 5;
// Row i stands for 380 + 5·i nm, so row 35 is 555 nm, where ȳ is 1. The lookups count rows from
// kVisibleFromNm in steps of kStepNm, so the table, its row count and both constants must agree.
constexpr std::array<std::array<double, 3>, kRows> kCmf{{
    {0.001368, 0.000039, 0.006450001},   // 380
    {0.002236, 0.000064, 0.01054999},    // 385
    {0.004243, 0.00012, 0.02005001},     // 390
    {0.00765, 0.000217, 0.03621},        // 395
    {0.01431, 0.000396, 0.06785001},     // 400
    {0.02319, 0.00064, 0.1102},          // 405
    {0.04351, 0.00121, 0.2074},          // 410
    {0.07763, 0.00218, 0.3713},          // 415
    {0.13438, 0.004, 0.6456},            // 420
    {0.21477, 0.0073, 1.0390501},        // 425
    {0.2839, 0.0116, 1.3856},            // 430
    {0.3285, 0.01684, 1.62296},          // 435
    {0.34828, 0.023, 1.74706},           // 440
    {0.34806, 0.0298, 1.7826},           // 445
    {0.3362, 0.038, 1.77211},            // 450
    {0.3187, 0.048, 1.7441},             // 455
    {0.2908, 0.06, 1.6692},              // 460
    {0.2511, 0.0739, 1.5281},            // 465
    {0.19536, 0.09098, 1.28764},         // 470
    {0.1421, 0.1126, 1.0419},            // 475
    {0.09564, 0.13902, 0.8129501},       // 480
    {0.05795001, 0.1693, 0.6162},        // 485
    {0.03201, 0.20802, 0.46518},         // 490
    {0.0147, 0.2586, 0.3533},            // 495
    {0.0049, 0.323, 0.272},              // 500
    {0.0024, 0.4073, 0.2123},            // 505
    {0.0093, 0.503, 0.1582},             // 510
    {0.0291, 0.6082, 0.1117},            // 515
    {0.06327, 0.71, 0.07824999},         // 520
    {0.1096, 0.7932, 0.05725001},        // 525
    {0.1655, 0.862, 0.04216},            // 530
    {0.2257499, 0.9148501, 0.02984},     // 535
    {0.2904, 0.954, 0.0203},             // 540
    {0.3597, 0.9803, 0.0134},            // 545
    {0.4334499, 0.9949501, 0.008749999}, // 550
    {0.5120501, 1, 0.005749999},         // 555
    {0.5945, 0.995, 0.0039},             // 560
    {0.6784, 0.9786, 0.002749999},       // 565
    {0.7621, 0.952, 0.0021},             // 570
    {0.8425, 0.9154, 0.0018},            // 575
    {0.9163, 0.87, 0.001650001},         // 580
    {0.9786, 0.8163, 0.0014},            // 585
    {1.0263, 0.757, 0.0011},             // 590
    {1.0567, 0.6949, 0.001},             // 595
    {1.0622, 0.631, 0.0008},             // 600
    {1.0456, 0.5668, 0.0006},            // 605
    {1.0026, 0.503, 0.00034},            // 610
    {0.9384, 0.4412, 0.00024},           // 615
    {0.8544499, 0.381, 0.00019},         // 620
    {0.7514, 0.321, 0.0001},             // 625
    {0.6424, 0.265, 0.00004999999},      // 630
    {0.5419, 0.217, 0.00003},            // 635
    {0.4479, 0.175, 0.00002},            // 640
    {0.3608, 0.1382, 0.00001},           // 645
    {0.2835, 0.107, 0},                  // 650
    {0.2187, 0.0816, 0},                 // 655
    {0.1649, 0.061, 0},                  // 660
    {0.1212, 0.04458, 0},                // 665
    {0.0874, 0.032, 0},                  // 670
    {0.0636, 0.0232, 0},                 // 675
    {0.04677, 0.017, 0},                 // 680
    {0.0329, 0.01192, 0},                // 685
    {0.0227, 0.00821, 0},                // 690
    {0.01584, 0.005723, 0},              // 695
    {0.01135916, 0.004102, 0},           // 700
    {0.008110916, 0.002929, 0},          // 705
    {0.005790346, 0.002091, 0},          // 710
    {0.004106457, 0.001484, 0},          // 715
    {0.002899327, 0.001047, 0},          // 720
    {0.00204919, 0.00074, 0},            // 725
    {0.001439971, 0.00052, 0},           // 730
    {0.0009999493, 0.0003611, 0},        // 735
    {0.0006900786, 0.0002492, 0},        // 740
    {0.0004760213, 0.0001719, 0},        // 745
    {0.0003323011, 0.00012, 0},          // 750
    {0.0002348261, 0.0000848, 0},        // 755
    {0.0001661505, 0.00006, 0},          // 760
    {0.000117413, 0.0000424, 0},         // 765
    {0.00008307527, 0.00003, 0},         // 770
    {0.00005870652, 0.0000212, 0},       // 775
    {0.00004150994, 0.00001499, 0},      // 780
}};

// ∫ₓ^∞ t³/(eᵗ − 1) dt. Above 2 the sum over e^(−n·x) of its closed-form terms; below, the
// complement of the Bernoulli series of ∫₀ˣ (it converges for x < 2π), π⁴/15 being the whole.
double upperIntegral(double x) {
    const double whole = std::pow(std::numbers::pi, 4) / 15;
    if (!(x > 0)) return whole;
    if (x >= 2) {
        double sum = 0;
        // Expanding 1/(eᵗ − 1) into the sum of e^(−n·t) lets each part be integrated exactly. At x
        // = 2, the slowest case, terms shrink by more than e² each time and the loop stops after
        // about twenty. For very large x the exponential underflows to 0, the stop test 0 < 0
        // fails, and all 60 rounds add up to 0. The integer products reach 60⁴ = 12 960 000, which
        // fits a 32-bit int.
        for (int n = 1; n <= 60; ++n) {
            const double term = std::exp(-n * x) * (x * x * x / n + 3 * x * x / (n * n) +
                                                    6 * x / (n * n * n) + 6.0 / (n * n * n * n));
            sum += term;
            if (term < 1e-18 * sum) break;
        }
        return sum;
    }
    // B₀, B₁, B₂, B₄ … B₂₄: the odd ones past B₁ are 0.
    static constexpr std::array<double, 14> kBernoulli{1,
                                                       -0.5,
                                                       1.0 / 6,
                                                       -1.0 / 30,
                                                       1.0 / 42,
                                                       -1.0 / 30,
                                                       5.0 / 66,
                                                       -691.0 / 2730,
                                                       7.0 / 6,
                                                       -3617.0 / 510,
                                                       43867.0 / 798,
                                                       -174611.0 / 330,
                                                       854513.0 / 138,
                                                       -236364091.0 / 2730};
    // Term k of the series is B_k · x^(k+3) / (k!·(k+3)). For x = 1 the first three are 1/3 − 1/8
    // + 1/60 = 0.225, already close to the full sum.
    double lower = 0, factorial = 1, power = x * x * x;
    for (int k = 0; k <= 24; ++k) {
        if (k > 0) factorial *= k;
        // Maps k to its place in the packed table: 0 and 1 directly, 4 to 3, 24 to 13. Odd k above
        // 1 gives −1 and adds nothing, but factorial and power must still advance in that round.
        const int index = k < 2 ? k : (k % 2 ? -1 : k / 2 + 1);
        if (index >= 0) lower += kBernoulli[size_t(index)] * power / (factorial * (k + 3));
        power *= x;
    }
    return whole - lower;
}

// Keeps zero, negative, infinite and NaN temperatures out of the divisions by T.
bool usable(double T) {
    return std::isfinite(T) && T > 0;
}

} // namespace

// Since x falls as λ grows, the integral above c₂/(λT) is the power radiated at wavelengths
// shorter than λ. The band is therefore the value at its long end minus the value at its short
// end, divided by the whole, π⁴/15. The two limits may come in either order.
double bandFraction(double T, double fromWavelength, double toWavelength) {
    if (!usable(T)) return 0;
    const double shortest = std::min(fromWavelength, toWavelength),
                 longest = std::max(fromWavelength, toWavelength);
    // x = c₂/(λT): the short end has the larger x.
    const double share = (upperIntegral(kC2 / (longest * T)) - upperIntegral(kC2 / (shortest * T))) * 15 /
                         std::pow(std::numbers::pi, 4);
    // The difference of two nearly equal integrals can stray slightly outside the range by
    // rounding.
    return std::clamp(share, 0.0, 1.0);
}

double visibleFraction(double T) {
    return bandFraction(T, kVisibleFromNm * 1e-9, kVisibleToNm * 1e-9);
}

Xyz colourMatching(double nm) {
    const double at = (nm - kVisibleFromNm) / kStepNm;
    // Written as a negation so that NaN also leaves here, before the conversion to int.
    if (!(at >= 0 && at <= kRows - 1)) return {};
    // The cap keeps row + 1 inside the table: 780 nm gives at = 80, so row 79 with t = 1, which is
    // exactly the last row. In the middle, 557 nm gives 35.4, and ȳ = 1 + 0.4 · (0.995 − 1) =
    // 0.998.
    const int row = std::min(int(at), kRows - 2);
    const double t = at - row;
    const auto &a = kCmf[size_t(row)], &b = kCmf[size_t(row) + 1];
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

Xyz blackBodyXyz(double T) {
    Xyz sum;
    if (!usable(T)) return sum;
    // The table's own rows, each weighted by the spectral radiance (its constant factor left out).
    for (int row = 0; row < kRows; ++row) {
        const double L = (kVisibleFromNm + kStepNm * row) * 1e-9;
        // The wavelength is taken in micrometres so that its fifth power stays near ordinary
        // numbers; in metres it would be around 1e-31. expm1 keeps its digits when the exponent is
        // tiny, at very high T. At very low T it overflows to infinity and the row adds 0.
        const double radiance = 1 / (std::pow(L * 1e6, 5) * std::expm1(kC2 / (L * T)));
        sum.x += radiance * kCmf[size_t(row)][0];
        sum.y += radiance * kCmf[size_t(row)][1];
        sum.z += radiance * kCmf[size_t(row)][2];
    }
    return sum;
}

// Dividing by the sum removes overall brightness, so the constant factor left out of blackBodyXyz
// does not matter here. Equal x, y and z give 1/3 and 1/3.
Chromaticity chromaticityOf(const Xyz &c) {
    const double total = c.x + c.y + c.z;
    if (!(total > 0)) return {};
    return {c.x / total, c.y / total};
}

// The matrix is for the D65 white point. Results are not limited: equal inputs of 1 give about
// 1.205, 0.948 and 0.909, and saturated colours give negative channels, which the callers cut.
Rgb linearSrgb(const Xyz &c) {
    return {3.2406 * c.x - 1.5372 * c.y - 0.4986 * c.z, -0.9689 * c.x + 1.8758 * c.y + 0.0415 * c.z,
            0.0557 * c.x - 0.2040 * c.y + 1.0570 * c.z};
}

double srgbGamma(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    // The straight piece near black meets the power curve at about 0.04; a linear 0.5 comes out as
    // about 0.735.
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

Rgb blackBodyColour(double T) {
    Rgb rgb = linearSrgb(blackBodyXyz(T));
    rgb = {std::max(rgb.r, 0.0), std::max(rgb.g, 0.0), std::max(rgb.b, 0.0)};
    const double brightest = std::max({rgb.r, rgb.g, rgb.b});
    // A sum that underflowed to zero or grew to infinity would turn the divisions below into NaN.
    if (!(brightest > 0) || !std::isfinite(brightest)) return {};
    // Scaling precedes gamma because gamma is not linear; the other order would shift the hue. The
    // brightest channel comes out as 1, so the colour shows hue and not how brightly the body
    // glows.
    return {srgbGamma(rgb.r / brightest), srgbGamma(rgb.g / brightest), srgbGamma(rgb.b / brightest)};
}

Rgb spectralColour(double nm) {
    // Each wavelength's own hue at full strength (its linear sRGB clipped to the gamut and scaled
    // to its brightest channel), fading towards the ends of the band where the eye gives out.
    Rgb rgb = linearSrgb(colourMatching(nm));
    rgb = {std::max(rgb.r, 0.0), std::max(rgb.g, 0.0), std::max(rgb.b, 0.0)};
    const double brightest = std::max({rgb.r, rgb.g, rgb.b});
    // Also the exit for wavelengths outside the table, for which colourMatching has no row.
    if (!(brightest > 0)) return {};
    // The divisors 40 and 80 are the widths of the two end zones, so the fade reaches 1 at 420 and
    // 700 nm without a jump. It is 0.3 at 380, 0.65 at 400 and again 0.65 at 740.
    const double fade = nm < 420   ? 0.3 + 0.7 * (nm - kVisibleFromNm) / 40
                        : nm > 700 ? 0.3 + 0.7 * (kVisibleToNm - nm) / 80
                                   : 1.0;
    // The fade acts on linear light, before gamma, so 0.3 at the band's end still shows as about
    // 0.58 in the brightest channel.
    const double k = std::clamp(fade, 0.0, 1.0) / brightest;
    return {srgbGamma(rgb.r * k), srgbGamma(rgb.g * k), srgbGamma(rgb.b * k)};
}

} // namespace blackbody
