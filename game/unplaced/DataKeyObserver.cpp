/*
 * Reads the stored count once, at construction; after that Add and Withdraw change the number in
 * memory and pass the new total to the listeners.
 */
#include "game/unplaced/DataKeyObserver.h"

// Members initialise in the order the class declares them, so dataRepository is ready when value
// is read through it.
DataKeyObserver::DataKeyObserver(GameDataRepository<GameDataKeys> repository, GameDataKeys key)
    : dataRepository(repository), value(dataRepository.GetInt(key)), key(key) {}

void DataKeyObserver::Add(int val) {
    value += val;
    KeyChangedObserver.Invoke(value);
}

int DataKeyObserver::Withdraw(int val) {
    value -= val;
    KeyChangedObserver.Invoke(value);
    return value;
}
