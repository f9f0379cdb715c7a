#include "engine/backend/web/WebGlCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/web/BrowserFrames.h"
#include "engine/render/PixelBudget.h"
#include "engine/scene/EngineError.h"

// web/safe-area.lib.js.
extern "C" void squish_safe_area_insets(float* leftRightTopBottom);

namespace engine {
namespace {

constexpr const char* CanvasSelector = "#canvas";
constexpr float CssPixelsPerInch = 96.0f;

}  // namespace

WebGlCanvas::WebGlCanvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The page is drawn at the device's own resolution, where smoothing costs a phone's GPU more than it shows.
    attributes.antialias = EM_FALSE;
    // Screenshots read the frame back before it is handed to the browser, so the buffer need not outlive it.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(CanvasSelector, &attributes);
    if (handle <= 0) throw EngineError("This browser gives the page no WebGL2, which squish draws with.");
    context = static_cast<int>(handle);
    emscripten_webgl_make_context_current(handle);
    emscripten_set_webglcontextlost_callback(CanvasSelector, this, EM_TRUE, &WebGlCanvas::OnLost);
    emscripten_set_webglcontextrestored_callback(CanvasSelector, this, EM_TRUE, &WebGlCanvas::OnRestored);
    FollowLayout();
}

WebGlCanvas::~WebGlCanvas() {
    emscripten_set_webglcontextlost_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

// Handled, so the browser knows the page will make its things again and restores the context.
int WebGlCanvas::OnLost(int, const void*, void* self) {
    static_cast<WebGlCanvas*>(self)->lost = true;
    BrowserFrames::Wake();
    return EM_TRUE;
}

int WebGlCanvas::OnRestored(int, const void*, void* self) {
    WebGlCanvas& canvas = *static_cast<WebGlCanvas*>(self);
    canvas.lost = false;
    ++canvas.restorations;
    BrowserFrames::Wake();
    return EM_TRUE;
}

WebGlCanvas::Layout WebGlCanvas::MeasureLayout() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(CanvasSelector, &width, &height);
    const double deviceRatio = emscripten_get_device_pixel_ratio();
    const double ratio = deviceRatio > 0.0 ? deviceRatio : 1.0;
    const PixelBudget::Size pixels = PixelBudget::Fit(width, height, ratio);
    // Within the budget the buffer is drawn at the device's own ratio; over it, at the ratio it was cut to.
    const bool cut = pixels.width < std::lround(width * ratio);
    const double drawnRatio = cut ? pixels.width / width : ratio;
    return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height))),
            pixels.width, pixels.height, drawnRatio};
}

void WebGlCanvas::FollowLayout() {
    const Layout now = MeasureLayout();
    pixelRatio = now.pixelRatio;
    cssWidth = now.cssWidth;
    cssHeight = now.cssHeight;
    float insets[4] = {};
    squish_safe_area_insets(insets);
    const auto pixels = [this](float css) { return css * static_cast<float>(pixelRatio); };
    safeInsets = {pixels(insets[0]), pixels(insets[1]), pixels(insets[2]), pixels(insets[3])};
    // Setting the size clears the drawing buffer, so it is set only when it changes.
    if (now.pixelWidth == pixelWidth && now.pixelHeight == pixelHeight) return;
    pixelWidth = now.pixelWidth;
    pixelHeight = now.pixelHeight;
    emscripten_set_canvas_element_size(CanvasSelector, pixelWidth, pixelHeight);
}

float WebGlCanvas::Dpi() const { return CssPixelsPerInch * static_cast<float>(pixelRatio); }

}  // namespace engine
