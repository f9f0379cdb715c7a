#pragma once

#include <map>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Delegate.h"

// One channel per pair of event-key enum and payload type, created on first use. Callbacks run in
// subscription order; a raise calls the list as it stood when the raise began, so callbacks may subscribe
// and unsubscribe freely, and raising allocates nothing.
template <typename T, typename T2>
class GameEventsSystem {
public:
    using Callback = engine::Delegate<void(const T2&)>;

    static GameEventsSystem& Instance() {
        static GameEventsSystem instance;
        return instance;
    }

    GameEventsSystem(const GameEventsSystem&) = delete;
    GameEventsSystem& operator=(const GameEventsSystem&) = delete;

    // Adds the callback, or with isSubscribing false removes its last occurrence. An empty callback is ignored.
    void Subscribe(T eventType, const Callback& subscriber, bool isSubscribing) {
        if (!subscriber) return;
        auto& listeners = _eventsListeners[eventType];
        if (isSubscribing) {
            listeners.Add(subscriber);
        } else {
            listeners.Remove(subscriber);
        }
    }

    void UnSubscribe(T eventType, const Callback& subscriber) { Subscribe(eventType, subscriber, false); }

    template <auto Method, typename R>
    void Subscribe(T eventType, R* receiver) {
        Subscribe(eventType, Callback::template Bind<Method>(receiver), true);
    }

    template <auto Method, typename R>
    void UnSubscribe(T eventType, R* receiver) {
        UnSubscribe(eventType, Callback::template Bind<Method>(receiver));
    }

    void Raise(T eventType, const T2& data) const {
        const auto found = _eventsListeners.find(eventType);
        if (found != _eventsListeners.end()) found->second.Invoke(data);
    }

    // Whether the key has ever had a subscription.
    bool HasEntry(T eventType) const { return _eventsListeners.count(eventType) > 0; }

private:
    GameEventsSystem() = default;

    std::map<T, engine::CallbackList<void(const T2&)>> _eventsListeners;
};
