#include "game/services/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"

namespace {

// Halves away from zero, as the label's number format does, rather than printf's ties-to-even.
double RoundedTo(double value, double step) { return std::round(value / step) * step; }

}  // namespace

void FPSDisplay::Update() { deltaTime += (GetTime().UnscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::OnGUI() {
    const engine::Screen& screen = GetWorld().GetScreen();
    const int w = screen.Width();
    const int h = screen.Height();
    const int f = h * 2 / 100;
    const engine::GuiStyle style{
        .alignment = engine::GuiAnchor::UpperLeft, .fontSize = f, .textColor = engine::Color{0.0f, 0.0f, 0.5f, 1.0f}};
    const double milliseconds = deltaTime * 1000.0;
    const double framesPerSecond = 1.0 / deltaTime;
    // A fixed buffer: the label is redrawn every frame and must not allocate.
    char text[64];
    if (std::isfinite(framesPerSecond)) {
        std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", RoundedTo(milliseconds, 0.1),
                      RoundedTo(framesPerSecond, 1.0));
    } else {
        std::snprintf(text, sizeof text, "%.1f ms (\u221e fps)", RoundedTo(milliseconds, 0.1));
    }
    GetWorld().Get<engine::Gui>().Label(engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(f)), text,
                                        style);
}
