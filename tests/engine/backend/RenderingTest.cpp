#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "engine/backend/MaterialIcons.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/sdl/FontAtlas.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SlimeMeshBuilder.h"
#include "engine/services/Application.h"
#include "engine/services/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/BackendFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using backendtest::BackendTest;
using backendtest::Brightness;
using backendtest::Near;
using engine::Color;
using engine::Vector3;

const Color Background{0.1f, 0.2f, 0.3f, 1.0f};

// A square of two triangles in local x-y, facing -z (towards a camera in front of it).
std::shared_ptr<engine::Mesh> Square(float half) {
    auto mesh = std::make_shared<engine::Mesh>("square");
    const Vector3 corners[] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    mesh->SetVertices(corners);
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateNormals();
    return mesh;
}

// A 2 x 2 texture: red top left, green top right, blue bottom left, white bottom right.
engine::TextureRef Quadrants() {
    return std::make_shared<engine::Texture>(
        "quadrants", 2, 2,
        std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

engine::MaterialRef Plain(Color color) {
    auto material = std::make_shared<engine::Material>();
    material->baseColor = color;
    material->specularColor = Color::Black();
    return material;
}

engine::Camera& AddCamera(engine::World& world) {
    engine::GameObject& object = world.CreateGameObject("camera");
    object.GetTransform().SetPosition({0, 0, -10});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = Background;
    return camera;
}

engine::GameObject& AddMesh(engine::World& world, engine::MeshRef mesh, engine::MaterialRef material, Vector3 at) {
    engine::GameObject& object = world.CreateGameObject("mesh");
    object.GetTransform().SetPosition(at);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterials({std::move(material)});
    return object;
}

engine::Vector2 OnScreen(const engine::Camera& camera, Vector3 world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

Color At(const engine::FrameImage& image, engine::Vector2 point) {
    return image.At(static_cast<int>(point.x), static_cast<int>(point.y));
}

TEST_F(BackendTest, MeshIsDrawnWhereTheCameraProjectsItAndLitByItsNormals) {
    engine::Camera* camera = nullptr;
    engine::GameObject* turned = nullptr;
    test.Load([&](engine::World& world) {
        camera = &AddCamera(world);
        AddMesh(world, Square(1.0f), Plain({0.8f, 0.2f, 0.2f, 1}), {1.5f, 2.0f, 0});
        // The same square turned away from the light, which comes from the upper left.
        turned = &AddMesh(world, Square(1.0f), Plain({0.8f, 0.2f, 0.2f, 1}), {-1.5f, -2.0f, 0});
        turned->GetTransform().SetRotation(engine::Quaternion::Euler(0, -60, 0));
    });
    const engine::FrameImage image = Frame();
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);

    const Color centre = At(image, OnScreen(*camera, {1.5f, 2.0f, 0}));
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.35f);
    // Inside and outside each edge of the square, as the camera projects it.
    for (const Vector3 offset :
         {Vector3{0.9f, 0, 0}, Vector3{-0.9f, 0, 0}, Vector3{0, 0.9f, 0}, Vector3{0, -0.9f, 0}}) {
        const Vector3 inside = Vector3{1.5f, 2.0f, 0} + offset;
        const Vector3 outside = Vector3{1.5f, 2.0f, 0} + offset * 1.25f;
        EXPECT_TRUE(Near(At(image, OnScreen(*camera, inside)), centre, 0.05f)) << inside.x << ", " << inside.y;
        EXPECT_TRUE(Near(At(image, OnScreen(*camera, outside)), Background)) << outside.x << ", " << outside.y;
    }
    const Color away = At(image, OnScreen(*camera, {-1.5f, -2.0f, 0}));
    EXPECT_FALSE(Near(away, Background));
    EXPECT_LT(Brightness(away), Brightness(centre) - 0.1f);
}

TEST_F(BackendTest, SlimeMaterialShowsAHighlightAndARim) {
    engine::Camera* camera = nullptr;
    test.Load([&](engine::World& world) {
        camera = &AddCamera(world);
        auto slime = std::make_shared<engine::Material>();
        slime->baseColor = {0.2f, 0.6f, 0.3f, 1};
        slime->glossiness = 0.8f;
        slime->specularColor = {1, 1, 1, 1};
        slime->rimColor = {0.6f, 0.9f, 1.0f, 1};
        slime->rimPower = 2.0f;
        auto mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(
            {.columns = 48, .rows = 48, .width = 6, .height = 6, .depth = 1.5f, .roundness = 1.0f}));
        AddMesh(world, mesh, slime, {0, 0, 0});
    });
    const engine::FrameImage image = Frame();
    float brightest = 0.0f;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) brightest = std::max(brightest, Brightness(image.At(x, y)));
    const Color middle = At(image, OnScreen(*camera, {0, 0, -1.5f}));
    EXPECT_GT(middle.g, middle.r);
    // The gloss shows as a highlight far brighter than the body's green.
    EXPECT_GT(brightest, Brightness(middle) + 0.25f);
    // Towards the silhouette the rim light turns the green towards its own pale blue.
    const Color edge = At(image, OnScreen(*camera, {2.85f, 0, -0.1f}));
    EXPECT_GT(edge.b, middle.b + 0.1f);
}

