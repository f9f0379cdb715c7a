/*
 * Runs small motion components and a background painter in a test world and compares the resulting
 * transforms or draw commands with values worked out by hand. A scene is built inside Load, which
 * also hands out pointers to its objects; frames are then stepped so that the components start and
 * update. The numbers are chosen so that one frame gives a round result, such as half the
 * remaining way. PositionState and FollowTransform are tested together, since the first changes
 * the start position of the second, and the follower then moves the object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "game/unplaced/Background.h"
#include "game/unplaced/FollowTransform.h"
#include "game/unplaced/LookAtTarget.h"
#include "game/unplaced/PositionState.h"
#include "game/unplaced/Rotator.h"
#include "game/unplaced/Scaler.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;
using squish::testing::TestWorld;

// Used both as frame time and as fixed time, so a follow speed times this value is the fraction
// covered per step: 25 * 0.02 = 0.5.
constexpr float step = 0.02f;

// One physics step per frame, so a frame is exactly one easing step of the follower.
struct OneFixedStepPerFrame : TestWorld {
    OneFixedStepPerFrame() : TestWorld(step) { World().GetTime().SetFixedDeltaTime(step); }
};

TEST(FollowTransform, EasesAFractionOfTheRemainingWayPerStepAndNeverOvershoots) {
    struct Case {
        float followSpeed;
        float fraction;  // of the remaining way per step
    };
    // The fraction is followSpeed * step limited to 1. Speed 50 gives exactly 1 and arrives in one
    // step; speed 200 gives 4, which without the limit would throw the follower past the goal;
    // speed 0 leaves it where it was placed.
    for (const Case c : {Case{25.0f, 0.5f}, Case{50.0f, 1.0f}, Case{200.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        OneFixedStepPerFrame test;
        engine::Transform* object = nullptr;
        test.Load([&](engine::World& world) {
            engine::GameObject& target = world.CreateGameObject("Target");
            target.GetTransform().SetPosition({10, 0, 0});
            engine::GameObject& follower = world.CreateGameObject("Follower");
            follower.GetTransform().SetPosition({1, 2, 0});
            auto& follow = follower.AddComponent<FollowTransform>();
            follow.targetTransform = &target.GetTransform();
            follow.followSpeed = c.followSpeed;
            object = &follower.GetTransform();
        });
        // The placed position is the offset, so the goal is the target's position plus it.
        const Vector3 goal{11, 2, 0};
        test.Step();  // the first frame only starts the follower
        for (int k = 1; k <= 5; ++k) {
            test.Step();
            // The follower starts 10 units short in x, as 11 - 1 = 10. At fraction 0.5 the
            // distance left is 5, 2.5, 1.25 and so on; at fraction 1 it is 0 from the first step.
            const float remaining = 10.0f * std::pow(1.0f - c.fraction, static_cast<float>(k));
            EXPECT_NEAR(goal.x - object->Position().x, remaining, 1e-4f) << c.followSpeed << " step " << k;
            EXPECT_LE(object->Position().x, goal.x);
            // The target has y = 0, so y = 2 comes from the offset alone and must not drift while
            // x is easing.
            EXPECT_FLOAT_EQ(object->Position().y, goal.y);
        }
    }
}

TEST(FollowTransform, AttachedFollowerSnapsToTheMovingTargetEveryStep) {
    OneFixedStepPerFrame test;
    engine::Transform *target = nullptr, *object = nullptr;
    FollowTransform* follow = nullptr;
    test.Load([&](engine::World& world) {
        target = &world.CreateGameObject("Target").GetTransform();
        engine::GameObject& follower = world.CreateGameObject("Follower");
        follower.GetTransform().SetPosition({0, 3, 0});
        follow = &follower.AddComponent<FollowTransform>();
        follow->targetTransform = target;
        // With speed 0 the easing would never move the object, so any movement seen below comes
        // from isAttached.
        follow->followSpeed = 0.0f;
        follow->isAttached = true;
        object = &follower.GetTransform();
    });
    // The offset (0, 3, 0) is taken while the target is still at the origin. Moving the target
    // before this first frame would mix its movement into the setup.
    test.Step();
    for (const Vector3 at : {Vector3{4, 0, 0}, Vector3{-2, 1, 5}}) {
        target->SetPosition(at);
        test.Step();
        EXPECT_EQ(object->Position(), at + Vector3(0, 3, 0));
    }
    // Snap applies the new offset at once, without a frame in between: the target's last position
    // (-2, 1, 5) plus (1, 1, 1) is (-1, 2, 6).
    follow->SetStartPosition({1, 1, 1});
    follow->Snap();
    EXPECT_EQ(object->Position(), Vector3(-1, 2, 6));
}

// Holds a mover, a marker for its active position and, on request, a follower on the mover. The
// pointers refer to objects of the world inside test, so they are valid only as long as the scene
// lives. Without a follower, follow stays null and must not be read.
struct PositionStateScene {
    TestWorld test{0.1f};
    PositionState* state = nullptr;
    FollowTransform* follow = nullptr;
    engine::Transform* object = nullptr;

    // Rest at y = 1, active at y = 5; with rate 5 at frame time 0.1 each frame covers half the remaining way.
    explicit PositionStateScene(bool withFollower) {
        test.Load([&](engine::World& world) {
            engine::GameObject& marker = world.CreateGameObject("Active");
            marker.GetTransform().SetPosition({0, 5, 0});
            engine::GameObject& mover = world.CreateGameObject("Mover");
            mover.GetTransform().SetPosition({0, 1, 0});
            if (withFollower) {
                follow = &mover.AddComponent<FollowTransform>();
                follow->targetTransform = &world.CreateGameObject("Anchor").GetTransform();
                // Attached, the follower places the object at anchor plus offset without easing of
                // its own, so the glide measured in the tests is that of PositionState alone. The
                // anchor stays at the origin, which makes the object's position equal to the
                // offset.
                follow->isAttached = true;
            }
            state = &mover.AddComponent<PositionState>();
            state->activeStateTransform = &marker.GetTransform();
            state->interpolationSpeed = 5.0f;
            object = &mover.GetTransform();
        });
        // Gives the components their first frame with the mover still at y = 1, before a test
        // calls Activate.
        test.Step();
    }
};

TEST(PositionState, ActivateGlidesTheOffsetToTheActivePositionAndBackToRest) {
    PositionStateScene scene(true);
    scene.state->Activate(true);
    // From 1 towards 5 the distance left halves each frame: 4 becomes 2, 1 and 0.5, which gives y
    // = 3, 4 and 4.5.
    for (const float expected : {3.0f, 4.0f, 4.5f}) {
        scene.test.Step();
        EXPECT_NEAR(scene.follow->StartPosition().y, expected, 1e-5f);
    }
    // Halving never reaches the end exactly, but after 40 more frames the 0.5 left is far below
    // the tolerance.
    scene.test.Step(40);
    EXPECT_NEAR(scene.follow->StartPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(scene.object->Position().y, 5.0f, 1e-4f);  // the follower carries the object along

    scene.state->Activate(false);
    // The way back uses the same rate: half of the 4 units from 5 down to 1 leads to y = 3 after
    // one frame.
    scene.test.Step();
    EXPECT_NEAR(scene.follow->StartPosition().y, 3.0f, 1e-4f);
    scene.test.Step(40);
    EXPECT_NEAR(scene.follow->StartPosition().y, 1.0f, 1e-4f);
    // The glide approaches the rest height from above, so a value below 1 would mean that it
    // overshot.
    EXPECT_GE(scene.follow->StartPosition().y, 1.0f);
    EXPECT_NEAR(scene.object->Position().y, 1.0f, 1e-4f);
}

// The state acts only through a follower. When the object has none, activation leaves the
// transform untouched and logs nothing, so a missing follower is not treated as an error.
TEST(PositionState, WithoutAFollowerNothingMoves) {
    PositionStateScene scene(false);
    scene.state->Activate(true);
    scene.test.Step(10);
    EXPECT_EQ(scene.object->Position(), Vector3(0, 1, 0));
    EXPECT_TRUE(scene.test.Log().Entries().empty());
}

// Screen 1000 x 2000 under an orthographic camera that shows 5 x 10 world units: 200 pixels per unit.
struct ScalerScene {
    TestWorld test;
    Scaler* scaler = nullptr;
    engine::Transform* object = nullptr;

    // An empty vertex list leaves out the MeshFilter altogether, which is how the case without a
    // mesh is made. The object's scale (2, 3, 4) has three different values, so a change to the
    // wrong axis shows up.
    ScalerScene(std::vector<Vector3> vertices, Vector3 position, bool orthographic = true) {
        test.World().GetScreen().SetSize(1000, 2000);
        test.Load([&](engine::World& world) {
            engine::GameObject& cameraObject = world.CreateGameObject("Camera");
            cameraObject.GetTransform().SetPosition({0, 0, -10});
            auto& camera = cameraObject.AddComponent<engine::Camera>();
            camera.orthographic = orthographic;
            camera.orthographicSize = 5.0f;
            engine::GameObject& slime = world.CreateGameObject("Slime");
            slime.GetTransform().SetPosition(position);
            slime.GetTransform().SetLocalScale({2, 3, 4});
            if (!vertices.empty()) {
                auto mesh = std::make_shared<engine::Mesh>("quad");
                mesh->SetVertices(vertices);
                slime.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
            }
            slime.AddComponent<engine::MeshRenderer>();
            scaler = &slime.AddComponent<Scaler>();
            // The camera must be assigned before the frame stepped at the end of the constructor,
            // because the scaler has already done its work when the tests look at the scale.
            scaler->cam = &camera;
            object = &slime.GetTransform();
        });
        test.Step();
    }
};

const std::vector<Vector3> unitQuad{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};

TEST(Scaler, SetsTheXScaleOutrightSoTheMeshSpansTheScreenWidthOnce) {
    ScalerScene scene(unitQuad, {0, 0, 0});
    // Scaled 2 x 3 the quad spans 400 x 600 pixels from (300, 700) measured from the top left.
    const engine::Rect rect = scene.scaler->BoundsToScreenRect(engine::Bounds::MinMax({-1, -1.5f, 0}, {1, 1.5f, 0}));
    EXPECT_NEAR(rect.x, 300.0f, 1e-3f);
    EXPECT_NEAR(rect.y, 700.0f, 1e-3f);
    EXPECT_NEAR(rect.width, 400.0f, 1e-3f);
    EXPECT_NEAR(rect.height, 600.0f, 1e-3f);
    const Vector3 scale = scene.object->LocalScale();
    // The result is 1.05 * 1000 / 400 = 2.625. It replaces the former x scale of 2 and is not
    // multiplied by it, which would give 5.25; y and z keep their values.
    EXPECT_NEAR(scale.x, 1.05f * 1000.0f / 400.0f, 1e-5f);
    EXPECT_EQ(scale.y, 3.0f);
    EXPECT_EQ(scale.z, 4.0f);

    // The scale is computed once. On the smaller screen a unit is 100 pixels and the quad 262.5
    // pixels wide, so a new computation would give 1.05 * 500 / 262.5 = 2 and not the 2.625
    // expected here.
    scene.test.World().GetScreen().SetSize(500, 1000);
    scene.test.Step(3);
    EXPECT_NEAR(scene.object->LocalScale().x, 2.625f, 1e-5f);
}

// The new scale comes from a division by the projected width, so a width of zero would make it
// infinite. In these cases the scaler must keep the old scale and stay silent in the log.
TEST(Scaler, LeavesTheScaleAloneWhenTheObjectProjectsToNoWidth) {
    struct Case {
        const char* name;
        std::vector<Vector3> vertices;
        Vector3 position;
        bool orthographic;
    };
    // The flat box has both vertices at x = 0.3 and thus no width. The last quad lies at z = -20
    // behind the camera at z = -10, which is viewed in perspective because only there does depth
    // affect the projection.
    const std::vector<Case> cases{
        {"no mesh", {}, {0, 0, 0}, true},
        {"flat box", {{0.3f, -1, 0}, {0.3f, 1, 0}}, {0, 0, 0}, true},
        {"behind the camera", unitQuad, {0, 0, -20}, false},
    };
    for (const Case& c : cases) {
        ScalerScene scene(c.vertices, c.position, c.orthographic);
        EXPECT_EQ(scene.object->LocalScale(), Vector3(2, 3, 4)) << c.name;
        EXPECT_TRUE(scene.test.Log().Entries().empty()) << c.name;
    }
}

TEST(Rotator, SpinsAboutItsOwnUpAxisAtTheRatePerSecondOfFrameTime) {
    TestWorld test(0.1f);
    engine::Transform* object = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& spinner = world.CreateGameObject("Spinner");
        spinner.GetTransform().SetLocalEulerAngles({0, 0, 90});  // own up is world -x
        spinner.AddComponent<Rotator>().RotationSpeed = 90.0f;
        object = &spinner.GetTransform();
    });
    const Vector3 up = object->Up(), forward = object->Forward();
    test.Step(5);
    // The tilted up axis must stay fixed. A spin about the world's up axis would carry it away
    // from -x.
    EXPECT_LT(Vector3::Distance(object->Up(), up), 1e-5f);
    // Five frames of 0.1 seconds at 90 degrees per second make 45 degrees, so the first frame
    // already has to turn the object.
    EXPECT_NEAR(Vector3::Angle(forward, object->Forward()), 45.0f, 1e-2f);
}

TEST(LookAtTarget, FacesTheTargetWithWorldUpAndFollowsAChangedTarget) {
    TestWorld test;
    LookAtTarget* look = nullptr;
    engine::Transform *object = nullptr, *other = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& target = world.CreateGameObject("Target");
        target.GetTransform().SetPosition({3, 0, 4});
        other = &world.CreateGameObject("Other").GetTransform();
        other->SetPosition({0, 0, -2});
        engine::GameObject& looker = world.CreateGameObject("Looker");
        look = &looker.AddComponent<LookAtTarget>();
        look->SetTarget(&target.GetTransform());
        object = &looker.GetTransform();
    });
    test.Step();
    // The looker stands at the origin, so the direction to (3, 0, 4) divided by its length 5 is
    // (0.6, 0, 0.8).
    EXPECT_LT(Vector3::Distance(object->Forward(), {0.6f, 0, 0.8f}), 1e-5f);
    EXPECT_LT(Vector3::Distance(object->Up(), Vector3::Up()), 1e-5f);

    // The second target lies straight behind at (0, 0, -2). One frame is enough to face it, so the
    // turn is immediate and the target is read again after the start.
    look->SetTarget(other);
    test.Step();
    EXPECT_EQ(look->Target(), other);
    EXPECT_LT(Vector3::Distance(object->Forward(), Vector3::Back()), 1e-5f);
}

TEST(Background, PaintsTheTextureTwiceOverTheScreenItWasCreatedOn) {
    TestWorld test;
    test.World().GetScreen().SetSize(720, 1280);
    const auto texture = std::make_shared<const engine::Texture>("paper", 1, 1, std::vector<std::uint8_t>(4, 255));
    test.Load([&](engine::World& world) {
        world.CreateGameObject("Background").AddComponent<Background>()._texture = texture;
    });
    // The screen changes after Load but before the first frame. The rectangles below still measure
    // 720 x 1280, so the size is taken at creation and not at the first drawing.
    test.World().GetScreen().SetSize(1080, 1920);
    test.Step(2);

    const auto commands = test.World().Get<engine::Gui>().Commands();
    // Two frames were stepped, yet two commands are found and not four: the list holds the drawing
    // of a single frame. Their order matters too, with the blended texture first and the direct
    // one on top.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, engine::GuiCommandKind::Texture);
    EXPECT_EQ(commands[0].scaleMode, engine::ScaleMode::StretchToFill);
    EXPECT_TRUE(commands[0].alphaBlend);
    EXPECT_EQ(commands[1].kind, engine::GuiCommandKind::DirectTexture);
    for (const engine::GuiCommand& command : commands) {
        EXPECT_EQ(command.rect, engine::Rect(0, 0, 720, 1280));
        EXPECT_EQ(command.texture, texture);
    }
}

}  // namespace
