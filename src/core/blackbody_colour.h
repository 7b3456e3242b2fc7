// The colour of a black body and the share of its radiation that the eye sees, in plain doubles
// with the CODATA constants (not the program's rounded ones: these figures are compared with the
// physicist's own). Colours through the CIE 1931 2° colour-matching functions into sRGB.
#pragma once

namespace blackbody {

// CODATA 2018, exact in the SI: h (J·s), c (m/s), kB (J/K); the second radiation constant h·c/kB (m·K).
inline constexpr double kH = 6.62607015e-34;
inline constexpr double kC = 299792458;
inline constexpr double kKB = 1.380649e-23;
inline constexpr double kC2 = kH * kC / kKB;

// The visible band, nm.
inline constexpr double kVisibleFromNm = 380;
inline constexpr double kVisibleToNm = 780;

// The share of σT⁴ radiated between the two wavelengths (m, either order), from Planck's law
// integrated exactly (series in closed form); 0 for a T that is not positive and finite.
double bandFraction(double T, double fromWavelength, double toWavelength);
// The share between 380 and 780 nm.
double visibleFraction(double T);

struct Xyz {
    double x = 0, y = 0, z = 0;
};
struct Rgb {
    double r = 0, g = 0, b = 0; // each 0..1
};
struct Chromaticity {
    double x = 0, y = 0;
};

// The colour-matching functions at a wavelength in nm, linear between the 5-nm rows of the table;
// 0 outside 380..780 nm.
Xyz colourMatching(double nm);
// The tristimulus values of Planck's spectrum at T, in arbitrary units (Y of no meaning alone).
Xyz blackBodyXyz(double T);
Chromaticity chromaticityOf(const Xyz &c);
// XYZ → linear sRGB (D65), unclipped.
Rgb linearSrgb(const Xyz &c);
// The sRGB transfer function of a linear value 0..1.
double srgbGamma(double linear);
// The body's colour: linear sRGB with negative channels at 0, scaled so that its brightest
// channel is 1, then gamma-encoded. Black for a T that is not positive and finite.
Rgb blackBodyColour(double T);
// The colour of light of one wavelength (nm) for a strip of the spectrum: its linear sRGB clipped
// to the gamut at full strength, dimmed towards the ends of the band, gamma-encoded; black outside.
Rgb spectralColour(double nm);

} // namespace blackbody
