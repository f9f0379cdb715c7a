/*
 * Checks how a renderer's name is sorted into software or GPU, and what opening a window yields.
 * The first test feeds fixed strings to IsSoftwareRenderer and opens no window itself. The second
 * opens real windows, headless before windowed, and compares their SDL ids and sample counts;
 * where opening one throws an EngineError it is skipped rather than failed.
 */
#include "engine/backend/sdl/GlWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/SoftwareRenderer.h"
#include "engine/scene/EngineError.h"

namespace {

TEST(GlWindow, TellsSoftwareRasterizersFromGpusByTheirRendererName) {
    struct Case {
        std::string renderer;
        bool software;
    };
    // The word LLVM can't decide the matter: llvmpipe's name has it, but so does the Radeon's,
    // which must come out false. An empty name must not count as software either.
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink (Vulkan: lavapipe (LLVM 15.0.6, 256 bits))", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Apple Software Renderer", true},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"virgl (AMD Radeon RX 580)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// Headless on SDL's offscreen driver, and in a window where the machine has a display. SDL numbers windows as it
// makes them, so two windows opened one after the other are numbered one apart only if neither was made twice.
TEST(GlWindow, OpensOneWindowAndContextWithoutMultisampling) {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    for (const bool headless : {true, false}) {
        if (!headless && !hasDisplay) continue;
        engine::BackendSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.headless = headless;
        std::uint32_t ids[2] = {};
        for (std::uint32_t& id : ids) {
            // Declared inside the loop, so the first window is destroyed before the second opens;
            // the optional lets it be built within the try and still be read after it.
            std::optional<engine::GlWindow> window;
            try {
                window.emplace(settings);
            } catch (const engine::EngineError& error) {
                // GTEST_SKIP returns from the whole test, so a failure in the headless pass leaves
                // the windowed pass unrun too.
                GTEST_SKIP() << "No GL context on this machine: " << error.what();
            }
            EXPECT_EQ(window->Samples(), 0) << window->Renderer() << (headless ? ", headless" : ", windowed");
            id = window->WindowId();
        }
        // Were each window made, dropped and made again, the ids kept would be two apart, such as
        // 2 and 4.
        EXPECT_EQ(ids[1], ids[0] + 1) << (headless ? "headless" : "windowed");
    }
}

}  // namespace
