#pragma once

#include "core/numeric.h"

// The physical constants, set once at start-up.
struct PhysConst {
    Real pi, h, hBar, c, rydberg, electronMass, coulombE2, kB, sigmaSB;
};
