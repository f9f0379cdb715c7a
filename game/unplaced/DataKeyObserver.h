#pragma once

#include "engine/scene/CallbackList.h"
#include "game/core/GameDataKeys.h"
#include "game/core/GameDataRepository.h"

// An observable int counter that starts from a stored value. Changes are announced, never written back.
class DataKeyObserver {
public:
    DataKeyObserver(GameDataRepository<GameDataKeys> repository, GameDataKeys key);

    void Add(int val);
    // The value after the listeners have run.
    int Withdraw(int val);
    GameDataKeys Key() const { return key; }

    engine::CallbackList<void(int)> KeyChangedObserver;

private:
    GameDataRepository<GameDataKeys> dataRepository;
    int value;
    GameDataKeys key;
};
