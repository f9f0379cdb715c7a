/*
 * Feeds touches into a small canvas scene frame by frame and compares the resulting pointer
 * callbacks, in order, with an expected list. Receivers on the scene's boxes append to one log
 * that the fixture owns, so a test sees the order across objects as well as within one. A touch is
 * queued first and delivered by the next step of the world; tests that check twice clear the log
 * in between. The allocation test silences the log, because building its strings would spoil the
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::PointerEvent;
using engine::TouchPhase;
using engine::Vector2;
using squish::testing::TestWorld;

// Writes what it receives as "<name>.<event>"; drags also record their delta.
class Recorder : public engine::PointerReceiver {
public:
    Recorder(std::vector<std::string>& log, bool presses, bool drags) : log(log), presses(presses), drags(drags) {}
    // Static, so one switch covers every recorder; it also outlives a test, which is why SetUp
    // turns it off again.
    static inline bool quiet = false;
    bool TakesPresses() const override { return presses; }
    bool TakesDrags() const override { return drags; }
    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerUp(const PointerEvent&) override { Write("up"); }
    void OnPointerClick(const PointerEvent&) override { Write("click"); }
    void OnBeginDrag(const PointerEvent& e) override { Write("begin", e.delta); }
    void OnDrag(const PointerEvent& e) override { Write("drag", e.delta); }
    void OnEndDrag(const PointerEvent&) override { Write("end"); }

private:
    // A delta.x of -1 means the event has no delta to show. Otherwise the x part is cut to a whole
    // number, so a begin that moved from 155 to 170 reads "list.begin(15)".
    void Write(const char* what, Vector2 delta = {-1, -1}) {
        if (quiet) return;
        std::string entry = GetGameObject().Name() + "." + what;
        if (delta.x != -1) entry += "(" + std::to_string(int(delta.x)) + ")";
        log.push_back(entry);
    }
    // Refers to the fixture's vector, which several recorders share; it is not owned here.
    std::vector<std::string>& log;
    bool presses;
    bool drags;
};

// A draggable list (x 0..600) holding a pressable item (x 100..300); a pressable panel over the right half.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::quiet = false;
        test.Load([this](engine::World& world) {
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            list = &uitest::Box(world, "list", canvas, {0, 0, 600, 400});
            list->AddComponent<engine::Image>();
            // Takes drags only, so a press on the list's bare area logs no down or up.
            list->AddComponent<Recorder>(log, false, true);
            item = &uitest::Box(world, "item", list->GetTransform(), {100, 100, 200, 200});
            item->AddComponent<engine::Image>();
            item->AddComponent<Recorder>(log, true, false);
            // Created after the list and so drawn over it; its x 250..600 overlaps the item
            // between 250 and 300.
            panel = &uitest::Box(world, "panel", canvas, {250, 0, 350, 400});
            panel->AddComponent<engine::Image>();
            panel->AddComponent<Recorder>(log, true, false);
        });
    }
    // Delivers one touch in a frame of its own. Tests that need two fingers in the same frame
    // queue them directly.
    void Touch(Vector2 at, TouchPhase phase, int finger = 0) {
        test.QueueTouch(finger, at, phase);
        test.Step();
    }
    TestWorld test;
    std::vector<std::string> log;
    engine::GameObject* list = nullptr;
    engine::GameObject* item = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheReceiverThePressBeganOn) {
    uitest::Tap(test, {150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "item.up", "item.click"}));
    log.clear();

    Touch({500, 150}, TouchPhase::Began);
    // A move of 50 pixels is past the drag threshold, but the panel has no drag receiver above it,
    // so the press survives and still gets its up.
    Touch({550, 150}, TouchPhase::Moved);
    Touch({700, 150}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.down", "panel.up"})) << "released outside: no click";
    log.clear();

    // x 700 is right of both the list and the panel, which end at 600. A press that began on
    // nothing stays unbound, so lifting over the item gives it neither up nor click.
    Touch({700, 150}, TouchPhase::Began);
    Touch({150, 150}, TouchPhase::Ended);
    EXPECT_TRUE(log.empty()) << "began on nothing";
}

TEST_F(EventSystemTest, TopmostGraphicWinsByDrawOrder) {
    uitest::Tap(test, {280, 150});  // item and panel overlap here; the panel is the later sibling
    EXPECT_EQ(log, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));
    log.clear();
    // With the panel inactive, the same point falls through to the item, whose range is 100..300.
    panel->SetActive(false);
    uitest::Tap(test, {280, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "item.up", "item.click"}));
}

// The item's press ends with an up and no click before the list gets its begin. Deltas count from
// the previous touch position, not from where the press began: 155 to 170 gives 15 for both the
// begin and the first drag in that frame, then 170 to 180 gives 10. The stationary touch and the
// release in place add no drag.
TEST_F(EventSystemTest, MovingPastTheThresholdTurnsAPressIntoTheListsDrag) {
    Touch({150, 150}, TouchPhase::Began);
    Touch({155, 150}, TouchPhase::Moved);  // under the 10 pixel threshold: still a press
    Touch({170, 150}, TouchPhase::Moved);
    Touch({180, 150}, TouchPhase::Moved);
    Touch({180, 150}, TouchPhase::Stationary);
    Touch({180, 150}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "item.up", "list.begin(15)", "list.drag(15)", "list.drag(10)",
                                             "list.end"}));
}

TEST_F(EventSystemTest, ADragFollowsTheFingerOffTheListAndDisabledReceiversGetNothingMore) {
    Touch({50, 50}, TouchPhase::Began);
    // Only y changes, so the logged x deltas are 0. y 900 is far above the list's top at 400, yet
    // the drag stays bound to the list. The release at 950 has moved 50 pixels itself, so it gives
    // one more drag before the end.
    Touch({50, 900}, TouchPhase::Moved);
    Touch({50, 950}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"list.begin(0)", "list.drag(0)", "list.drag(0)", "list.end"}));
    log.clear();

    Touch({150, 150}, TouchPhase::Began);
    item->GetComponent<Recorder>()->SetEnabled(false);
    Touch({150, 150}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"item.down"}));
}

TEST_F(EventSystemTest, FingersAreTrackedApartAndCanceledTouchesNeverClick) {
    test.QueueTouch(0, {150, 150}, TouchPhase::Began);
    test.QueueTouch(1, {500, 150}, TouchPhase::Began);
    test.Step();
    // Cancelling ends the press with an up but no click, although the finger never left the item.
    // Finger 1 lifts normally in the same frame and does click.
    test.QueueTouch(0, {150, 150}, TouchPhase::Canceled);
    test.QueueTouch(1, {500, 150}, TouchPhase::Ended);
    test.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "panel.down", "item.up", "panel.up", "panel.click"}));
}

TEST_F(EventSystemTest, AReceiverDestroyedDuringAPressIsForgotten) {
    Touch({150, 150}, TouchPhase::Began);
    test.World().Destroy(*item);
    // This touch has not moved, so it logs nothing; the destroyed item must not be called. The
    // next touch is exactly 10 pixels from the start, which is enough to begin the drag.
    Touch({150, 150}, TouchPhase::Moved);
    Touch({160, 150}, TouchPhase::Moved);
    Touch({170, 150}, TouchPhase::Ended);
    EXPECT_EQ(log,
              (std::vector<std::string>{"item.down", "list.begin(10)", "list.drag(10)", "list.drag(10)", "list.end"}))
        << "the list above the pressed item still takes the drag";
}

TEST_F(EventSystemTest, MasksClipTouches) {
    list->AddComponent<engine::RectMask>();
    // Spans y 300..600 in a list 400 high. x 50 keeps both taps clear of the item, so the mask
    // alone decides between the hit at 350 and the miss at 450.
    engine::GameObject& overflow = uitest::Box(test.World(), "overflow", list->GetTransform(), {0, 300, 200, 300});
    overflow.AddComponent<engine::Image>();
    overflow.AddComponent<Recorder>(log, true, false);
    uitest::Tap(test, {50, 350});
    uitest::Tap(test, {50, 450});
    EXPECT_EQ(log, (std::vector<std::string>{"overflow.down", "overflow.up", "overflow.click"}))
        << "the part above the list's top edge is clipped away, so the second tap misses it";
}

TEST_F(EventSystemTest, PointerOverUserInterfaceCountsRaycastTargetsOnly) {
    engine::GameObject& label =
        uitest::Box(test.World(), "label", test.World().Find("canvas")->GetTransform(), {700, 0, 300, 100});
    label.AddComponent<engine::Text>();
    const auto* events = test.World().Find("canvas")->GetComponent<engine::EventSystem>();
    // Finger 0 lands on the item's image, finger 1 inside the label and finger 2 on empty canvas;
    // the queries below go by these finger numbers.
    test.QueueTouch(0, {150, 150}, TouchPhase::Began);
    test.QueueTouch(1, {750, 50}, TouchPhase::Began);
    test.QueueTouch(2, {1000, 1000}, TouchPhase::Began);
    test.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1)) << "a plain label lets touches through";
    EXPECT_FALSE(events->IsPointerOverGameObject(2));
    EXPECT_FALSE(events->IsPointerOverGameObject(3)) << "no such finger";
}

TEST_F(EventSystemTest, SteadyTouchesAllocateNothing) {
    // Starts finger 0's drag before counting begins, so its first-use costs stay outside the
    // scope.
    Touch({50, 50}, TouchPhase::Began);
    Touch({80, 50}, TouchPhase::Moved);
    auto& dispatcher = test.World().Get<engine::PointerDispatcher>();
    Recorder::quiet = true;
    squish::testing::AllocationScope scope;
    for (int i = 0; i < 10; ++i) {
        test.QueueTouch(0, {90.0f + float(i), 50}, TouchPhase::Moved);
        // Finger 1 goes down inside the counted part, so beginning a press must not allocate
        // either, while finger 0 drags on.
        test.QueueTouch(1, {150, 150}, i == 0 ? TouchPhase::Began : TouchPhase::Stationary);
        test.Step();
        EXPECT_NE(dispatcher.Raycast({150, 150}), nullptr);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