// A body that casts a contact shadow darkens the ground just past its outline, most below it and away from the
// light, and fades into the plain ground further out; without one the ground beside it stays as it was. Its thin
// outline glows with its own colour, brighter than its thick middle's.
TEST_F(BackendTest, ASlimeCastsASoftContactShadowAndGlowsWhereItIsThin) {
    const Color Ground{0.99f, 0.90f, 0.95f, 1.0f};
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    test.Load([&](engine::World& world) {
        camera = &AddCamera(world);
        // The pale ground the toy shows.
        camera->backgroundColor = Ground;
        auto mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(
            {.columns = 49, .rows = 49, .width = 4, .height = 4, .depth = 0.7f, .roundness = 0.85f}));
        renderer = AddMesh(world, mesh, Plain({0.9f, 0.3f, 0.5f, 1}), {0, 0, 0}).GetComponent<engine::MeshRenderer>();
        renderer->castsContactShadow = true;
    });
    const engine::FrameImage shadowed = Frame();
    renderer->castsContactShadow = false;
    const engine::FrameImage plain = Frame();
    const Vector3 below{0.15f, -2.12f, 0}, beside{-2.1f, 0, 0}, far{0, -3.4f, 0};
    EXPECT_TRUE(Near(At(plain, OnScreen(*camera, below)), Ground, 0.01f));
    EXPECT_LT(Brightness(At(shadowed, OnScreen(*camera, below))), Brightness(Ground) - 0.04f);
    EXPECT_LT(Brightness(At(shadowed, OnScreen(*camera, below))), Brightness(At(shadowed, OnScreen(*camera, beside))));
    EXPECT_TRUE(Near(At(shadowed, OnScreen(*camera, far)), Ground, 0.01f));
    const Color middle = At(plain, OnScreen(*camera, {0, 0, -0.7f}));
    const Color rim = At(plain, OnScreen(*camera, {-1.97f, 0.1f, 0}));
    EXPECT_GT(rim.g + rim.b, middle.g + middle.b) << "the thin outline lets the body's colour glow";
}

// Without multisampling (never in a headless frame) the body's outline is still smooth: where the round outline
// crosses a row, the outermost pixel the body touches is a mix of the body and the ground, not one or the other.
TEST_F(BackendTest, ASlimesOutlineIsAntialiasedWithoutMultisampling) {
    const Color Body{0.9f, 0.3f, 0.5f, 1.0f};
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto mesh = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build(
            {.columns = 49, .rows = 49, .width = 4, .height = 4, .depth = 0.7f, .roundness = 0.85f}));
        AddMesh(world, mesh, Plain(Body), {0, 0, 0});
    });
    const engine::FrameImage image = Frame();
    const float ground = Brightness(Background);
    int rows = 0, blended = 0;
    for (int y = Height / 4; y < Height * 3 / 4; ++y) {
        int x = 0;
        while (x < Width / 2 && Near(image.At(x, y), Background, 0.01f)) ++x;
        if (x >= Width / 2 - 4) continue;
        // Against a pixel well inside, whose brightness is all the body's.
        const float outermost = Brightness(image.At(x, y)) - ground, inside = Brightness(image.At(x + 4, y)) - ground;
        ++rows;
        if (outermost < 0.75f * inside) ++blended;
    }
    ASSERT_GT(rows, Height / 4);
    EXPECT_GT(blended, rows / 2) << "of " << rows << " rows, the outline's pixel is a mix of body and ground in "
                                 << blended;
}

