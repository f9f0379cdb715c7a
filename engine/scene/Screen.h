#pragma once

namespace engine {

// The drawable area in pixels. The backend (or a headless run) sets it; components read it.
class Screen {
public:
    // How far in from each edge, in pixels, the screen is hidden or rounded away (a notch, a camera's cut-out, the
    // corners, a home bar): nothing interactive belongs there, though the picture may go on under it.
    struct Insets {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        bool operator==(const Insets&) const = default;
    };

    int Width() const { return width; }
    int Height() const { return height; }
    float Dpi() const { return dpi; }
    void SetSize(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
    }
    void SetDpi(float newDpi) { dpi = newDpi; }
    const Insets& SafeInsets() const { return safeInsets; }
    void SetSafeInsets(const Insets& insets) { safeInsets = insets; }

private:
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    Insets safeInsets;
};

}  // namespace engine
