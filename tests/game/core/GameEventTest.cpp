/*
 * Checks which listeners a game event calls and in what order. Listeners join the event either
 * through their gameEvent field, as their object becomes active, or by a direct RegisterListener
 * call. Raise walks the registrations from the newest to the oldest, and the responses write names
 * to a shared log that shows the order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "tests/support/TestWorld.h"

namespace {

// The lambdas keep a pointer to this object, so it must stay in place for as long as a response
// can fire. The name is copied into the lambda and needs no such care.
struct Responses {
    std::vector<std::string> log;
    void Add(GameEventListener& listener, const std::string& name) {
        listener.response.Add(engine::Delegate<void()>::Lambda(&listener, [this, name] { log.push_back(name); }));
    }
};

TEST(GameEvent, CallsListenersLastRegisteredFirstAndSkipsEmptyResponses) {
    GameEvent event;  // the asset outlives the scene's listeners
    Responses responses;
    squish::testing::TestWorld test;
    GameEventListener* listeners[3] = {};
    test.Load([&](engine::World& world) {
        for (int i = 0; i < 3; ++i) {
            listeners[i] = &world.CreateGameObject("listener").AddComponent<GameEventListener>();
            listeners[i]->gameEvent = &event;
            // Listener 1 is registered with no response, so Raise has to pass over it and carry on
            // to listener 0.
            if (i != 1) responses.Add(*listeners[i], "listener " + std::to_string(i));
        }
    });
    event.Raise();
    EXPECT_EQ(responses.log, (std::vector<std::string>{"listener 2", "listener 0"}));
}

TEST(GameEvent, ADisabledListenerHearsNothingAndRejoinsAtTheEnd) {
    GameEvent event;  // the asset outlives the scene's listeners
    Responses responses;
    squish::testing::TestWorld test;
    GameEventListener* first = nullptr;
    test.Load([&](engine::World& world) {
        for (const char* name : {"first", "second"}) {
            auto& listener = world.CreateGameObject(name).AddComponent<GameEventListener>();
            listener.gameEvent = &event;
            responses.Add(listener, name);
            if (!first) first = &listener;
        }
    });
    first->GetGameObject().SetActive(false);
    event.Raise();
    EXPECT_EQ(responses.log, (std::vector<std::string>{"second"}));

    responses.log.clear();
    // Deactivating took the listener off the list and activating appends it, so the order is now
    // second, first. Raise runs backwards and calls first before second.
    first->GetGameObject().SetActive(true);
    event.Raise();
    EXPECT_EQ(responses.log, (std::vector<std::string>{"first", "second"}));
}

TEST(GameEvent, UnregisterRemovesTheFirstOccurrenceOnly) {
    GameEvent event;  // the asset outlives the scene's listeners
    Responses responses;
    squish::testing::TestWorld test;
    GameEventListener* a = nullptr;
    GameEventListener* b = nullptr;
    // The gameEvent field stays unset on both, so only the manual registrations below count.
    test.Load([&](engine::World& world) {
        a = &world.CreateGameObject("a").AddComponent<GameEventListener>();
        b = &world.CreateGameObject("b").AddComponent<GameEventListener>();
        responses.Add(*a, "a");
        responses.Add(*b, "b");
    });
    event.RegisterListener(a);
    event.RegisterListener(b);
    event.RegisterListener(a);
    // The list a, b, a becomes b, a, which is called backwards as a, b. Removing the later a
    // instead would have left a, b and logged b, a.
    event.UnRegisterListener(a);
    event.Raise();
    EXPECT_EQ(responses.log, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