engine::RectTransform& Canvas(engine::World& world) {
    engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>("canvas");
    object.AddComponent<engine::Canvas>().referenceResolution = {BackendTest::Width, BackendTest::Height};
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

engine::GameObject& Element(engine::World& world, engine::Transform& canvas, engine::Rect rect) {
    engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>("element", &canvas);
    auto& transform = static_cast<engine::RectTransform&>(object.GetTransform());
    transform.anchorMin = transform.anchorMax = transform.pivot = {0, 0};
    transform.anchoredPosition = {rect.x, rect.y, 0};
    transform.sizeDelta = {rect.width, rect.height};
    return object;
}

TEST_F(BackendTest, MaterialTextureIsMappedByTheMeshesTextureCoordinates) {
    engine::Camera* camera = nullptr;
    test.Load([&](engine::World& world) {
        camera = &AddCamera(world);
        auto mesh = Square(2.0f);
        // v runs up the square, as texture coordinates count from the image's bottom row.
        const engine::Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->SetUV(uv);
        auto material = std::make_shared<engine::Material>(*Plain(Color::White()));
        material->texture = Quadrants();
        AddMesh(world, mesh, material, {0, 0, 0});
    });
    const engine::FrameImage image = Frame();
    const auto hue = [&](float x, float y) { return At(image, OnScreen(*camera, {x, y, 0})); };
    EXPECT_GT(hue(-1, 1).r, 2 * hue(-1, 1).g);
    EXPECT_GT(hue(1, 1).g, 2 * hue(1, 1).r);
    EXPECT_GT(hue(-1, -1).b, 2 * hue(-1, -1).r);
    EXPECT_GT(Brightness(hue(1, -1)), 0.7f);
}

TEST_F(BackendTest, SpriteFillsItsRectangleUprightAndTinted) {
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto& image = Element(world, Canvas(world), {40, 100, 80, 60}).AddComponent<engine::Image>();
        image.sprite = std::make_shared<engine::Sprite>(engine::Sprite{"quadrants", Quadrants(), {}});
        image.color = {1, 1, 1, 1};
        auto& tinted =
            Element(world, world.Find("canvas")->GetTransform(), {150, 100, 40, 40}).AddComponent<engine::Image>();
        tinted.color = {1.0f, 0.5f, 0.0f, 1};
    });
    const engine::FrameImage image = Frame();
    struct Case {
        int x, y;
        Color expected;
    };
    const Case cases[] = {{50, 150, {1, 0, 0}},  {110, 150, {0, 1, 0}}, {50, 110, {0, 0, 1}},
                          {110, 110, {1, 1, 1}}, {38, 130, Background}, {122, 130, Background},
                          {80, 98, Background},  {80, 162, Background}, {170, 120, {1.0f, 0.5f, 0.0f}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(image.At(c.x, c.y), c.expected))
            << "at " << c.x << ", " << c.y << ": " << ::testing::PrintToString(image.At(c.x, c.y));
    }
}

// Pixels of two frames of one size that differ by more than a shade, in a region (top-down rows).
struct Region {
    int x, y, width, height;
};
int Differing(const engine::FrameImage& a, const engine::FrameImage& b, Region region) {
    int count = 0;
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            if (!Near(a.At(x, y), b.At(x, y), 0.1f)) ++count;
    return count;
}

TEST_F(BackendTest, AReducedSceneFillsTheFrameUnderAnInterfaceAtFullResolution) {
    engine::Camera* camera = nullptr;
    test.Load([&](engine::World& world) {
        camera = &AddCamera(world);
        // Turned, so that its edges cross the pixels aslant and show the resolution they were drawn at.
        AddMesh(world, Square(1.5f), Plain({0.8f, 0.2f, 0.2f, 1}), {0, 0, 0})
            .GetTransform()
            .SetRotation(engine::Quaternion::Euler(0, 0, 30));
        Element(world, Canvas(world), {20, 20, 61, 41}).AddComponent<engine::Image>().color = {1.0f, 0.5f, 0.0f, 1};
    });
    const engine::FrameImage full = Frame();
    auto& scale = test.World().Get<engine::RenderScale>();
    for (int i = 0; i < 600; ++i) scale.Observe(1.0f);
    ASSERT_EQ(scale.Scale(), engine::RenderScale::Steps.back());
    const engine::FrameImage reduced = Frame();

    ASSERT_EQ(reduced.width, full.width);
    ASSERT_EQ(reduced.height, full.height);
    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{-2.5f, 4.0f, 0}, Vector3{2.5f, -4.0f, 0}})
        EXPECT_TRUE(Near(At(reduced, OnScreen(*camera, at)), At(full, OnScreen(*camera, at)), 0.05f))
            << "the scene fills the frame at " << at.x << ", " << at.y;
    EXPECT_GT(Differing(full, reduced, {0, 0, Width, Height}), 20) << "the square's edges, drawn coarser";
    EXPECT_EQ(Differing(full, reduced, {15, Height - 66, 71, 51}), 0) << "the interface's edges, as sharp";
}

engine::MaterialRef Patterned(Color base, engine::SurfacePattern pattern, Color strokes) {
    auto material = std::make_shared<engine::Material>(*Plain(base));
    material->pattern = pattern;
    material->patternColor = strokes;
    return material;
}

// Which of red, green and blue clearly leads in a colour; -1 for none.
int Leading(Color c) {
    const float channels[] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        if (channels[i] > channels[(i + 1) % 3] + 0.15f && channels[i] > channels[(i + 2) % 3] + 0.15f) return i;
    return -1;
}

