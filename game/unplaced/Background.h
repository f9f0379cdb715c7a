#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

// Paints a texture over the whole screen in the immediate-mode pass. The rectangle is the screen as it was when
// the component was created; a later resolution change does not resize it.
class Background : public engine::Component {
public:
    // Set by the designers.
    engine::TextureRef _texture;

protected:
    void Awake() override;
    void OnGUI() override;

private:
    engine::Rect _rect;
};
