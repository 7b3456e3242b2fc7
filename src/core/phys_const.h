#pragma once

#include "core/numeric.h"

// The physical constants, set once at start-up in this order, to the digits the program uses.
struct PhysConst {
    Real pi;           // π
    Real h;            // Planck constant, J·s
    Real hBar;         // reduced Planck constant, J·s
    Real c;            // speed of light, m/s
    Real rydberg;      // Rydberg constant of hydrogen, 1/m
    Real electronMass; // kg
    Real coulombE2;    // e²/(4πε₀), J·m
    Real kB;           // Boltzmann constant, J/K
    Real sigmaSB;      // Stefan–Boltzmann constant, W/(m²·K⁴)
};
