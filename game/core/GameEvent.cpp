/*
 * Calls listeners by index from the newest to the oldest, so one removing itself shifts only
 * entries already called.
 */
#include "game/core/GameEvent.h"

#include <algorithm>

#include "game/core/GameEventListener.h"

void GameEvent::Raise() {
    // Testing before the decrement keeps the unsigned index from wrapping: three listeners give 2,
    // 1, 0.
    for (std::size_t i = listeners.size(); i-- > 0;) {
        // A response may have removed more than its own listener.
        if (i < listeners.size()) listeners[i]->OnEventRaised();
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) { listeners.push_back(listener); }

void GameEvent::UnRegisterListener(GameEventListener* listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}
