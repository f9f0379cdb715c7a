#pragma once

namespace engine {

// The drawable area in pixels. The backend (or a headless run) sets it; components read it.
class Screen {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    float Dpi() const { return dpi; }
    void SetSize(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
    }
    void SetDpi(float newDpi) { dpi = newDpi; }

private:
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
};

}  // namespace engine
