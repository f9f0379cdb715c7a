#pragma once

#include "engine/scene/Delegate.h"

// A picker cell as the controllers see it. They only carry it from a pressed cell into a selection and into
// a forced selection; the carousel's cell implements it.
class IStoreView {
public:
    virtual ~IStoreView() = default;

    virtual void SetSelected(bool isSelected) = 0;
    virtual void SetInteractable(bool isInteractable) = 0;
    virtual void AddListenerForSelectionButton(const engine::Delegate<void()>& clickListener) = 0;
};
