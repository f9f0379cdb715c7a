/*
 * Takes the screen's size in pixels once on waking and draws the texture over that rectangle in
 * every GUI pass.
 */
#include "game/unplaced/Background.h"

#include "engine/scene/World.h"
#include "engine/ui/Gui.h"

void Background::Awake() {
    const engine::Screen& screen = GetWorld().GetScreen();
    _rect = engine::Rect(0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
}

void Background::OnGUI() {
    engine::Gui& gui = GetWorld().Get<engine::Gui>();
    gui.DrawTexture(_rect, _texture, engine::ScaleMode::StretchToFill, true);
    gui.DrawTextureDirect(_rect, _texture);
}
