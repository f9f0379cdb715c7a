/*
 * Runs UI animation against a world that advances in fixed steps, so elapsed time is the step
 * count times the step length. Clips hold curves that drive a property of an object and events
 * that are called at set times. An Animator picks one of its controller's states from bool
 * parameters and plays that state's clip, while an Animation plays a single clip by itself. The
 * tests build clips in code, step the world and compare poses, event counts and logged messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Animation.h"
#include "engine/ui/AnimationEventReceiver.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using squish::testing::TestWorld;

std::shared_ptr<AnimationClip> ScaleClip(float from, float to, float seconds) {
    auto clip = std::make_shared<AnimationClip>();
    // The empty path aims the curve at the object that carries the animator. The curve takes time
    // and value in pairs: from at time 0, to at the end.
    clip->curves.push_back({"", AnimatedProperty::LocalScale, AnimationCurve::Linear(0, from, seconds, to)});
    return clip;
}

// A popup panel's controller: shown by default; "IsHidden" plays the hide clip, which ends with "Hidden".
engine::AnimatorControllerRef PopupController() {
    auto hide = ScaleClip(1, 0, 0.5f);
    // The event sits at the clip's very end, 0.5 s, so the object shrinks fully before it is
    // switched off.
    hide->events.push_back({0.5f, "Hidden"});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"IsHidden", false}};
    // "Shown" has no conditions and so rules nothing out. It stands last as the fallback: "Hidden"
    // must win when IsHidden is true.
    controller->states = {{"Hidden", hide, {{"IsHidden", true}}}, {"Shown", ScaleClip(0, 1, 0.25f), {}}};
    return controller;
}

// Deactivates its object when the hide animation says so, counting the calls.
class HideOnEvent : public engine::Component, public engine::AnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view name) override {
        // False means the event was not handled here. An event that nobody handles is logged as
        // having no receiver, and a later test relies on that.
        if (name != "Hidden") return false;
        ++calls;
        GetGameObject().SetActive(false);
        return true;
    }
    int calls = 0;
};

// Sets up a panel with an animator and an event handler in a loaded world. The pointers refer to
// objects that belong to the world, so they are good only as long as it keeps them.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            panel = &uitest::Box(world, "panel", canvas, {0, 0, 500, 500});
            animator = &panel->AddComponent<engine::Animator>();
            handler = &panel->AddComponent<HideOnEvent>();
            animator->SetController(PopupController());
        });
    }
    float Scale() const { return panel->GetTransform().LocalScale().x; }
    // At 0.05 s a step, the show clip of 0.25 s takes 5 steps and the hide clip of 0.5 s takes 10.
    TestWorld test{0.05f};
    engine::GameObject* panel = nullptr;
    engine::Animator* animator = nullptr;
    HideOnEvent* handler = nullptr;
};

TEST_F(AnimatorTest, ParametersPickTheStateWhoseClipShowsItsFirstPoseAtOnce) {
    EXPECT_EQ(animator->CurrentState(), "Shown");
    EXPECT_FLOAT_EQ(Scale(), 0.0f) << "the show clip's first pose before any frame is drawn";
    test.Step(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(animator->IsPlaying()) << "a clip that does not loop holds its end";

    // The switch happens within the call; no step is needed before the new state can be read.
    animator->SetBool("IsHidden", true);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_TRUE(animator->GetBool("IsHidden"));
    // 5 steps are 0.25 s, half of the hide clip, so the scale is half way from 1 to 0.
    test.Step(5);
    EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(test.World().NextFrameDue()) << "a playing clip keeps frames coming";
    // The remaining 0.25 s reaches the event, whose handler deactivates the panel in the middle of
    // the update. The last pose, scale 0, must still be applied.
    test.Step(5);
    EXPECT_FALSE(panel->ActiveSelf()) << "the event at the end of the hide clip deactivated the panel";
    EXPECT_EQ(handler->calls, 1);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(test.World().NextFrameDue()) << "one that has ended does not";

    panel->SetActive(true);
    animator->SetBool("IsHidden", false);
    EXPECT_FLOAT_EQ(Scale(), 0.0f) << "showing again starts from the show clip's first pose, no flash";
    // 0.5 s is twice the show clip's length and would be enough for the hide clip's event, so an
    // unchanged count shows that clip is no longer running.
    test.Step(10);
    EXPECT_EQ(handler->calls, 1);
}

TEST_F(AnimatorTest, SwappingControllersKeepsValuesAndTheSameControllerIsNotRestarted) {
    // Builds a controller whose "On" state fixes the x position, and green by its sign: 40 gives
    // green 1, -40 gives 0. "Off" holds the scale at 1 and so disturbs neither.
    auto knob = [](float x) {
        auto clip = std::make_shared<AnimationClip>();
        clip->curves.push_back({"", AnimatedProperty::AnchoredPositionX, AnimationCurve::Constant(0, 0, x)});
        clip->curves.push_back({"", AnimatedProperty::ColorG, AnimationCurve::Constant(0, 0, x > 0 ? 1.0f : 0.0f)});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters = {{"isSoundEnabled", true}};
        controller->states = {{"On", clip, {{"isSoundEnabled", true}}}, {"Off", ScaleClip(1, 1, 0), {}}};
        return engine::AnimatorControllerRef(controller);
    };
    // Green starts at 0, so the 1 read further down can only come from the clip.
    panel->AddComponent<engine::Image>().color = {0, 0, 0, 1};
    const auto right = knob(40);
    const auto left = knob(-40);
    animator->SetController(right);
    EXPECT_TRUE(animator->GetBool("isSoundEnabled")) << "read as the controller's default";
    test.Step();
    EXPECT_FLOAT_EQ(uitest::AsRect(*panel).anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::Image>()->color.g, 1.0f);

    animator->SetController(left);
    EXPECT_EQ(animator->Controller(), left);
    EXPECT_FLOAT_EQ(uitest::AsRect(*panel).anchoredPosition.x, -40.0f);
    // A value set by hand acts as a marker: restarting the controller would apply its pose and put
    // -40 back.
    uitest::AsRect(*panel).anchoredPosition.x = 7;
    animator->SetController(left);
    EXPECT_FLOAT_EQ(uitest::AsRect(*panel).anchoredPosition.x, 7.0f) << "the same controller again changes nothing";

    animator->SetBool("isSoundEnabled", false);
    // The controller's default for this parameter is true, which would pick "On"; "Off" shows the
    // animator's own value was used.
    animator->SetController(right);
    EXPECT_EQ(animator->CurrentState(), "Off") << "the value set on the animator outlives the swap";
}

TEST_F(AnimatorTest, UnknownParametersAndUnheardEventsAreReported) {
    animator->SetBool("IsHiden", true);
    EXPECT_TRUE(test.Log().Contains("Animator on 'panel' has no parameter 'IsHiden'."));
    auto clip = ScaleClip(1, 1, 0.1f);
    // The handler on this panel does get asked, but it answers false to names other than "Hidden",
    // so the event counts as unheard.
    clip->events.push_back({0.0f, "Nobody"});
    auto& animation = panel->AddComponent<engine::Animation>();
    animation.clip = clip;
    test.Step();
    EXPECT_TRUE(test.Log().Contains("Animation event 'Nobody' on 'panel' has no receiver."));
}

TEST(Animation, PlaysItsDefaultClipOnAChildPathFromTheStartEachTime) {
    TestWorld test(0.1f);
    engine::Animation* animation = nullptr;
    engine::Image* badge = nullptr;
    int loops = 0;
    struct Counter : engine::Component, engine::AnimationEventReceiver {
        int* count = nullptr;
        // The name is compared first, so other events leave the count alone; the raised count is
        // not zero and therefore also reads as handled.
        bool OnAnimationEvent(std::string_view name) override { return name == "Looped" && ++*count; }
    };
    test.Load([&](engine::World& world) {
        engine::RectTransform& canvas = uitest::MakeCanvas(world);
        engine::GameObject& view = uitest::Box(world, "view", canvas, {0, 0, 100, 100});
        engine::GameObject& level = uitest::Box(world, "level", view.GetTransform(), {0, 0, 10, 10});
        badge = &uitest::Box(world, "badge", level.GetTransform(), {0, 0, 10, 10}).AddComponent<engine::Image>();
        auto clip = std::make_shared<AnimationClip>();
        // The path leads from the object with the animation down through child names, so this
        // reaches the badge two levels below the view.
        clip->curves.push_back({"level/badge", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 0, 1, 1)});
        clip->events.push_back({0.0f, "Looped"});
        animation = &view.AddComponent<engine::Animation>();
        animation->clip = clip;
        // Keeps the clip still until Play is called, so the first steps can show that nothing
        // touches the badge.
        animation->playAutomatically = false;
        view.AddComponent<Counter>().count = &loops;
    });
    test.Step(3);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(badge->color.a, 1.0f) << "untouched until played";

    // Play applies the first pose at once, which is why alpha is 0 before any step.
    ASSERT_TRUE(animation->Play());
    EXPECT_FLOAT_EQ(badge->color.a, 0.0f);
    test.Step(5);
    EXPECT_NEAR(badge->color.a, 0.5f, 1e-5f);
    // Called half way through the clip. Two more steps of 0.1 s give 0.2; had the clip merely
    // carried on, alpha would be 0.7.
    animation->Play();
    test.Step(2);
    EXPECT_NEAR(badge->color.a, 0.2f, 1e-5f) << "played again from the start";
    // 10 steps are more than the 0.8 s left, so the clip stops and holds its last value.
    test.Step(10);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(badge->color.a, 1.0f);
    EXPECT_EQ(loops, 2) << "the event at time 0 runs once per play";
}

TEST(Animation, ALoopingClipWrapsAndCallsItsEventsEveryLoop) {
    TestWorld test(0.25f);
    int calls = 0;
    struct Counter : engine::Component, engine::AnimationEventReceiver {
        int* count = nullptr;
        bool OnAnimationEvent(std::string_view) override { return ++*count; }
    };
    engine::Animation* animation = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& spinner = world.CreateGameObject("spinner");
        auto clip = std::make_shared<AnimationClip>();
        clip->loop = true;
        // Scale rises with time from 0 to 1, and the last key at 1 s sets the length of a loop.
        clip->curves.push_back({"", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, 1, 1)});
        clip->events.push_back({0.5f, "Half"});
        animation = &spinner.AddComponent<engine::Animation>();
        animation->clip = clip;
        spinner.AddComponent<Counter>().count = &calls;
    });
    test.Step(6);  // 1.5 s: two loops begun, the half-way point reached twice
    EXPECT_TRUE(animation->IsPlaying());
    // The time reported is the place within the loop: 1.5 s less one full second.
    EXPECT_NEAR(animation->Time(), 0.5f, 1e-4f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
