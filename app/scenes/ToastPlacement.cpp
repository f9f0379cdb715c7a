/*
 * Moves the toast every frame to a spot clear of the controls on show. Around picks what to stand
 * over, either the card of an active popup or the main controls, and LateUpdate tries a list of
 * heights there and takes the first that fits. The search runs in screen pixels with y growing
 * upwards, and only the result is turned into the parent's layout units.
 */
#include "app/scenes/ToastPlacement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/PopupController.h"

namespace squish {
namespace {

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    // An area without width counts as empty, so a union can start from nothing without being
    // stretched to the origin.
    if (a.width <= 0.0f) return b;
    return engine::Rect::MinMax({std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin())},
                                {std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax())});
}

// The controls shown under a card, where a person could reach for them.
std::vector<engine::Rect> ShownControls(const engine::RectTransform& card) {
    std::vector<engine::Rect> shown;
    for (const engine::Selectable* control : card.GetGameObject().GetComponentsInChildren<engine::Selectable>()) {
        const auto* graphic = control->GetComponent<engine::Graphic>();
        if (graphic && graphic->IsShown() && graphic->GetRectTransform())
            shown.push_back(graphic->GetRectTransform()->ScreenRect());
    }
    return shown;
}

}  // namespace

void ToastPlacement::LateUpdate() {
    if (!toast) return;
    const auto* parent = dynamic_cast<const engine::RectTransform*>(toast->Parent());
    const Surroundings around = Around();
    // With nothing to stand over, the toast stays where it was.
    if (!parent || around.area.width <= 0.0f) return;
    const engine::Rect room = parent->ScreenRect();
    const float scale = toast->ScreenLayoutOf().pixelScale.y;
    if (scale <= 0.0f || room.height <= 0.0f) return;
    // sizeDelta is the whole size only while the anchors coincide, which the assignment further
    // down ensures.
    const engine::Vector2 size = toast->sizeDelta * scale;
    const float spacing = gap * scale, centre = around.area.x + around.area.width * 0.5f;
    // Takes the plate's bottom edge in pixels. Its x is the same for every candidate, so height
    // alone decides.
    const auto fits = [&](float bottom) {
        const engine::Rect plate{centre - size.x * 0.5f, bottom, size.x, size.y};
        if (plate.YMin() < room.YMin() || plate.YMax() > room.YMax()) return false;
        return std::none_of(around.controls.begin(), around.controls.end(),
                            [&](const engine::Rect& control) { return plate.Overlaps(control); });
    };
    // Above the card first; then above each row of its controls, from the lowest up.
    std::vector<float> bottoms{around.area.YMax() + spacing};
    std::vector<engine::Rect> rows = around.controls;
    std::sort(rows.begin(), rows.end(), [](const engine::Rect& a, const engine::Rect& b) { return a.y < b.y; });
    // With a gap of 20 units at scale 2, a row whose top is at 300 gives a bottom of 340.
    for (const engine::Rect& row : rows) bottoms.push_back(row.YMax() + spacing);
    const auto chosen = std::find_if(bottoms.begin(), bottoms.end(), fits);
    // If no height fits, the toast goes just under the room's top edge, whatever lies there: a top
    // of 1000, spacing 40 and height 100 give 860.
    const float bottom = chosen != bottoms.end() ? *chosen : room.YMax() - spacing - size.y;
    // Anchored to the parent's bottom left corner with the pivot at its own bottom middle, the
    // toast's position is simply the pixel distance from that corner divided by the scale.
    toast->anchorMin = toast->anchorMax = {0.0f, 0.0f};
    toast->pivot = {0.5f, 0.0f};
    toast->anchoredPosition = {(centre - room.XMin()) / scale, (bottom - room.YMin()) / scale, 0.0f};
}

// An active popup with no card listed is passed over for the next one down; the main controls
// serve when none has a card.
ToastPlacement::Surroundings ToastPlacement::Around() const {
    if (popups) {
        // Top first.
        for (const PopupData& popup : popups->ActivePopups())
            for (const auto& [title, card] : cards)
                if (title == popup.popupTitle && card) return {card->ScreenRect(), ShownControls(*card)};
    }
    Surroundings main;
    for (const engine::RectTransform* control : mainControls) {
        const auto* graphic = control ? control->GetComponent<engine::Graphic>() : nullptr;
        if (!graphic || !graphic->IsShown()) continue;
        main.area = Union(main.area, control->ScreenRect());
        main.controls.push_back(control->ScreenRect());
    }
    return main;
}

}  // namespace squish