// An image with a material pictures a cushion of it, never the sprite: the body's colour with the pattern drawn
// over it, the canvas showing around it, and the next look pictured the frame after it is set.
TEST_F(BackendTest, ImagesWithAMaterialPictureItsColourAndPatternAndFollowItsChanges) {
    engine::Image* icon = nullptr;
    test.Load([&](engine::World& world) {
        AddCamera(world);
        icon = &Element(world, Canvas(world), {35, 140, 200, 200}).AddComponent<engine::Image>();
        icon->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"quadrants", Quadrants(), {}});
    });
    const Color red{0.9f, 0.15f, 0.1f, 1}, green{0.15f, 0.85f, 0.1f, 1}, blue{0.1f, 0.2f, 1.0f, 1};
    enum { Red, Green, Blue };
    struct Case {
        const char* look;
        engine::MaterialRef material;
        // The colours that lead in at least a tenth of the cushion's middle; the others lead nowhere.
        std::vector<int> shown;
    };
    const Case cases[] = {{"plain red", Plain(red), {Red}},
                          {"red, blue swirl", Patterned(red, engine::SurfacePattern::Swirl, blue), {Red, Blue}},
                          {"green, blue beads", Patterned(green, engine::SurfacePattern::Beads, blue), {Green, Blue}},
                          {"plain red again", Plain(red), {Red}}};
    for (const Case& c : cases) {
        icon->material = c.material;
        const engine::FrameImage image = Frame();
        int leading[3] = {0, 0, 0}, sampled = 0;
        for (int y = 190; y <= 290; y += 4)
            for (int x = 80; x <= 190; x += 4) {
                const float dx = (static_cast<float>(x) - 135.0f) / 60.0f,
                            dy = (static_cast<float>(y) - 240.0f) / 55.0f;
                if (dx * dx + dy * dy > 1.0f) continue;
                ++sampled;
                if (const int channel = Leading(image.At(x, y)); channel >= 0) ++leading[channel];
            }
        for (int channel = Red; channel <= Blue; ++channel) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), channel) != c.shown.end();
            if (shown) {
                EXPECT_GT(leading[channel], sampled / 10) << c.look << ", channel " << channel;
            } else {
                EXPECT_EQ(leading[channel], 0) << c.look << ", channel " << channel;
            }
        }
        EXPECT_TRUE(Near(image.At(38, 143), Background)) << c.look << ": the corners lie outside the cushion";
        EXPECT_TRUE(Near(image.At(232, 337), Background)) << c.look;
    }
}

// A picture is rendered once for a look, whichever material asks for it; a changed look gets a new one; and once
// the kept pictures are all made, a new look draws over one no frame showed lately, never over one on screen.
TEST_F(BackendTest, MaterialPicturesAreRenderedOncePerLookAndReusedWhenOld) {
    engine::TextureCache textures;
    engine::SceneRenderer scene(textures);
    engine::MaterialIcons icons(scene);
    const auto look = [](float red) { return Plain({red, 0.5f, 0.5f, 1}); };

    icons.BeginFrame();
    const unsigned first = icons.Get(*look(0.1f));
    auto renamed = std::make_shared<engine::Material>(*look(0.1f));
    renamed->name = "another name";
    EXPECT_EQ(icons.Get(*look(0.1f)), first);
    EXPECT_EQ(icons.Get(*renamed), first);
    EXPECT_EQ(icons.Renders(), 1u);
    auto glossier = std::make_shared<engine::Material>(*look(0.1f));
    glossier->glossiness = 0.9f;
    EXPECT_NE(icons.Get(*glossier), first);
    EXPECT_EQ(icons.Renders(), 2u);

    // A frame showing more looks than are kept: each keeps a picture of its own.
    icons.BeginFrame();
    std::set<unsigned> onScreen;
    const std::size_t many = engine::MaterialIcons::KeptPictures + 4;
    for (std::size_t i = 0; i < many; ++i) onScreen.insert(icons.Get(*look(0.2f + 0.001f * static_cast<float>(i))));
    EXPECT_EQ(onScreen.size(), many);
    // Later frames draw over the oldest pictures rather than making new ones.
    for (std::size_t i = 0; i < many; ++i) {
        icons.BeginFrame();
        EXPECT_EQ(onScreen.count(icons.Get(*look(0.6f + 0.001f * static_cast<float>(i)))), 1u) << i;
    }
    EXPECT_EQ(icons.Renders(), 2u + 2u * many);
}

// A rounded image is a shape, not a stretched sprite: its corners stay clear at any size, its edge blends over a
// pixel, and a capsule keeps round ends however long it is.
TEST_F(BackendTest, RoundedImagesAreCrispShapesWithSoftEdgesAndShadows) {
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto& card = Element(world, Canvas(world), {20, 20, 100, 80}).AddComponent<engine::Image>();
        card.color = {1, 1, 1, 1};
        card.rounded = true;
        card.cornerRadius = 20;
        card.shadowSize = 12;
        auto& capsule =
            Element(world, world.Find("canvas")->GetTransform(), {140, 40, 160, 20}).AddComponent<engine::Image>();
        capsule.color = {1, 0, 0, 1};
        capsule.rounded = true;
        capsule.cornerRadius = 1000;
        auto& empty =
            Element(world, world.Find("canvas")->GetTransform(), {150, 90, 0.6f, 20}).AddComponent<engine::Image>();
        empty.color = {1, 0, 0, 1};
        empty.rounded = true;
        empty.cornerRadius = 1000;
    });
    const engine::FrameImage image = Frame();
    EXPECT_TRUE(Near(image.At(70, 60), {1, 1, 1})) << "filled inside";
    EXPECT_TRUE(Near(image.At(70, 98), {1, 1, 1})) << "and right up to a straight edge";
    EXPECT_TRUE(Near(image.At(22, 98), Background)) << "a round corner leaves the rectangle's corner clear";
    // A pixel the round corner's arc crosses, about two thirds inside.
    const Color edge = image.At(26, 94);
    EXPECT_GT(edge.r, Background.r + 0.3f) << "the edge is blended";
    EXPECT_LT(edge.r, 0.95f) << "not hard";
    EXPECT_LT(Brightness(image.At(70, 16)), Brightness(Background)) << "a soft shadow falls below";
    EXPECT_TRUE(Near(image.At(70, 125), Background)) << "and fades out";
    EXPECT_TRUE(Near(image.At(220, 50), {1, 0, 0})) << "the capsule's middle";
    EXPECT_TRUE(Near(image.At(141, 41), Background)) << "its ends are round";
    EXPECT_TRUE(Near(image.At(150, 50), {1, 0, 0}));
    for (const int x : {149, 150, 151})
        EXPECT_TRUE(Near(image.At(x, 100), Background)) << "a fill just starting shows no sliver";
}

