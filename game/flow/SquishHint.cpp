/*
 * Shows or hides a bubble from three remembered facts: consent given, main screen on top, and the
 * hint being done. The event callbacks for consent and screen only record them, and Update applies
 * them on its next pass. A squish hides the bubble at once and ends the hint for the life of this
 * component. While the hint is pending, Update also places the bubble again whenever the screen
 * size changes.
 */
#include "game/flow/SquishHint.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/PopupTitle.h"
#include "game/progress/ProgressSystem.h"
#include "game/slime/MeshDeformerInput.h"

namespace {
using PolicyChannel = GameEventsSystem<FlowControllerEvent, bool>;
using ScreenChannel = GameEventsSystem<FlowControllerEvent, std::string>;
}  // namespace

void SquishHint::Awake() {
    PolicyChannel::Instance().Subscribe<&SquishHint::OnPolicyCheckPassed>(FlowControllerEvent::PolicyCheckPassed, this);
    ScreenChannel::Instance().Subscribe<&SquishHint::OnChangedScreen>(FlowControllerEvent::ChangedScreen, this);
    if (input) input->OnInput.Add<&SquishHint::OnSquish>(this);
    Show(false);
}

void SquishHint::OnDestroy() {
    PolicyChannel::Instance().UnSubscribe<&SquishHint::OnPolicyCheckPassed>(FlowControllerEvent::PolicyCheckPassed,
                                                                            this);
    ScreenChannel::Instance().UnSubscribe<&SquishHint::OnChangedScreen>(FlowControllerEvent::ChangedScreen, this);
    if (input) input->OnInput.Remove<&SquishHint::OnSquish>(this);
}

void SquishHint::OnChangedScreen(const std::string& screen) {
    onMainScreen = screen == engine::EnumName(PopupTitle::Slime);
}

// Consent once given holds: a later false does not withdraw it.
void SquishHint::OnPolicyCheckPassed(bool passed) { consented = consented || passed; }

void SquishHint::OnSquish(engine::Vector3) {
    done = true;
    Show(false);
}

// The stored progress is only read once the progress system has started, so the check waits for a frame.
void SquishHint::Update() {
    if (done || !consented) return;
    // Stored squishing time, or a level from 2 up, ends the hint before the bubble is ever
    // switched on.
    if (progress && (progress->ProgressTime() > 0.0f || progress->CurrentLevel() > 1)) {
        done = true;
        Show(false);
        return;
    }
    if (shown != onMainScreen) Show(onMainScreen);
    const engine::Screen& screen = GetWorld().GetScreen();
    // The placed size starts at 0 by 0, so the first pass with a real screen size places the
    // bubble.
    if (screen.Width() != placedWidth || screen.Height() != placedHeight) PlaceOverTheSlime();
}

void SquishHint::Show(bool value) {
    shown = value;
    if (bubble) bubble->GetGameObject().SetActive(value);
}

void SquishHint::PlaceOverTheSlime() {
    const engine::Screen& screen = GetWorld().GetScreen();
    // Recorded before the checks, so a pass that can't place the bubble isn't repeated until the
    // size changes.
    placedWidth = screen.Width();
    placedHeight = screen.Height();
    if (!bubble || !camera || placedWidth <= 0 || placedHeight <= 0) return;
    const engine::Vector3 at = camera->WorldToScreenPoint(slimePosition);
    // As fractions of the screen, which the bubble's anchors take whatever the canvas's scale.
    const engine::Vector2 anchor{at.x / static_cast<float>(placedWidth), at.y / static_cast<float>(placedHeight)};
    // A slime seen at x 540 on a screen 1080 wide anchors at 0.5, and the zero offset keeps the
    // bubble's pivot on that point.
    bubble->anchorMin = bubble->anchorMax = anchor;
    bubble->anchoredPosition = {};
}
