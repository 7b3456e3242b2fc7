// The arithmetic of each command at its limit: plain doubles in blocks, vectorised, every
// invariant hoisted (log v once, each distinct power once, constant factors outside the loops), no
// checks, no boxes. Each gives the values the command shows: the points it draws (or the centres of
// its circles), the numbers of its boxes and, for the plan, its coefficients; the bench compares
// them with what the command showed before it times anything.
#pragma once

#include <string>
#include <vector>

namespace floors {

struct Out {
    std::vector<float> x, y;    // points or circle centres, in drawing order (both plots)
    std::vector<double> boxes;  // the numbers the row's boxes show, in the row's order
    std::vector<double> column; // numbers printed in one column of the plot (the plan's b0..b14)
    void clearMarks() { x.clear(), y.clear(); }
    void mark(float px, float py) { x.push_back(px), y.push_back(py); }
};

// Text8 (|integral|), Text7 (σT⁴); M is Mv or ML, Mr as typed (the wavelength mode scales it).
struct Planck {
    int iMax;
    double T, M, Mr;
    bool wavelength, minusOne;
};
void planck(const Planck &p, Out &out);

// Text8 (integral), Text7 (σ·k4⁴).
struct Analog {
    int iMax;
    double Mv, Mr, k1, k2, k3, k4;
    bool minusOne;
};
void analog(const Analog &a, Out &out);

// The distributions; Text26 (the automatic scale).
void boltzmann(int n, double T, double Mv, Out &out);
void maxwell(int n, double T, double speedMax, double m0, Out &out);
void normal(int n, double Mv, double msr, double divisor, Out &out);
void rayleigh(int n, double Mv, Out &out);

// The products with h·v·Boltzmann; Text26. `second` 0: none, 1: normal, 2: Maxwell.
struct Product {
    int n, second;
    double T, Mv, Mr, msr, divisor, speedMax, m0;
    bool minusOne;
};
void product(const Product &p, Out &out);

// A plan run with the default zero levels and 10 % intervals: responses (the run number, or the
// percent error of the Planck-like integral), the closed-form fit, the circles of both plots, the
// zero-level integral and the criterion against factor 1. Boxes Text8, Text7; column b0..b14.
struct Plan {
    bool uniformRotatable; // else Box D-optimal
    bool planckSource;     // else the run number
    int iMax;
    double Mv;
    int errorSetting; // HScroll1
};
void plan(const Plan &p, Out &out);
// The criterion redraw after such a run: HScroll1 at `setting`, b and the span from the run.
struct Criterion {
    double b[15];
    double span;
    int setting;
};
Criterion criterionAfter(const Plan &p);
void criterion(const Criterion &c, Out &out);

// The hydrogen model by frequency: the series circles; in Out::column the numbers of its orbits
// and transitions (not compared: the command writes them shortened into texts).
void bohr(double Mr, double Mv, Out &out);

// Reads the graph file as the command does (the whole file, numbers by strtod) and gives its
// circles; Text26 (Mr). Units code 1 (frequency).
void graph(const std::string &path, Out &out);

} // namespace floors
