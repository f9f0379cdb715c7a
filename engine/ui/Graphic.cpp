/*
 * Keeps a graphic in the world's pointer targets while it is enabled, and answers hit tests from a
 * layout resolved at the call.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool Graphic::HitsScreenPoint(Vector2 screenPoint) const {
    if (!shown || !raycastTarget) return false;
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ScreenLayoutOf().Shows(screenPoint);
}

void Graphic::OnEnable() {
    shown = true;
    // The list does not check for duplicates; OnDisable takes the entry out again.
    GetWorld().Get<PointerTargets>().Add(this);
}

void Graphic::OnDisable() {
    shown = false;
    GetWorld().Get<PointerTargets>().Remove(this);
}

}  // namespace engine
