#include "engine/render/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBudget::Size PixelBudget::Fit(double cssWidth, double cssHeight, double pixelRatio) {
    const double area = cssWidth * cssHeight;
    const bool within = area * pixelRatio * pixelRatio <= static_cast<double>(Pixels);
    const double ratio = within ? pixelRatio : std::sqrt(static_cast<double>(Pixels) / area);
    // Over the budget the sides are rounded down: rounded up, they could put it back over.
    const auto side = [&](double css) {
        const double length = css * ratio;
        return std::max(1, static_cast<int>(within ? std::lround(length) : std::floor(length)));
    };
    return {side(cssWidth), side(cssHeight)};
}

}  // namespace engine
