#include "core/planck.h"

Real planckForm(Real numerator, Real x, bool minusOne) {
    const Real power = pow(Real(2.718), x);
    return minusOne ? numerator / (power - Real(1)) : numerator / power;
}