// The box around what differs from the background inside a region of the frame.
struct Ink {
    int left = INT_MAX, right = -1, bottom = INT_MAX, top = -1;
};

Ink InkIn(const engine::FrameImage& image, engine::Rect region, Color background) {
    Ink ink;
    for (int y = static_cast<int>(region.YMin()); y < static_cast<int>(region.YMax()); ++y) {
        for (int x = static_cast<int>(region.XMin()); x < static_cast<int>(region.XMax()); ++x) {
            if (Near(image.At(x, y), background, 0.2f)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
        }
    }
    return ink;
}

TEST_F(BackendTest, TextLabelsAreDrawnInsideTheirRectanglesWithTheirAlignment) {
    struct Case {
        engine::TextAlignment alignment;
        // Where the ink sits in the room the box leaves beside it: 0 hugs the left, 1 the right.
        float share;
        engine::Rect box;
    };
    const Case cases[] = {{engine::TextAlignment::Left, 0.0f, {20, 300, 230, 60}},
                          {engine::TextAlignment::Center, 0.5f, {20, 200, 230, 60}},
                          {engine::TextAlignment::Right, 1.0f, {20, 100, 230, 60}}};
    test.Load([&](engine::World& world) {
        AddCamera(world);
        engine::RectTransform& canvas = Canvas(world);
        for (const Case& c : cases) {
            auto& text = Element(world, canvas, c.box).AddComponent<engine::Text>();
            text.SetText("Squish \xC3\xA9");
            text.fontSize = 32;
            text.alignment = c.alignment;
            text.color = Color::White();
        }
    });
    const engine::FrameImage image = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // The band around the box shows whether ink strays outside it.
        const engine::Rect band{c.box.x - 15, c.box.y - 15, c.box.width + 30, c.box.height + 30};
        const Ink ink = InkIn(image, band, Background);
        ASSERT_GE(ink.right, 0) << "no ink";
        EXPECT_GE(ink.left, c.box.XMin());
        EXPECT_LT(ink.right, c.box.XMax());
        EXPECT_GE(ink.bottom, c.box.YMin());
        EXPECT_LT(ink.top, c.box.YMax());
        const float width = static_cast<float>(ink.right - ink.left + 1);
        EXPECT_GT(width, 90.0f);
        EXPECT_LT(width, 170.0f);
        EXPECT_NEAR((ink.bottom + ink.top) * 0.5f, c.box.Center().y, 6.0f);
        EXPECT_NEAR(static_cast<float>(ink.left) - c.box.XMin(), (c.box.width - width) * c.share, 6.0f);
    }
}

// Sixty-two distinct letters and digits: at this size the atlas holds about half of them at once.
constexpr const char* ManyGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int ManyGlyphsSize = 200;

TEST_F(BackendTest, LabelsWithMoreGlyphsThanTheAtlasHoldsAreDrawnToTheirLastGlyph) {
    struct Case {
        const char* name;
        engine::TextAlignment alignment;
        engine::Rect box;
        // The part of the label the screen shows: its first glyphs, or its last.
        engine::Rect visible;
    };
    const Case cases[] = {
        {"first glyphs", engine::TextAlignment::Left, {10, 260, 20000, 220}, {10, 260, 260, 220}},
        {"last glyphs", engine::TextAlignment::Right, {-19740, 20, 20000, 220}, {0, 20, 260, 220}},
    };
    test.Load([&](engine::World& world) {
        AddCamera(world);
        engine::RectTransform& canvas = Canvas(world);
        for (const Case& c : cases) {
            auto& text = Element(world, canvas, c.box).AddComponent<engine::Text>();
            text.SetText(ManyGlyphs);
            text.fontSize = ManyGlyphsSize;
            text.alignment = c.alignment;
            text.color = Color::White();
        }
    });
    // The second frame starts from an atlas the first one left full.
    for (int frame = 0; frame < 2; ++frame) {
        const engine::FrameImage image = Frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Ink ink = InkIn(image, c.visible, Background);
            ASSERT_GE(ink.right, 0) << "no ink in frame " << frame;
            EXPECT_GT(ink.right - ink.left, 150) << "frame " << frame;
        }
    }
}

