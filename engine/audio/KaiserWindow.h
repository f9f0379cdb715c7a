#pragma once

namespace engine {

// The Kaiser window at `edge`, the place in it from -1 to 1 (0 outside), of shape `beta`. The resamplers' kernels
// are sincs under it: a larger beta lies deeper outside the pass band and turns into it less sharply.
double KaiserWindow(double edge, double beta);

}  // namespace engine
