/*
 * Checks the event channels, where each pair of key enum and payload type has one shared instance
 * with an ordered callback list per key. The tests subscribe small local receivers, raise values
 * and compare what was logged; two of them also count allocations. Removal looks for a delegate
 * equal to the one added, so the same receiver address must be bound both times. Because the
 * instances persist, each test takes its subscriptions back before its receivers disappear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Channels live for the whole process, so each test talks on a channel of its own payload type.
template <int N>
struct Payload {
    int value = 0;
};

// The number picks a separate instance: Channel<1> and Channel<2> use the same keys but share no
// subscribers.
template <int N>
using Channel = GameEventsSystem<StoreEvent, Payload<N>>;

// Logs name and value together, such as a:1, so one entry shows both who was called and by which
// raise.
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    template <int N>
    void On(const Payload<N>& payload) {
        log->push_back(name + ":" + std::to_string(payload.value));
    }
};

// Builds a new delegate on each call. Two delegates for the same recorder and number compare
// equal, which is what lets UnSubscribe find an earlier subscription.
template <int N>
typename Channel<N>::Callback Callback(Recorder& recorder) {
    return Channel<N>::Callback::template Bind<&Recorder::On<N>>(&recorder);
}

TEST(GameEventsSystem, OneChannelPerKeyEnumAndPayloadType) {
    std::vector<std::string> texts;
    struct {
        std::vector<std::string>* texts;
        void OnText(const std::string& text) { texts->push_back(text); }
    } receiver{&texts};
    using TextChannel = GameEventsSystem<StoreEvent, std::string>;
    using FlagChannel = GameEventsSystem<StoreEvent, bool>;
    auto& textChannel = TextChannel::Instance();
    textChannel.Subscribe(StoreEvent::ItemHasBeenSelected,
                          engine::Delegate<void(const std::string&)>::Bind<&decltype(receiver)::OnText>(&receiver),
                          true);
    // Same enum and same key but a bool payload, so this is another channel: the text receiver
    // hears nothing, and raising without subscribers leaves no entry behind.
    FlagChannel::Instance().Raise(StoreEvent::ItemHasBeenSelected, true);
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(FlagChannel::Instance().HasEntry(StoreEvent::ItemHasBeenSelected));

    TextChannel::Instance().Raise(StoreEvent::ItemHasBeenSelected, "jelly");
    TextChannel::Instance().Raise(StoreEvent::RateComplited, "other key");
    EXPECT_EQ(texts, (std::vector<std::string>{"jelly"}));
    EXPECT_EQ(&textChannel, &TextChannel::Instance());
    textChannel.UnSubscribe(StoreEvent::ItemHasBeenSelected,
                            engine::Delegate<void(const std::string&)>::Bind<&decltype(receiver)::OnText>(&receiver));
}

TEST(GameEventsSystem, CallsInSubscriptionOrderAndCountsRepeatedSubscriptions) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    auto& channel = Channel<1>::Instance();
    channel.Subscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(a), true);
    channel.Subscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(b), true);
    channel.Subscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(a), true);
    channel.Raise(StoreEvent::ItemHasBeenSelected, {1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    log.clear();
    // The list a, b, a becomes a, b. Had the first a gone instead, the next raise would log b
    // before a.
    channel.UnSubscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(a));  // the last occurrence goes
    channel.Raise(StoreEvent::ItemHasBeenSelected, {2});
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));

    log.clear();
    // Passing false turns Subscribe into a removal, so the remaining a goes and only b is left for
    // the calls below.
    channel.Subscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(a), false);
    channel.UnSubscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(b));
    channel.UnSubscribe(StoreEvent::ItemHasBeenSelected, Callback<1>(b));  // not subscribed: nothing changes
    channel.Raise(StoreEvent::ItemHasBeenSelected, {3});
    EXPECT_TRUE(log.empty());
    // The key keeps its entry once its list is empty, so HasEntry tells whether the key was ever
    // subscribed, not whether anyone is listening now.
    EXPECT_TRUE(channel.HasEntry(StoreEvent::ItemHasBeenSelected));
}

TEST(GameEventsSystem, ARaiseInProgressKeepsTheListItStartedWith) {
    std::vector<std::string> log;
    Recorder late{&log, "late"};
    auto& channel = Channel<2>::Instance();
    // Adds the late recorder from inside its own callback, changing the list while a raise is
    // going through it.
    struct Subscriber {
        Recorder* late;
        void On(const Payload<2>&) {
            Channel<2>::Instance().Subscribe(StoreEvent::ItemHasBeenSelected, Callback<2>(*late), true);
        }
    } subscriber{&late};
    channel.Subscribe(StoreEvent::ItemHasBeenSelected, Channel<2>::Callback::Bind<&Subscriber::On>(&subscriber), true);
    channel.Raise(StoreEvent::ItemHasBeenSelected, {1});
    EXPECT_TRUE(log.empty());
    // The first raise added late without calling it. This one calls that subscription once and
    // adds a second, which is why the log holds a single entry although late is now subscribed
    // twice.
    channel.Raise(StoreEvent::ItemHasBeenSelected, {2});
    EXPECT_EQ(log, (std::vector<std::string>{"late:2"}));

    // The channel outlives the test and these receivers do not: a later test (or a repeat) must not reach them.
    channel.UnSubscribe(StoreEvent::ItemHasBeenSelected, Channel<2>::Callback::Bind<&Subscriber::On>(&subscriber));
    // Removes one subscription per pass, so it takes two passes to match the two raises above.
    for (int subscribed = 0; subscribed < 2; ++subscribed)
        channel.UnSubscribe(StoreEvent::ItemHasBeenSelected, Callback<2>(late));
    log.clear();
    channel.Raise(StoreEvent::ItemHasBeenSelected, {3});
    EXPECT_TRUE(log.empty());
}

TEST(GameEventsSystem, NothingIsCreatedByARaiseBeforeSubscriptionsOrByAnEmptySubscriber) {
    auto& channel = Channel<3>::Instance();
    {
        // The channel was fetched before counting began, so creating the instance is not counted,
        // only the raise itself.
        const squish::testing::AllocationScope allocations;
        channel.Raise(StoreEvent::RateComplited, {1});
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_FALSE(channel.HasEntry(StoreEvent::RateComplited));
    // An empty delegate is ignored by both calls. Neither may create an entry for the key.
    channel.Subscribe(StoreEvent::RateComplited, Channel<3>::Callback{}, true);
    channel.UnSubscribe(StoreEvent::RateComplited, Channel<3>::Callback{});
    EXPECT_FALSE(channel.HasEntry(StoreEvent::RateComplited));
}

TEST(GameEventsSystem, RaisingAllocatesNothing) {
    auto& channel = GameEventsSystem<FlowControllerEvent, std::string>::Instance();
    int calls = 0;
    struct Counter {
        int* calls;
        // Adds the length instead of 1, so the total also shows that the whole text arrived.
        void On(const std::string& text) { *calls += static_cast<int>(text.size()); }
    } counters[4] = {{&calls}, {&calls}, {&calls}, {&calls}};
    for (Counter& counter : counters)
        channel.Subscribe(FlowControllerEvent::ShowToast,
                          engine::Delegate<void(const std::string&)>::Bind<&Counter::On>(&counter), true);
    // Built before counting starts. At this length a copy of the string would need heap memory, so
    // passing it by value to even one callback would show in the count.
    const std::string message = "a message longer than any small-string buffer";
    {
        const squish::testing::AllocationScope allocations;
        channel.Raise(FlowControllerEvent::ShowToast, message);
        channel.Raise(FlowControllerEvent::ShowToast, message);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // Four counters hear two raises each, which makes eight times the message length.
    EXPECT_EQ(calls, 8 * static_cast<int>(message.size()));
    for (Counter& counter : counters)
        channel.UnSubscribe(FlowControllerEvent::ShowToast,
                            engine::Delegate<void(const std::string&)>::Bind<&Counter::On>(&counter));
}

}  // namespace
