#include <gtest/gtest.h>

#include "engine/render/PixelBudget.h"

namespace {

using engine::PixelBudget;

struct LayoutCase {
    int cssWidth;
    int cssHeight;
    double ratio;
    int width;
    int height;
};

TEST(PixelBudget, ADrawingBufferOverTheBudgetKeepsItsShapeWithinIt) {
    const LayoutCase cases[] = {
        {390, 844, 1.0, 390, 844},
        {390, 844, 2.0, 780, 1688},
        {1080, 1920, 1.0, 1080, 1920},  // exactly the budget
        {390, 844, 3.0, 978, 2118},     // a phone at ratio 3: 2.96 million pixels wanted
        {844, 390, 3.0, 2118, 978},     // the same turned
        {1920, 1080, 2.0, 1920, 1080},  // a desktop's full-HD page at ratio 2
        {375, 667, 2.625, 984, 1751},   // within the budget: rounded, not cut
        {1, 1, 3.0, 3, 3},
        {100000, 1, 1.0, 100000, 1},
        {100000, 100000, 1.0, 1440, 1440},
    };
    for (const LayoutCase& c : cases) {
        const PixelBudget::Size size = PixelBudget::Fit(c.cssWidth, c.cssHeight, c.ratio);
        EXPECT_EQ(size.width, c.width) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
        EXPECT_EQ(size.height, c.height) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
        EXPECT_LE(static_cast<long long>(size.width) * size.height, PixelBudget::Pixels);
    }
}

}  // namespace
