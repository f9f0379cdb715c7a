#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

template <typename TData, typename TContext>
class RecyclingScrollView;

// One cell of a cell-recycling scroll view. The view places cells for the scroll position and reuses them
// for other data indices as it scrolls, so a cell shows whatever record it was last given.
template <typename TData, typename TContext>
class RecyclingScrollViewCell : public Component {
public:
    // The data index the cell shows now; -1 before it was first placed.
    int Index() const { return index; }

    // The view's shared context, given once when the view creates the cell and again when the view's
    // context is replaced.
    virtual void SetContext(TContext* context) { (void)context; }
    virtual void UpdateContent(const TData& itemData) = 0;
    // `position` is the cell's place along the viewport, normalized: 0 at its start, 1 at its end.
    virtual void UpdatePosition(float position) = 0;
    virtual void SetVisible(bool visible) { GetGameObject().SetActive(visible); }
    bool IsVisible() const { return GetGameObject().ActiveSelf(); }

private:
    friend class RecyclingScrollView<TData, TContext>;
    int index = -1;
    bool everShown = false;
};

}  // namespace engine
