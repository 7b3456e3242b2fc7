#pragma once

#include "app/numeric.h"

// The physical constants, set once at start-up.
struct PhysConst {
    Real pi, h, hBar, c, rydberg, electronMass, coulombE2, kB, sigmaSB;
};
