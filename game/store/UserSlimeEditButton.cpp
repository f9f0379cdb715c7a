/*
 * Switches a button object on or off by whether the selected slime is user-made, once at Awake and
 * again at each selection event.
 */
#include "game/store/UserSlimeEditButton.h"

#include "engine/scene/GameObject.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"

namespace {
using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;
}

void UserSlimeEditButton::Awake() {
    SelectionChannel::Instance().Subscribe<&UserSlimeEditButton::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                  this);
    // The channel reports later selections, so the one already in force is read here; otherwise
    // the button would keep its initial state until the next pick.
    OnSlimeSelected(GameController::SelectedSlimeId());
}

void UserSlimeEditButton::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&UserSlimeEditButton::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected,
                                                                                    this);
}

void UserSlimeEditButton::OnSlimeSelected(const std::string& id) {
    if (button) button->SetActive(GameController::GetSlimeDataWithId(id)->madeByUser);
}
