#include "game/flow/ToastMessage.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void ToastMessage::ShowMessage(const std::string& message) {
    GetGameObject().SetActive(true);
    if (textMessage) textMessage->SetText(message);
    // A message still on screen gives up its timer: the toast hides a full duration after the newest one.
    StopAllRoutines();
    StartRoutine(ShowMessageTimer(message, duration));
}

engine::Routine ToastMessage::ShowMessageTimer(std::string, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    GetGameObject().SetActive(false);
}