// A copy of the system font whose outlines are overwritten: the file still opens, but no glyph with an
// outline renders.
std::filesystem::path DamagedFont(const squish::testing::TemporaryFolder& folder) {
    const std::optional<std::filesystem::path> system = engine::FontAtlas::FindSystemFont();
    if (!system) return {};
    std::ifstream in(*system, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto number = [&](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return value;
    };
    const std::uint32_t tables = number(4, 2);
    for (std::uint32_t table = 0; table < tables; ++table) {
        const std::size_t record = 12 + 16 * table;
        if (bytes.compare(record, 4, "glyf") != 0) continue;
        std::fill_n(bytes.begin() + number(record + 8, 4), number(record + 12, 4), '\x7f');
        folder.Write("damaged.ttf", bytes);
        return folder.File("damaged.ttf");
    }
    return {};
}

TEST_F(BackendTest, GlyphsADamagedFontCantRenderAreDrawnAsBoxes) {
    const squish::testing::TemporaryFolder folder;
    const std::filesystem::path font = DamagedFont(folder);
    if (font.empty()) GTEST_SKIP() << "no system font to damage";
    engine::BackendSettings settings;
    settings.width = Width;
    settings.height = Height;
    settings.headless = true;
    settings.sound = false;
    settings.fontFile = font.string();
    Open(settings);
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto& text = Element(world, Canvas(world), {20, 200, 230, 60}).AddComponent<engine::Text>();
        // The space has no outline and renders; the letters around it do not.
        text.SetText("A B");
        text.fontSize = 40;
        text.color = Color::White();
    });
    const engine::FrameImage image = Frame();
    const Ink ink = InkIn(image, {0, 180, Width, 100}, Background);
    ASSERT_GE(ink.right, 0) << "no ink";
    // Two boxes with a space between them.
    EXPECT_GT(ink.right - ink.left, 40);
    EXPECT_GT(ink.top - ink.bottom, 20);
}

}  // namespace

namespace {

TEST_F(BackendTest, ScreenshotsAskedOfTheWorldArePngFilesOfTheFrameAndFailedWritesAreReported) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "backend_screenshots";
    std::filesystem::remove_all(folder);
    test.World().Get<engine::Application>().SetDataPath(folder);
    // What the platform is handed on (the browser build downloads it): written files only.
    std::vector<std::string> saved;
    test.World().Get<engine::ScreenCapture>().SetOnSaved(
        [&](const engine::ScreenCapture::Request& request) { saved.push_back(request.FileName); });
    test.Load([&](engine::World& world) {
        AddCamera(world);
        AddMesh(world, Square(2.0f), Plain({0.9f, 0.8f, 0.1f, 1}), {0, 0, 0});
    });
    test.World().Get<engine::ScreenCapture>().CaptureScreenshot("ScreenShot_0.png");
    test.Step();

    std::ifstream in(folder / "ScreenShot_0.png", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // The header's width and height, big-endian.
    const auto word = [&](std::size_t at) {
        return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    };
    EXPECT_EQ(word(16), Width);
    EXPECT_EQ(word(20), Height);

    std::filesystem::remove_all(folder);
    test.World().Get<engine::ScreenCapture>().CaptureScreenshot("ScreenShot_1.png");
    test.Step();
    EXPECT_TRUE(test.Log().Contains("ScreenShot_1.png can't be written"))
        << ::testing::PrintToString(test.Log().Errors());
    EXPECT_EQ(saved, std::vector<std::string>{"ScreenShot_0.png"});
}

}  // namespace

