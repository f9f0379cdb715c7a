#pragma once

#include <string>

namespace engine {

// How the backend opens. The defaults are a portrait phone screen in a desktop window.
struct BackendSettings {
    // The screen's logical size. A window is scaled down, keeping its shape, until it fits the desktop; a
    // headless run renders at exactly this size.
    int width = 1080;
    int height = 1920;
    // No window: frames render through SDL's offscreen video driver, for screenshots without a display, and
    // are presented at once instead of waiting for the display.
    bool headless = false;
    // Opens the sound output too; a run without an audio device still runs, silent.
    bool sound = true;
    std::string title = "squish";
    // A PNG the desktop shows for the window; empty for none.
    std::string iconFile;
    // The font text is drawn with; empty takes the system's sans-serif font.
    std::string fontFile;
    // A folder holding a glyph atlas baked by the font baker: text is drawn from it instead of a font rasterized
    // as it is drawn (the web build's way, which a desktop run can take too). Empty rasterizes `fontFile`.
    std::string bakedFontFolder;
};

}  // namespace engine
