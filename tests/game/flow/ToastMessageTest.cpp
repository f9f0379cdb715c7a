/*
 * Checks the toast's fade and its hiding in a world stepped by tenths of a second, with a second
 * message arriving while the first is still shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Text.h"
#include "game/flow/ToastMessage.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ToastMessage, HidesThreeSecondsAfterTheLatestMessage) {
    squish::testing::TestWorld test(0.1f);
    ToastMessage* toast = nullptr;
    engine::Text* text = nullptr;
    test.Load([&](engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("toast");
        text = &object.AddComponent<engine::Text>();
        toast = &object.AddComponent<ToastMessage>();
        toast->textMessage = text;
        object.SetActive(false);
    });
    toast->ShowMessage("first");
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->Tint().a, 0.0f) << "fades in from nothing";
    test.StepSeconds(0.1f);
    EXPECT_NEAR(text->Tint().a, 0.4f, 0.01f);
    test.StepSeconds(1.9f);
    EXPECT_EQ(text->Tint().a, 1.0f);
    // The first message would have ended at 3.0 s. This one arrives at 2.0 s and moves the end to
    // 5.0 s.
    toast->ShowMessage("second");
    EXPECT_EQ(text->GetText(), "second");
    EXPECT_EQ(text->Tint().a, 1.0f) << "a new message over a shown one doesn't blink";
    test.StepSeconds(2.8f);
    EXPECT_NEAR(text->Tint().a, 0.8f, 0.01f) << "fading out over its last moments";
    // Now at 4.9 s, well past the first message's end and just short of the second's; the last
    // step goes to 5.1 s.
    test.StepSeconds(0.1f);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());  // the first message's timer was cancelled
    test.StepSeconds(0.2f);
    EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
}

}  // namespace
