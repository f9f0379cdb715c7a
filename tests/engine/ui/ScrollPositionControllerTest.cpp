/*
 * Drives a scroll controller with simulated touches and checks the position it reports, counted in
 * items. The fixture builds a canvas with one viewport and records the controller's two events,
 * position changes and settled items. Tests build the scene, then set movement type, inertia and
 * snapping, as a build makes a new controller, and then drag, step the world or call the scroll
 * methods. Features not under test are switched off so that the expected positions can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollPositionController.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ScrollMovementType;
using engine::TouchPhase;
using engine::Vector2;
using squish::testing::TestWorld;

// A viewport 1000 x 400 at the canvas's bottom left; a drag across it moves 4 items, so 250 pixels is one.
class ScrollPositionControllerTest : public ::testing::Test {
protected:
    // Frames of 0.05 seconds, so 20 make a second; the speeds and waits below count on it.
    ScrollPositionControllerTest() : test(0.05f) {}

    // Each call makes a new controller, so settings made on an earlier one are lost. The recorded
    // events are not cleared here; a test that builds more than once must clear them or look at
    // the last entry.
    void Build(engine::ScrollAxis axis = engine::ScrollAxis::Horizontal) {
        test.Load([this, axis](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& viewport = uitest::Box(world, "viewport", canvas, {0, 0, 1000, 400});
            viewport.AddComponent<engine::Image>();
            controller = &viewport.AddComponent<engine::ScrollPositionController>();
            controller->axis = axis;
            // A drag over the viewport's full length moves this many items: 1000 / 4 is 250 pixels
            // an item across, 400 / 4 is 100 down.
            controller->scrollSensitivity = 4.0f;
            controller->SetDataCount(10);
            controller->OnPositionChanged.Add(
                engine::Delegate<void(float)>::Lambda(this, [this](float position) { positions.push_back(position); }));
            controller->OnItemSettled.Add(
                engine::Delegate<void(int)>::Lambda(this, [this](int item) { settled.push_back(item); }));
        });
    }

    // A finger going down at `from`, moving to `to` in even steps over `frames` frames, resting there for
    // `restFrames` frames and lifting.
    void Drag(Vector2 from, Vector2 to, int frames, int restFrames = 0) {
        // Each phase gets a frame of its own, so a drag takes `frames` + `restFrames` + 2 steps.
        // The last move lands exactly on `to`, and the lift adds no movement.
        test.QueueTouch(0, from, TouchPhase::Began);
        test.Step();
        for (int i = 1; i <= frames; ++i) {
            test.QueueTouch(0, from + (to - from) * (static_cast<float>(i) / frames), TouchPhase::Moved);
            test.Step();
        }
        for (int i = 0; i < restFrames; ++i) {
            test.QueueTouch(0, to, TouchPhase::Stationary);
            test.Step();
        }
        test.QueueTouch(0, to, TouchPhase::Ended);
        test.Step();
    }

    TestWorld test;
    engine::ScrollPositionController* controller = nullptr;
    std::vector<float> positions;
    std::vector<int> settled;
};

TEST_F(ScrollPositionControllerTest, ContentFollowsTheFingerAlongItsAxis) {
    struct Case {
        engine::ScrollAxis axis;
        Vector2 from, to;
        float expected;
    };
    // Moving 500 pixels left gives 500 / 250 = 2 items. Moving 250 right asks for -1 and is held
    // at 0, with the 100 pixels of upward drift ignored by a horizontal list.
    for (const Case& c : {Case{engine::ScrollAxis::Horizontal, {800, 200}, {300, 200}, 2.0f},
                          Case{engine::ScrollAxis::Horizontal, {300, 200}, {550, 300}, 0.0f},  // clamped below 0
                          Case{engine::ScrollAxis::Vertical, {500, 390}, {500, 290}, 1.0f}}) {
        positions.clear();
        Build(c.axis);
        controller->movementType = ScrollMovementType::Clamped;
        controller->inertia = false;
        controller->snap.enable = false;
        Drag(c.from, c.to, 4);
        // The vertical viewport is 400 high: 100 pixels down is one item.
        EXPECT_FLOAT_EQ(controller->Position(), c.expected) << static_cast<int>(c.axis);
        // A drag held at the end the list already rests on changes nothing, so no event is sent.
        EXPECT_EQ(positions.empty(), c.expected == 0.0f) << "the position-changed event reports each move";
        if (!positions.empty()) {
            EXPECT_FLOAT_EQ(positions.back(), c.expected);
        }
    }
}

TEST_F(ScrollPositionControllerTest, InertiaCoastsOnAfterReleaseWithDecayingSpeed) {
    Build();
    controller->snap.enable = false;
    controller->movementType = ScrollMovementType::Unrestricted;
    // That is 0.4 items a frame or 8 a second; the check below asks for just over 3, leaving room
    // for how the speed is measured.
    Drag({900, 200}, {400, 200}, 5);  // two items in a quarter of a second
    const float released = controller->Position();
    EXPECT_GT(controller->Velocity(), 3.0f);

    std::vector<float> steps;
    for (int frame = 0; frame < 40; ++frame) {
        const float before = controller->Position();
        test.Step();
        steps.push_back(controller->Position() - before);
    }
    EXPECT_GT(controller->Position(), released + 1.0f);
    for (std::size_t i = 1; i < 20; ++i) EXPECT_LT(steps[i], steps[i - 1]) << "frame " << i;
    EXPECT_GT(steps.back(), 0.0f);
    // Speed after one second of coasting is the deceleration rate times the speed before it.
    const float v0 = steps[0], v20 = steps[20];
    EXPECT_NEAR(v20 / v0, controller->decelerationRate, 0.005f);

    controller->inertia = false;
    Drag({900, 200}, {400, 200}, 5);
    const float stopped = controller->Position();
    test.Step(5);
    EXPECT_FLOAT_EQ(controller->Position(), stopped) << "no inertia: it stops where the finger let go";
}

TEST_F(ScrollPositionControllerTest, EndsAreElasticClampedOrOpen) {
    struct Case {
        ScrollMovementType type;
        float whileDraggingMin, whileDraggingMax, afterwards;
    };
    // Dragging 500 pixels to the right from item 0 asks for position -2.
    for (const Case& c :
         {Case{ScrollMovementType::Elastic, -1.0f, -0.1f, 0.0f}, Case{ScrollMovementType::Clamped, 0.0f, 0.0f, 0.0f},
          Case{ScrollMovementType::Unrestricted, -2.0f, -2.0f, -2.0f}}) {
        Build();
        controller->movementType = c.type;
        controller->inertia = false;
        controller->snap.enable = false;
        // The touches are queued by hand instead of through Drag, because the position has to be
        // read while the finger is still down.
        test.QueueTouch(0, {200, 200}, TouchPhase::Began);
        test.Step();
        test.QueueTouch(0, {700, 200}, TouchPhase::Moved);
        test.Step();
        // The elastic end gives way by less than the finger asks, somewhere between 0.1 and 1
        // item; the clamped one does not move, and the open one follows all the way to -2.
        EXPECT_GE(controller->Position(), c.whileDraggingMin) << static_cast<int>(c.type);
        EXPECT_LE(controller->Position(), c.whileDraggingMax) << static_cast<int>(c.type);
        const float pulled = controller->Position();
        test.QueueTouch(0, {700, 200}, TouchPhase::Ended);
        test.Step(2);
        if (c.type == ScrollMovementType::Elastic) {
            EXPECT_GT(controller->Position(), pulled) << "coming back";
            EXPECT_LT(controller->Position(), 0.0f) << "but not at once";
        }
        test.StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(controller->Position(), c.afterwards) << static_cast<int>(c.type);
    }
}

TEST_F(ScrollPositionControllerTest, ReleasedPositionSnapsToTheNearestItemAndSettlesOnce) {
    Build();
    controller->inertia = false;
    // 575 pixels at 250 an item.
    Drag({900, 200}, {325, 200}, 3);  // 2.3 items
    EXPECT_FLOAT_EQ(controller->Position(), 2.3f);
    EXPECT_TRUE(settled.empty()) << "nothing settles while the finger is down";
    test.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(controller->Position(), 2.0f);
    EXPECT_EQ(settled, std::vector<int>{2});

    // A fling: it coasts, slows below the snap threshold and settles on the item it is nearest then.
    controller->inertia = true;
    settled.clear();
    // 300 pixels are 1.2 items, so the finger lets go at about 3.2. Snapping from there would
    // settle on 3; settling beyond 3 shows that the list coasted first.
    Drag({900, 200}, {600, 200}, 2);
    test.StepSeconds(3.0f);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_FLOAT_EQ(controller->Position(), static_cast<float>(settled[0]));
    EXPECT_GT(settled[0], 3);
}

TEST_F(ScrollPositionControllerTest, ScrollToFollowsACubicEaseInOutAndSettlesAtTheEnd) {
    Build();
    // Twenty items leave room for the scroll to 10 and make 19 the last item, where the request
    // for 25 ends up.
    controller->SetDataCount(20);
    controller->ScrollTo(10, 1.0f);
    EXPECT_FLOAT_EQ(controller->Position(), 0.0f) << "it moves at the steps, not at the call";
    const float expected[] = {0.625f, 5.0f, 9.375f, 10.0f};  // 4t^3, then 1 - (2 - 2t)^3 / 2
    for (const float position : expected) {
        // Checked before each step, the last included, so settling can come only with the step
        // that reaches the target.
        EXPECT_TRUE(settled.empty());
        // The controller is stepped directly, in quarters of the duration, instead of by the
        // world's frames. At a quarter 4 x 0.25^3 is 0.0625, or 0.625 of the ten items.
        controller->Step(0.25f);
        EXPECT_FLOAT_EQ(controller->Position(), position);
    }
    EXPECT_EQ(settled, std::vector<int>{10});
    controller->Step(0.25f);
    EXPECT_EQ(settled, std::vector<int>{10}) << "settles once";

    // A second scroll-to replaces the first: only the last one settles. Duration 0 lands at the next step.
    controller->ScrollTo(3, 1.0f);
    controller->Step(0.25f);
    controller->ScrollTo(25, 0.0f);  // kept inside the list
    controller->Step(0.0f);
    EXPECT_FLOAT_EQ(controller->Position(), 19.0f);
    // Item 3 is missing: a scroll that is replaced on its way never settles.
    EXPECT_EQ(settled, (std::vector<int>{10, 19}));
}

TEST_F(ScrollPositionControllerTest, UnrestrictedEndsSettleOnTheWrappedItem) {
    Build();
    controller->movementType = ScrollMovementType::Unrestricted;
    controller->ScrollTo(-3, 0.0f);
    test.Step();
    EXPECT_FLOAT_EQ(controller->Position(), -3.0f);
    // The position stays at -3, but the event names a real item: -3 + 10 = 7.
    EXPECT_EQ(settled, std::vector<int>{7});
}

TEST_F(ScrollPositionControllerTest, AGoingRoundListScrollsTheShortWayAndForwardOnATie) {
    struct Case {
        float from;
        int index;
        float expected;
    };
    // Twelve items: positions index + 12k all show the item.
    for (const Case c : {Case{0.0f, 11, -1.0f}, Case{0.0f, 1, 1.0f}, Case{0.0f, 6, 6.0f}, Case{0.0f, 7, -5.0f},
                         Case{-1.0f, 5, 5.0f}, Case{25.0f, 0, 24.0f}, Case{-13.4f, 10, -14.0f}, Case{2.5f, 2, 2.0f}}) {
        Build();
        controller->movementType = ScrollMovementType::Unrestricted;
        controller->SetDataCount(12);
        controller->SetPosition(c.from);
        controller->ScrollTo(c.index, 0.0f);
        controller->Step(0.0f);
        EXPECT_FLOAT_EQ(controller->Position(), c.expected) << "from " << c.from << " to item " << c.index;
        ASSERT_FALSE(settled.empty());
        // Earlier cases left their items in the list, so the last entry counts; it is the item's
        // index, not the position.
        EXPECT_EQ(settled.back(), c.index);
    }
}

}  // namespace
