#include "engine/audio/KaiserWindow.h"

#include <cmath>

namespace engine {
namespace {

// The modified Bessel function of the first kind, order 0, by its series; 30 terms hold it to double precision
// over the betas a window takes.
double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

double KaiserWindow(double edge, double beta) {
    if (std::fabs(edge) >= 1.0) return 0.0;
    return BesselI0(beta * std::sqrt(1.0 - edge * edge)) / BesselI0(beta);
}

}  // namespace engine
