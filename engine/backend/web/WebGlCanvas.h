#pragma once

#include "engine/scene/Screen.h"

namespace engine {

// The page's canvas and its WebGL2 context (OpenGL ES 3.0, which the renderer keeps to). The canvas is laid out
// by the page in CSS pixels; its drawing buffer follows that size times the device pixel ratio, so a phone's
// screen is drawn at its own resolution, up to the pixel budget (engine/render/PixelBudget.h).
class WebGlCanvas {
public:
    // The canvas the page names #canvas. Throws EngineError saying why when the browser gives no WebGL2.
    WebGlCanvas();
    ~WebGlCanvas();
    WebGlCanvas(const WebGlCanvas&) = delete;
    WebGlCanvas& operator=(const WebGlCanvas&) = delete;

    // Sizes the drawing buffer to the canvas's CSS size and the device pixel ratio as they are now (a resize,
    // a rotation, a page zoom or a move to another screen change them).
    void FollowLayout();

    // Size in CSS pixels (which pointer events use) and in drawing-buffer pixels (which GL draws).
    int Width() const { return cssWidth; }
    int Height() const { return cssHeight; }
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    // CSS has 96 pixels to the inch, each of them devicePixelRatio drawing-buffer pixels.
    float Dpi() const;
    // The page's safe-area insets, in drawing-buffer pixels.
    const Screen::Insets& SafeInsets() const { return safeInsets; }

    // A browser may take the GPU back (a phone short of memory, a driver reset): the context is lost, with
    // everything made in it, until the browser restores it empty. Nothing drawn meanwhile shows.
    bool Lost() const { return lost; }
    // Counts the restorations; what was made in the context before the last one is gone and must be made again.
    unsigned Restorations() const { return restorations; }

private:
    static int OnLost(int eventType, const void* reserved, void* self);
    static int OnRestored(int eventType, const void* reserved, void* self);
    struct Layout {
        int cssWidth;
        int cssHeight;
        int pixelWidth;
        int pixelHeight;
        double pixelRatio;
    };
    static Layout MeasureLayout();

    int context = 0;
    bool lost = false;
    unsigned restorations = 0;
    int cssWidth = 1;
    int cssHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
    double pixelRatio = 1.0;
    Screen::Insets safeInsets;
};

}  // namespace engine
