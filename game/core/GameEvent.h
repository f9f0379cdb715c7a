#pragma once

#include <vector>

class GameEventListener;

// A designer-made event without payload; its listeners are the components that registered with it.
class GameEvent {
public:
    // Last registered first, so a listener may unregister itself while it is being called.
    void Raise();
    // No duplicate check: a listener registered twice is called twice.
    void RegisterListener(GameEventListener* listener);
    // Removes the first occurrence.
    void UnRegisterListener(GameEventListener* listener);

    const std::vector<GameEventListener*>& Listeners() const { return listeners; }

private:
    std::vector<GameEventListener*> listeners;
};
