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

void PushFinger(Uint32 type, Vector2 pixel, SDL_FingerID finger = 1,
                Vector2 screen = {BackendTest::Width, BackendTest::Height}) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // SDL reports fingers as fractions of the window, rows from the top.
    event.tfinger.x = pixel.x / screen.x;
    event.tfinger.y = 1.0f - pixel.y / screen.y;
    SDL_PushEvent(&event);
}

// Pixels whose three channels are all zero: what a NaN in the shading comes out as. Nothing in a lit slime over a
// grey background is that dark.
int BlackPixels(const engine::FrameImage& image) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        count += image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0;
    return count;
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

struct WindowSize {
    int width, height;
};

class SquishedSlimeTest : public BackendTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        engine::BackendSettings settings;
        settings.width = GetParam().width;
        settings.height = GetParam().height;
        settings.headless = true;
        settings.sound = false;
        Open(settings);
    }
};

// Deep, fast squishes fold the mesh: fans collapse, normals of neighbouring vertices point apart, a face may be
// seen edge on. None of it may leave a pixel unlit, at any window size and in any frame of the squish.
TEST_P(SquishedSlimeTest, NeverShowsABlackPixel) {
    const Vector2 size{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    // The shipped slime's mesh.
    squish::testing::SlimeScene scene({.columns = 97, .rows = 97, .depth = 0.35f, .roundness = 0.85f});
    test.Load([&](engine::World& world) {
        scene.Build(world);
        scene.camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        auto material = std::make_shared<engine::Material>();
        material->baseColor = {0.9f, 0.4f, 0.6f, 1};
        material->glossiness = 0.85f;
        material->specularColor = {1, 1, 1, 1};
        material->rimColor = {1, 0.8f, 0.9f, 1};
        scene.renderer->SetSharedMaterials({material});
        scene.deformer->currentSlime = squish::testing::TestSlime();
        scene.deformer->currentSlime.force = 400;
    });
    // Five fingers pressed together and swept across the slime in circles, hard.
    constexpr int fingers = 5, frames = 48;
    const auto fingerAt = [&](int finger, int frame) {
        const float turn = 6.2831853f * (static_cast<float>(frame) / 24.0f + static_cast<float>(finger) / fingers);
        return scene.PixelOnSlime(0.35f * std::cos(turn) + 0.1f * static_cast<float>(finger - 2),
                                  0.35f * std::sin(turn));
    };
    for (int finger = 0; finger < fingers; ++finger) PushFinger(SDL_FINGERDOWN, fingerAt(finger, 0), finger, size);
    int framesWithBlack = 0, worst = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        for (int finger = 0; finger < fingers; ++finger)
            PushFinger(SDL_FINGERMOTION, fingerAt(finger, frame), finger, size);
        backend->PumpEvents();
        const int black = BlackPixels(Frame());
        framesWithBlack += black > 0;
        worst = std::max(worst, black);
    }
    EXPECT_GT(scene.deformer->MaxDisplacement(), 0.2f) << "the squish must dent the slime deeply";
    EXPECT_EQ(framesWithBlack, 0) << "up to " << worst << " black pixels in a frame";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SquishedSlimeTest,
                         ::testing::Values(WindowSize{270, 480}, WindowSize{540, 960}, WindowSize{1080, 1920},
                                           WindowSize{640, 360}),
                         [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
