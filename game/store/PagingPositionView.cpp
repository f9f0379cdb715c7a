/*
 * Rebuilds the row of dots whenever the page count changes hands and colours the one for the
 * current page. Dots are copies of the template's object, parented to this one, and pagePositions
 * holds them in page order, so a page number is also an index into it.
 */
#include "game/store/PagingPositionView.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/store/PagePosition.h"

namespace {

engine::RectTransform& RectOf(const engine::Component& component) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&component.GetTransform());
    if (!rect) throw engine::EngineError("A page dot needs a RectTransform.");
    return *rect;
}

}  // namespace

void PagingPositionView::UpdatePagesCount(int pagesCount) {
    for (PagePosition* dot : pagePositions) GetWorld().Destroy(dot->GetGameObject());
    pagePositions.clear();
    // The template is needed only when there are dots to make; a count of 0 just clears the row.
    if (pagesCount > 0 && !page) throw engine::EngineError("PagingPositionView has no template dot.");
    const float w = pagesCount > 0 ? RectOf(*page).Rect().width : 0.0f;
    for (int i = 0; i < pagesCount; ++i) {
        engine::GameObject& copy = GetWorld().Instantiate(page->GetGameObject(), &GetTransform());
        copy.SetActive(true);
        auto* dot = copy.GetComponent<PagePosition>();
        engine::RectTransform& rect = RectOf(*dot);
        // The x of the dot's centre, with the row centred on 0: three dots 20 wide land at -20, 0
        // and 20.
        const float x = w * 0.5f + (w * static_cast<float>(i) - w * static_cast<float>(pagesCount) * 0.5f);
        rect.anchoredPosition = {x, 0.0f, rect.anchoredPosition.z};
        rect.SetLocalScale(engine::Vector3::One());
        pagePositions.push_back(dot);
    }
    SetCurrentPage(0);
}

void PagingPositionView::SetCurrentPage(int pageIndex) {
    // With no dots the upper limit is -1, so even page 0 is ignored, as after a count of 0.
    if (pageIndex < 0 || pageIndex > static_cast<int>(pagePositions.size()) - 1) return;
    for (PagePosition* dot : pagePositions) dot->SetSelected(false);
    pagePositions[static_cast<std::size_t>(pageIndex)]->SetSelected(true);
}
