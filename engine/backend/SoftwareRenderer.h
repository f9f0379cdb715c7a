#pragma once

#include <string_view>

namespace engine {

// Whether a GL_RENDERER string names a rasterizer that draws on the CPU (the Mesa drivers a machine without a
// GPU falls back to, or a browser's software GL). Such a renderer pays for every multisample on the CPU, two to
// three times a frame's cost; a GPU's name, or one never seen, counts as hardware.
bool IsSoftwareRenderer(std::string_view glRenderer);

}  // namespace engine
