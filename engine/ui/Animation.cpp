/*
 * Plays one default clip through a clip player: starting it writes the first pose at once, and
 * each late update advances it and requests another frame while it still plays.
 */
#include "engine/ui/Animation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

bool Animation::Play() {
    if (!clip) return false;
    player.Start(clip);
    player.Pose(GetGameObject());
    return true;
}

void Animation::Start() {
    if (playAutomatically) Play();
}

void Animation::LateUpdate() {
    player.Advance(GetGameObject(), GetTime().DeltaTime());
    if (player.IsPlaying()) GetWorld().RequestFrame();
}

}  // namespace engine
