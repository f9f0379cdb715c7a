#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/ClipPlayer.h"

namespace engine {

// The legacy animation component: plays its default clip on its object, by itself when it first starts if
// `playAutomatically` is set, or whenever asked.
class Animation : public Component {
public:
    AnimationClipRef clip;
    bool playAutomatically = true;

    // Plays the default clip from its beginning, also when it is already playing; false without a clip.
    bool Play();
    void Stop() { player.Stop(); }
    bool IsPlaying() const { return player.IsPlaying(); }
    float Time() const { return player.Time(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ClipPlayer player;
};

}  // namespace engine
