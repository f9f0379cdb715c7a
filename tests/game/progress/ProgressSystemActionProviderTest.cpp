/*
 * Checks how finger movements become squishing time: a frame counts once, however many fingers
 * move, and only if a movement is large enough in the screen plane. Fingers raises the input's
 * event, the provider listens to that input, and ProgressSystem adds up the time. Frame runs one
 * step and returns the time gained, which is what the tests compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/GameDataRepository.h"
#include "game/progress/ProgressSystem.h"
#include "game/progress/ProgressSystemActionProvider.h"
#include "game/slime/MeshDeformerInput.h"
#include "tests/game/progress/ProgressFixtures.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;

// Stands in for the touch pass: raises the input's OnInput with this frame's finger movements.
class Fingers : public engine::Component {
public:
    MeshDeformerInput* input = nullptr;
    // Kept from frame to frame until Frame replaces them.
    std::vector<Vector3> movements;

protected:
    void Update() override {
        for (const Vector3& movement : movements) input->OnInput.Invoke(movement);
    }
};

struct SquishScene {
    squish::testing::ScopedPreferences preferences;
    // A quarter of a second is exact in binary, as are the sums built on it here, so the tests can
    // compare times with plain equality.
    squish::testing::TestWorld test{0.25f};
    ProgressSystem* system = nullptr;
    Fingers* fingers = nullptr;

    SquishScene() {
        // Halfway through level 1: no level change gets in the way.
        GameDataRepository<ProgressSystemValues>::SaveInt(ProgressSystemValues::CurrentLevel, 1);
        // 1500 of 10000 s on a straight line with ten levels gives 0.15 * 10 = 1.5, which is level
        // 1, half full. Both values must be stored before the load below, so that the system
        // starts from them.
        GameDataRepository<ProgressSystemValues>::SaveFloat(ProgressSystemValues::CurrentProgress, 1500.0f);
        test.Load([this](engine::World& world) {
            auto& viewObject = world.CreateGameObject("progressView");
            viewObject.AddComponent<squish::testing::RecordingProgressView>();
            auto& slime = world.CreateGameObject("slime");
            auto& input = slime.AddComponent<MeshDeformerInput>();
            fingers = &slime.AddComponent<Fingers>();
            fingers->input = &input;
            system = &world.CreateGameObject("progress").AddComponent<ProgressSystem>();
            system->config = {
                .maxLevel = 10, .maxTime = 10000, .progressSpeed = engine::AnimationCurve::Linear(0, 0, 1, 1)};
            system->View = &viewObject;
            auto& provider = world.CreateGameObject("progressInput").AddComponent<ProgressSystemActionProvider>();
            provider.InputComponent = &input;
            provider.ProgressSystem = system;
        });
        // Lets the components start before the first measurement, with no movements to report yet.
        test.Step();
    }

    // Squishing time added by one frame with these movements.
    float Frame(std::vector<Vector3> movements) {
        fingers->movements = std::move(movements);
        const float before = system->ProgressTime();
        test.Step();
        return system->ProgressTime() - before;
    }
};

TEST(ProgressSystemActionProvider, TenFingersInOneFrameAddOneFrameTime) {
    SquishScene scene;
    // Ten events in one frame give 0.25 s, not 2.5 s.
    EXPECT_EQ(scene.Frame(std::vector<Vector3>(10, Vector3{0.01f, 0.02f, 0})), 0.25f);
    EXPECT_EQ(scene.Frame(std::vector<Vector3>(10, Vector3{0.01f, 0.02f, 0})), 0.25f) << "and again next frame";
}

TEST(ProgressSystemActionProvider, OnlyMovementInTheScreenPlaneAtTheThresholdCounts) {
    SquishScene scene;
    struct Case {
        const char* what;
        Vector3 movement;
        float added;
    };
    // The threshold is a length in x and y of 0.002: 0.0012 and 0.0016 give exactly that and
    // count, while 0.001 and 0.0015 give about 0.0018 and do not. The 5 along z is ignored however
    // large it is.
    const Case cases[] = {
        {"along z alone", {0, 0, 5}, 0.0f},
        {"below the threshold", {0.001f, 0.0015f, 0}, 0.0f},
        {"exactly at the threshold", {0.0012f, 0.0016f, 0}, 0.25f},
        {"a resting finger", {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Frame({c.movement}), c.added) << c.what;
    // A resting finger reported first must not use up the frame for the moving one after it.
    EXPECT_EQ(scene.Frame({Vector3{}, Vector3{0.01f, 0, 0}}), 0.25f) << "the moving finger counts";
}

}  // namespace
