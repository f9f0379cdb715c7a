#pragma once

namespace engine {

// The most pixels a page's drawing buffer (its backing store) holds: a full-HD screen's. A phone's screen of more
// pixels than that has them too small to see one by one, and each costs its GPU a pixel of fill for every layer
// drawn and composited, and memory for every buffer.
class PixelBudget {
public:
    static constexpr long long Pixels = 1920LL * 1080LL;

    struct Size {
        int width;
        int height;
    };
    // The drawing buffer of a layout of that many CSS pixels at that device pixel ratio: the layout times the ratio,
    // or, above the budget, at the largest ratio within it (the shape kept).
    static Size Fit(double cssWidth, double cssHeight, double pixelRatio);
};

}  // namespace engine
