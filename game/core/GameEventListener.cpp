/*
 * Ties registration to the enabled state, so a disabled listener is not called; a null event is
 * skipped.
 */
#include "game/core/GameEventListener.h"

#include "game/core/GameEvent.h"

void GameEventListener::OnEnable() {
    if (gameEvent) gameEvent->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (gameEvent) gameEvent->UnRegisterListener(this);
}

void GameEventListener::OnEventRaised() { response.Invoke(); }