namespace {

// Draws through the immediate-mode pass, whose rectangles count rows from the top of the screen.
class GuiPainter : public engine::Component {
public:
    engine::TextureRef texture;

protected:
    void OnGUI() override {
        engine::Gui& gui = GetWorld().Get<engine::Gui>();
        // A 2 x 2 texture fitted into a wide rectangle keeps its square shape, centred.
        gui.DrawTexture({10, 10, 120, 40}, texture, engine::ScaleMode::ScaleToFit);
        gui.DrawTextureDirect({200, 400, 40, 40}, texture);
        engine::GuiStyle style;
        style.fontSize = 24;
        style.alignment = engine::GuiAnchor::LowerRight;
        gui.Label({10, 200, 250, 100}, "60.0 FPS", style);
    }
};

TEST_F(BackendTest, ImmediateModeDrawsFromTheTopLeftWithItsScaleModesAndAnchors) {
    test.Load([&](engine::World& world) {
        AddCamera(world).GetGameObject().AddComponent<GuiPainter>().texture = Quadrants();
    });
    const engine::FrameImage image = Frame();
    const auto top = [&](int x, int yFromTop) { return image.At(x, Height - 1 - yFromTop); };
    // Fitted: 40 x 40 in the middle of 10..130, so 50..90; red at its top left, white at its bottom right.
    EXPECT_TRUE(Near(top(55, 15), {1, 0, 0})) << ::testing::PrintToString(top(55, 15));
    EXPECT_TRUE(Near(top(85, 45), {1, 1, 1}));
    EXPECT_TRUE(Near(top(45, 30), Background));
    EXPECT_TRUE(Near(top(95, 30), Background));
    // Stretched over its rectangle near the bottom of the screen.
    EXPECT_TRUE(Near(top(205, 435), {0, 0, 1}));
    EXPECT_TRUE(Near(top(235, 405), {0, 1, 0}));
    // The label sits in the lower right corner of its rectangle.
    const Ink ink = InkIn(image, {10, static_cast<float>(Height - 300), 250, 100}, Background);
    ASSERT_GE(ink.right, 0);
    EXPECT_GT(ink.left, 130);
    EXPECT_GT(ink.right, 245);
    EXPECT_LT(ink.bottom, Height - 300 + 15);
}

TEST_F(BackendTest, ParticlesAreDrawnAsSpotsAroundTheirPivot) {
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto& particles = Element(world, Canvas(world), {100, 200, 20, 20}).AddComponent<engine::ParticleSystem>();
        particles.burstCount = 40;
        particles.startSpeedMin = particles.startSpeedMax = 600;
        particles.gravity = {0, 0};
        particles.startSize = particles.endSize = 12;
        particles.startColor = particles.endColor = {1, 1, 0, 1};
        particles.startLifetime = 10;
        particles.playOnAwake = true;
    });
    test.Step(5);
    const engine::FrameImage image = Frame();
    // After six frames at 600 units a second the ring has a radius of 60 around the pivot, the element's
    // bottom left corner at 100, 200.
    const Ink ink = InkIn(image, {0, 0, Width, Height}, Background);
    ASSERT_GE(ink.right, 0);
    EXPECT_NEAR((ink.left + ink.right) * 0.5f, 100.0f, 3.0f);
    EXPECT_NEAR((ink.bottom + ink.top) * 0.5f, 200.0f, 3.0f);
    EXPECT_NEAR((ink.right - ink.left) * 0.5f, 60.0f + 6.0f, 6.0f);
    EXPECT_TRUE(Near(image.At(100, 200), Background));
}

TEST_F(BackendTest, TextIsSetWithTheFontsKerning) {
    // The same letters, once paired so that every neighbour is a kerned pair and once with a single pair: the
    // kerned line ends up narrower, where advances alone would make them equally wide.
    const char* lines[] = {"AVAVAVAV", "AAAAVVVV"};
    test.Load([&](engine::World& world) {
        AddCamera(world);
        engine::RectTransform& canvas = Canvas(world);
        float y = 300;
        for (const char* line : lines) {
            auto& text = Element(world, canvas, {10, y, 250, 60}).AddComponent<engine::Text>();
            text.SetText(line);
            text.fontSize = 32;
            text.alignment = engine::TextAlignment::Left;
            text.color = Color::White();
            y -= 100;
        }
    });
    const engine::FrameImage image = Frame();
    const Ink kerned = InkIn(image, {0, 290, 270, 80}, Background);
    const Ink plain = InkIn(image, {0, 190, 270, 80}, Background);
    ASSERT_GE(kerned.right, 0) << "no ink";
    ASSERT_GE(plain.right, 0) << "no ink";
    EXPECT_LT(kerned.right - kerned.left, plain.right - plain.left - 6);
}

class GlyphSourcesTest : public BackendTest {
protected:
    // The labels' frame drawn with text from the font rasterized as drawn, or from a baked glyph atlas.
    engine::FrameImage LabelsFrame(const std::string& bakedFolder,
                                   const std::vector<std::pair<std::string, int>>& labels) {
        engine::BackendSettings settings;
        settings.width = Width;
        settings.height = Height;
        settings.headless = true;
        settings.sound = false;
        settings.bakedFontFolder = bakedFolder;
        Open(settings);
        test.Load([&](engine::World& world) {
            AddCamera(world);
            engine::RectTransform& canvas = Canvas(world);
            float y = 400;
            for (const auto& [line, size] : labels) {
                auto& text = Element(world, canvas, {10, y, 250, 70}).AddComponent<engine::Text>();
                text.SetText(line);
                text.fontSize = size;
                text.alignment = engine::TextAlignment::Left;
                text.color = Color::White();
                y -= 90;
            }
        });
        return Frame();
    }
};

