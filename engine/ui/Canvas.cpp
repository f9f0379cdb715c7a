/*
 * Turns a tree of interface elements into draw items and answers which graphic lies under a point.
 * Both walks start from the canvas's own screen layout and pass each child's layout and rectangle
 * down; hit testing runs in the reverse of draw order, so that what is drawn last is hit first.
 * The canvas also derives its scale from the screen size and enters or leaves the world's canvas
 * registry as it is enabled or disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Inactive children and children that are not user interface elements hide everything below them.
const RectTransform* ShownChild(const Transform* child) {
    const auto* element = dynamic_cast<const RectTransform*>(child);
    // The child's own active flag is enough here, because the walks come down from the canvas and
    // never go below a hidden parent.
    return element && element->GetGameObject().ActiveSelf() ? element : nullptr;
}

// Adds an element's graphics before going into its children, so children are drawn over their
// parent. A graphic that is not shown is left out, but the children of its element are still
// visited.
void Collect(const RectTransform& element, const ScreenLayout& layout, const Rect& rect,
             std::vector<UiDrawItem>& items) {
    for (const auto& component : element.GetGameObject().Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->IsShown()) items.push_back({graphic, layout, graphic->DisplayColor()});
    }
    for (const Transform* child : element.Children()) {
        if (const RectTransform* shown = ShownChild(child)) {
            Rect childRect;
            const ScreenLayout childLayout = RectTransform::ChildLayout(*shown, rect, layout, childRect);
            Collect(*shown, childLayout, childRect, items);
        }
    }
}

// Reverse draw order: later children (and theirs) first, then the element's own graphics, last first.
Graphic* Hit(const RectTransform& element, const ScreenLayout& layout, const Rect& rect, Vector2 point) {
    // Masks only shrink downwards, so a point outside this clip misses the whole subtree.
    if (layout.clips && !layout.clip.Contains(point)) return nullptr;
    const auto& children = element.Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const RectTransform* shown = ShownChild(*child)) {
            Rect childRect;
            const ScreenLayout childLayout = RectTransform::ChildLayout(*shown, rect, layout, childRect);
            if (Graphic* hit = Hit(*shown, childLayout, childRect, point)) return hit;
        }
    }
    // Tested only after the children, since a child may reach outside its parent's rectangle and
    // still be hit there.
    if (!layout.Shows(point)) return nullptr;
    const auto& components = element.GetGameObject().Components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        auto* graphic = dynamic_cast<Graphic*>(component->get());
        if (graphic && graphic->IsShown() && graphic->raycastTarget) return graphic;
    }
    return nullptr;
}

}  // namespace

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder) return;
    sortingOrder = order;
    // A disabled canvas is not in the registry; it is sorted by its new order when it is added on
    // enabling.
    if (IsActiveAndEnabled()) GetWorld().Get<CanvasRegistry>().Resort();
}

float Canvas::ScaleFactor() const {
    const Screen& screen = GetWorld().GetScreen();
    // Guards the divisions below against a reference size of zero or less.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // With a reference of 1080 x 1920, a screen of 540 x 1200 gives the ratios 0.5 and 0.625. The
    // scale is 0.5, which makes the canvas 1080 x 2400 units.
    const float scale = std::min(static_cast<float>(screen.Width()) / referenceResolution.x,
                                 static_cast<float>(screen.Height()) / referenceResolution.y);
    // A zero-sized screen shows nothing; a positive scale keeps canvas units finite meanwhile.
    return scale > 0.0f ? scale : 1.0f;
}

RectTransform& Canvas::GetRectTransform() const {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) throw EngineError("A Canvas needs an object made with a RectTransform.");
    return *rect;
}

ScreenLayout Canvas::RootLayout() const {
    const Screen& screen = GetWorld().GetScreen();
    const float scale = ScaleFactor();
    const Vector2 pivot = GetRectTransform().pivot;
    ScreenLayout layout;
    layout.rect = {0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    // The pivot is a fraction of the rectangle, turned into pixels here: 0.5, 0.5 on a 1080 x 1920
    // screen gives 540, 960.
    layout.pivot = {pivot.x * layout.rect.width, pivot.y * layout.rect.height};
    layout.pixelScale = {scale, scale};
    layout.onCanvas = true;
    return layout;
}

bool Canvas::IsRoot() const { return GetRectTransform().RootCanvas() == this; }

void Canvas::CollectDrawItems(std::vector<UiDrawItem>& items) const {
    const RectTransform& root = GetRectTransform();
    Collect(root, root.ScreenLayoutOf(), root.Rect(), items);
}

Graphic* Canvas::Raycast(Vector2 screenPoint) const {
    const RectTransform& root = GetRectTransform();
    return Hit(root, root.ScreenLayoutOf(), root.Rect(), screenPoint);
}

void Canvas::OnEnable() {
    // Called only for its check: it throws when the object has no RectTransform, before the canvas
    // gets into the registry.
    GetRectTransform();
    GetWorld().Get<CanvasRegistry>().Add(*this);
}

void Canvas::OnDisable() { GetWorld().Get<CanvasRegistry>().Remove(*this); }

}  // namespace engine
