#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace uitest {

inline engine::RectTransform& AsRect(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A root canvas with an event system; at the default 1080 x 1920 screen one canvas unit is one pixel.
inline engine::RectTransform& MakeCanvas(engine::World& world, const char* name = "canvas", int sortingOrder = 0) {
    engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>(name);
    object.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    object.AddComponent<engine::EventSystem>();
    return AsRect(object);
}

// An element placed by its bottom-left corner relative to its parent's bottom-left corner.
inline engine::GameObject& Box(engine::World& world, const char* name, engine::Transform& parent, engine::Rect r) {
    engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& rect = AsRect(object);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y, 0};
    rect.sizeDelta = {r.width, r.height};
    return object;
}

inline void Tap(squish::testing::TestWorld& test, engine::Vector2 at, int finger = 0) {
    test.QueueTouch(finger, at, engine::TouchPhase::Began);
    test.Step();
    test.QueueTouch(finger, at, engine::TouchPhase::Ended);
    test.Step();
}

}  // namespace uitest
