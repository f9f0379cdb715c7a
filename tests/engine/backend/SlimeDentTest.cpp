#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/backend/BackendFixture.h"
#include "tests/game/slime/SlimeScene.h"

namespace {

using backendtest::BackendTest;
using engine::Vector2;

// How much a square of pixels around a point changed between two frames, as the mean over its pixels of the
// largest change of a channel.
float Change(const engine::FrameImage& before, const engine::FrameImage& after, Vector2 at, int half) {
    float total = 0.0f;
    int count = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
        for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
            const engine::Color a = before.At(x, y), b = after.At(x, y);
            total += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            ++count;
        }
    }
    return total / static_cast<float>(count);
}

void PushFinger(Uint32 type, Vector2 pixel) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    // SDL reports fingers as fractions of the window, rows from the top.
    event.tfinger.x = pixel.x / BackendTest::Width;
    event.tfinger.y = 1.0f - pixel.y / BackendTest::Height;
    SDL_PushEvent(&event);
}

// The whole road of a squish: an SDL finger on the window, the touch input's ray, the deformer's springs, the
// mesh uploaded again and drawn.
TEST_F(BackendTest, SlimeDentsVisiblyUnderAPressingFingerAndNowhereElse) {
    squish::testing::SlimeScene scene({.columns = 61, .rows = 61, .depth = 0.25f, .roundness = 0.8f});
    test.Load([&](engine::World& world) {
        scene.Build(world);
        auto material = std::make_shared<engine::Material>();
        material->baseColor = {0.3f, 0.7f, 0.4f, 1};
        material->glossiness = 0.7f;
        material->specularColor = {1, 1, 1, 1};
        scene.renderer->SetSharedMaterials({material});
        scene.deformer->currentSlime = squish::testing::TestSlime();
        // A strong push, so a few frames dig a dent as deep as a user's squish does.
        scene.deformer->currentSlime.force = 120;
    });
    const engine::FrameImage rest = Frame();

    // Pressed, then dragged a little way, as a squishing finger is.
    const Vector2 start = scene.PixelOnSlime(0.1f, -0.1f), finger = scene.PixelOnSlime(0.3f, -0.1f);
    PushFinger(SDL_FINGERDOWN, start);
    for (int frame = 0; frame <= 10; ++frame) {
        PushFinger(SDL_FINGERMOTION, start + (finger - start) * (frame / 10.0f));
        backend->PumpEvents();
        test.Step();
    }
    backend->PumpEvents();
    const engine::FrameImage pressed = Frame();

    EXPECT_GT(scene.deformer->MaxDisplacement(), 0.1f);
    EXPECT_GT(Change(rest, pressed, finger, 10), 0.015f);
    // The far corner of the slime, and the background beside it, stay as they were.
    EXPECT_LT(Change(rest, pressed, scene.PixelOnSlime(-0.6f, 0.6f), 3), 0.002f);
    EXPECT_LT(Change(rest, pressed, scene.Pixel({0, 3.5f, 0}), 3), 0.001f);
}

}  // namespace