TEST_F(GlyphSourcesTest, TextFromTheBakedAtlasCoversWhatTheRasterizedFontCovers) {
    // A baked size, sizes between baked ones (drawn scaled down from the next), and the toy's gear.
    const std::vector<std::pair<std::string, int>> labels = {
        {"Level 12 AVATAR", 24}, {"Mint Jelly To", 31}, {"Squish away!", 44}, {"\u2699 \u221e", 52}};
    const engine::FrameImage rasterized = LabelsFrame("", labels);
    const engine::FrameImage baked = LabelsFrame(squish::testing::BuildPaths::GlyphAtlas(), labels);
    EXPECT_TRUE(test.Log().Errors().empty()) << ::testing::PrintToString(test.Log().Errors());
    float y = 400;
    for (const auto& [line, size] : labels) {
        SCOPED_TRACE(line);
        const engine::Rect region{0, y - 10, Width, 90};
        const Ink expected = InkIn(rasterized, region, Background);
        const Ink actual = InkIn(baked, region, Background);
        ASSERT_GE(expected.right, 0) << "no ink";
        EXPECT_NEAR(actual.left, expected.left, 1);
        EXPECT_NEAR(actual.right, expected.right, 2);
        EXPECT_NEAR(actual.bottom, expected.bottom, 1);
        EXPECT_NEAR(actual.top, expected.top, 1);
        // As much ink, give or take the softening of a glyph scaled from another size.
        float expectedInk = 0.0f, actualInk = 0.0f;
        for (int py = static_cast<int>(region.YMin()); py < static_cast<int>(region.YMax()); ++py) {
            for (int px = 0; px < Width; ++px) {
                expectedInk += Brightness(rasterized.At(px, py)) - Brightness(Background);
                actualInk += Brightness(baked.At(px, py)) - Brightness(Background);
            }
        }
        EXPECT_NEAR(actualInk, expectedInk, expectedInk * 0.08f);
        y -= 90;
    }
}

TEST_F(GlyphSourcesTest, SteadyFramesOfTextFromTheBakedAtlasAllocateNothing) {
    // Sizes it was baked at and sizes drawn scaled from another.
    LabelsFrame(squish::testing::BuildPaths::GlyphAtlas(), {{"Level 3", 24}, {"Mint Jelly To", 31}, {"\u2699", 96}});
    test.Step(2);
    squish::testing::AllocationScope scope;
    test.Step(5);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(BackendTest, AMissingFontOrGlyphAtlasIsReportedAndTheFrameStillDrawsWithoutText) {
    const struct {
        std::string fontFile;
        std::string bakedFontFolder;
        std::string named;
    } cases[] = {
        {"/nonexistent/NoSuchFont.ttf", "", "/nonexistent/NoSuchFont.ttf"},
        {"", "/nonexistent/atlas", "/nonexistent/atlas/GlyphAtlas.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        engine::BackendSettings settings;
        settings.width = Width;
        settings.height = Height;
        settings.headless = true;
        settings.sound = false;
        settings.fontFile = c.fontFile;
        settings.bakedFontFolder = c.bakedFontFolder;
        Open(settings);
        EXPECT_TRUE(test.Log().Contains(c.named)) << ::testing::PrintToString(test.Log().Errors());
        test.Load([&](engine::World& world) {
            AddCamera(world);
            auto& image = Element(world, Canvas(world), {10, 10, 50, 50}).AddComponent<engine::Image>();
            image.color = Color::White();
            Element(world, world.Find("canvas")->GetTransform(), {100, 100, 100, 50})
                .AddComponent<engine::Text>()
                .SetText("no font");
        });
        const engine::FrameImage image = Frame();
        EXPECT_TRUE(Near(image.At(30, 30), Color::White()));
        EXPECT_TRUE(Near(image.At(150, 125), Background));
    }
}

TEST_F(BackendTest, SteadyFrameOfMeshesInterfaceAndTextAllocatesNothing) {
    engine::Mesh* mesh = nullptr;
    test.Load([&](engine::World& world) {
        AddCamera(world);
        auto owned = std::make_shared<engine::Mesh>(engine::SlimeMeshBuilder::Build({.columns = 32, .rows = 32}));
        mesh = owned.get();
        AddMesh(world, owned, Plain({0.5f, 0.8f, 0.5f, 1}), {0, 0, 0});
        engine::RectTransform& canvas = Canvas(world);
        Element(world, canvas, {10, 10, 50, 50}).AddComponent<engine::Image>().sprite =
            std::make_shared<engine::Sprite>(engine::Sprite{"quadrants", Quadrants(), {}});
        Element(world, canvas, {10, 100, 200, 50}).AddComponent<engine::Text>().SetText("Level 3");
        Element(world, canvas, {100, 10, 60, 60}).AddComponent<engine::Image>().material =
            Patterned({0.8f, 0.3f, 0.5f, 1}, engine::SurfacePattern::Swirl, Color::White());
    });
    // The material's picture is rendered in these first frames; the steady ones only draw it.
    test.Step(3);
    squish::testing::AllocationScope scope;
    for (int frame = 0; frame < 5; ++frame) {
        // The slime moves every frame, so its buffers are written again.
        mesh->VerticesForWriting()[0].z -= 0.01f;
        test.Step();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace

namespace {

// In a process of its own: one that has already run headless would have to switch drivers first.
[[noreturn]] void OpenAWindow() {
    squish::testing::TestWorld test;
    engine::BackendSettings settings;
    settings.sound = false;
    try {
        engine::Backend backend(test.World(), settings);
    } catch (const engine::EngineError& error) {
        std::cerr << error.what();
        std::exit(0);
    }
    std::cerr << "a window opened with no display to show it";
    std::exit(1);
}

TEST(BackendWindow, WithoutADisplayAWindowIsRefusedWithTheAdviceToRunHeadless) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "this machine has a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAWindow(), ::testing::ExitedWithCode(0), "use a headless run");
}

}  // namespace
