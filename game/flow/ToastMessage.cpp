#include "game/flow/ToastMessage.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

void ToastMessage::ShowMessage(const std::string& message) {
    // A toast still showing stays as bright as it is and goes on from there, rather than blinking out.
    if (!GetGameObject().ActiveSelf()) SetOpacity(0.0f);
    GetGameObject().SetActive(true);
    if (textMessage) textMessage->SetText(message);
    // A message still on screen gives up its timer: the toast hides a full duration after the newest one.
    StopAllRoutines();
    StartRoutine(ShowMessageTimer(duration));
}

engine::Routine ToastMessage::ShowMessageTimer(float seconds) {
    float shown = 0.0f;
    while (shown < seconds) {
        // In over the first moments, out over the last; an earlier message's light is kept, never lowered.
        const float in = std::max(opacity, std::min(1.0f, shown / fadeSeconds));
        const float out = std::clamp((seconds - shown) / fadeSeconds, 0.0f, 1.0f);
        SetOpacity(std::min(in, out));
        co_await engine::NextFrame();
        shown += GetTime().DeltaTime();
    }
    SetOpacity(0.0f);
    GetGameObject().SetActive(false);
}

void ToastMessage::SetOpacity(float value) {
    opacity = value;
    const engine::Color tint{1.0f, 1.0f, 1.0f, value};
    if (textMessage) textMessage->SetTint(tint);
    for (engine::Graphic* graphic : fadedGraphics)
        if (graphic) graphic->SetTint(tint);
}
