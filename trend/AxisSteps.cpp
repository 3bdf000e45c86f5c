/*
 * Rounds a tick distance up to a round one: 37 gives 50, 60 gives 100.
 */
#include "AxisSteps.h"

#include <cmath>
#include <initializer_list>

double NiceStep(double raw) {
    // Negated so that NaN gets 1 too.
    if (!(raw > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}
