#include "app/scenes/ToastPlacement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PopupController.h"

namespace squish {

void ToastPlacement::LateUpdate() {
    if (!toast) return;
    const engine::Rect target = Below();
    const auto* parent = dynamic_cast<const engine::RectTransform*>(toast->Parent());
    if (target.width <= 0.0f || !parent) return;
    const engine::Rect room = parent->ScreenRect();
    const float scale = toast->ScreenLayoutOf().pixelScale.y;
    if (scale <= 0.0f || room.height <= 0.0f) return;
    const float height = toast->sizeDelta.y;
    toast->anchorMin = toast->anchorMax = {0.0f, 0.0f};
    toast->pivot = {0.5f, 0.0f};
    const float bottom = std::min((target.YMax() - room.YMin()) / scale + gap, room.height / scale - height - gap);
    toast->anchoredPosition = {(target.x + target.width * 0.5f - room.XMin()) / scale, std::max(bottom, gap), 0.0f};
}

engine::Rect ToastPlacement::Below() const {
    if (popups) {
        // Top first.
        for (const PopupData& popup : popups->ActivePopups())
            for (const auto& [title, card] : cards)
                if (title == popup.popupTitle && card) return card->ScreenRect();
    }
    engine::Rect all;
    for (const engine::RectTransform* control : mainControls) {
        if (!control) continue;
        const engine::Rect rect = control->ScreenRect();
        all = all.width <= 0.0f
                  ? rect
                  : engine::Rect::MinMax({std::min(all.XMin(), rect.XMin()), std::min(all.YMin(), rect.YMin())},
                                         {std::max(all.XMax(), rect.XMax()), std::max(all.YMax(), rect.YMax())});
    }
    return all;
}

}  // namespace squish
