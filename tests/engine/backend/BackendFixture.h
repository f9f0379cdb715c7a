#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "engine/backend/Backend.h"
#include "engine/scene/EngineError.h"
#include "tests/support/TestWorld.h"

namespace engine {

inline void PrintTo(const Color& c, std::ostream* out) { *out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace engine

namespace backendtest {

// A headless world drawn by the backend on SDL's offscreen driver, at a small screen so software rendering
// stays quick. Tests skip only where no GL context can be made at all.
class BackendTest : public ::testing::Test {
protected:
public:
    static constexpr int Width = 270;
    static constexpr int Height = 480;

protected:
    void SetUp() override {
        engine::BackendSettings settings;
        settings.width = Width;
        settings.height = Height;
        settings.headless = true;
        settings.sound = false;
        Open(settings);
    }

    void Open(const engine::BackendSettings& settings) {
        backend.reset();
        try {
            backend = std::make_unique<engine::Backend>(test.World(), settings);
        } catch (const engine::EngineError& error) {
            GTEST_SKIP() << "No GL context on this machine: " << error.what();
        }
    }

    // Runs one frame and reads back what it drew.
    engine::FrameImage Frame() {
        engine::FrameImage image;
        backend->RequestCapture([&](const engine::FrameImage& frame) { image = frame; });
        test.Step();
        return image;
    }

    squish::testing::TestWorld test;
    std::unique_ptr<engine::Backend> backend;
};

inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3.0f; }

}  // namespace backendtest
