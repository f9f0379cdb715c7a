#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

// A panel of the popup stack. Showing activates its object; hiding sets the animator's "IsHidden", whose
// hide animation ends by deactivating the object, or deactivates the object at once when there is no
// animator.
class Popup : public engine::Component {
public:
    static constexpr const char* hiddenParameter = "IsHidden";

    virtual bool IsVisible() const { return isVisible; }
    virtual void SetVisible(bool shouldBeVisible);
    engine::Animator* GetAnimator();

protected:
    void Start() override;

private:
    bool isVisible = false;
    engine::Animator* animator = nullptr;
};
