// The arithmetic of each command written out plainly: doubles, scalar, std::pow, no boxes, no
// checks, no drawing. What a command costs is measured against these.
#pragma once

namespace bare {

double planckFrequency(int iMax, double T, double Mv, bool minusOne);
double planckWavelength(int iMax, double T, double ML, bool minusOne);
double analog(int iMax, double Mv, double k1, double k2, double k3, double k4, bool minusOne);
double boltzmann(int n, double T, double Mv);
double maxwell(int n, double T, double speedMax, double m0);
double normal(int n, double Mv, double msr, double divisor);
double rayleigh(int n, double Mv);
double hvBoltzmann(int n, double T, double Mv, double Mr);
double normalProduct(int n, double T, double Mv, double Mr, double msr, double divisor);
double maxwellProduct(int n, double T, double Mv, double Mr, double speedMax, double m0);
// A plan run: decoding, responses from the Planck-like integral (or the run number), the closed-form
// fit and the zero-level integral. planType 2 = uniform-rotatable, 3 = Box D-optimal.
double planRun(int planType, bool planckSource, int iMax, double Mv, bool minusOne);
double bohr(double Mr, double Mv);
double graph(int points);
// The criterion plot: the fitted model against one factor at nine levels, the others at 0.
double criterion(const double *b, int factor);

} // namespace bare
