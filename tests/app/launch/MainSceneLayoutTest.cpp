/*
 * Builds the assembled main scene once for each window size and walks through the popups its
 * controller lists. After each one has settled, it gathers the popup's visible controls and
 * non-empty labels as screen rectangles cut down by the masks above them. Those rectangles are
 * then checked against the window edges, a minimum text height and each other. Each popup is
 * measured only after the others were closed and enough frames have run for the screen to come to
 * rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "tests/app/launch/AssembledMainScene.h"
#include "tests/support/LogCapture.h"

namespace {

// What a person sees of one popup: its controls (buttons, sliders, switches) and its labels, as drawn.
struct Shown {
    std::string name;
    engine::Rect rect;
    const engine::GameObject* object;
};

// The walk begins at the object itself, so an object counts as within itself. Two graphics on one
// object are therefore never reported as overlapping each other.
bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

// What a mask above the part lets through (the showcase shows one page of several); empty when it hides it all.
engine::Rect Visible(const engine::Graphic& graphic) {
    // The graphic must have a RectTransform, since it is used here without a check. ShownParts
    // drops graphics that have none before it calls this.
    engine::Rect rect = graphic.GetRectTransform()->ScreenRect();
    // Starting at the parent means that a mask on the graphic's own object does not cut the
    // graphic.
    for (const engine::Transform* t = graphic.GetTransform().Parent(); t; t = t->Parent()) {
        if (!t->GetGameObject().GetComponent<engine::RectMask>()) continue;
        const engine::Rect mask = static_cast<const engine::RectTransform*>(t)->ScreenRect();
        const engine::Vector2 min{std::max(rect.XMin(), mask.XMin()), std::max(rect.YMin(), mask.YMin())};
        const engine::Vector2 max{std::min(rect.XMax(), mask.XMax()), std::min(rect.YMax(), mask.YMax())};
        // Each mask narrows what the previous one left: a part from x 100 to 300 under a mask from
        // 0 to 200 keeps 100 to 200. Rectangles that only touch count as hidden, and an empty
        // result stays empty under further masks because max can no longer exceed min.
        rect = max.x > min.x && max.y > min.y ? engine::Rect::MinMax(min, max) : engine::Rect{};
    }
    return rect;
}

// Keeps a graphic only if it is shown, has a RectTransform and is either on an object with a
// Selectable or a text that is not empty. Plain backgrounds and decoration are left out, since
// controls lie on top of them and would be reported as overlaps.
std::vector<Shown> ShownParts(const engine::GameObject& popup) {
    std::vector<Shown> parts;
    for (const engine::Graphic* graphic : popup.GetComponentsInChildren<engine::Graphic>()) {
        const engine::GameObject& object = graphic->GetGameObject();
        const bool control = object.GetComponent<engine::Selectable>() != nullptr;
        const bool label =
            dynamic_cast<const engine::Text*>(graphic) && !graphic->GetComponent<engine::Text>()->GetText().empty();
        if (!graphic->IsShown() || !(control || label) || !graphic->GetRectTransform()) continue;
        const engine::Rect visible = Visible(*graphic);
        // A part fully hidden by a mask has no width left, so a page of the showcase that is out
        // of view is not compared with the one in view.
        if (visible.width > 0.0f) parts.push_back({object.Name(), visible, &object});
    }
    return parts;
}

void ExpectReadableAndApart(const engine::GameObject& popup, float width, float height) {
    const std::vector<Shown> parts = ShownParts(popup);
    // Without this, a popup that never opened would pass, because the loops below would have
    // nothing to check.
    ASSERT_FALSE(parts.empty());
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const engine::Rect& r = parts[a].rect;
        // Half a pixel of slack absorbs rounding: in a window 540 wide a right edge at 540.4
        // passes and one at 540.6 fails.
        EXPECT_TRUE(r.XMin() >= -0.5f && r.YMin() >= -0.5f && r.XMax() <= width + 0.5f && r.YMax() <= height + 0.5f)
            << parts[a].name << " leaves the window";
        if (const auto* text = parts[a].object->GetComponent<engine::Text>()) {
            // The font size is in layout units, so it is scaled to real pixels first: size 24 at a
            // scale of 0.5 gives exactly 12 and just passes.
            const float pixels =
                static_cast<float>(text->fontSize) * text->GetRectTransform()->ScreenLayoutOf().pixelScale.y;
            EXPECT_GE(pixels, 12.0f) << parts[a].name << " \"" << text->GetText() << "\"";
        }
        // Starting after a compares each pair once and never a part with itself.
        for (std::size_t b = a + 1; b < parts.size(); ++b) {
            // A caption sits on its own button.
            if (IsWithin(*parts[a].object, *parts[b].object) || IsWithin(*parts[b].object, *parts[a].object)) continue;
            EXPECT_FALSE(r.Overlaps(parts[b].rect)) << parts[a].name << " overlaps " << parts[b].name;
        }
    }
}

// The assembled main scene at phone shapes from 9:16 to 9:21 and at landscape windows, down to the smallest
// supported sizes: on every popup, nothing overlaps, nothing leaves the window and no text is under 12 pixels.
TEST(MainSceneLayout, EveryPopupFitsEveryWindowReadably) {
    struct Size {
        int width, height;
    };
    for (const Size size :
         {Size{1080, 1920}, Size{540, 960}, Size{360, 640}, Size{1080, 2340}, Size{1080, 2520}, Size{360, 840},
          Size{432, 960}, Size{1280, 720}, Size{1920, 1080}, Size{800, 600}, Size{640, 360}, Size{2560, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        squish::testing::LogCapture log;
        {
            // The scene lives in the inner block, so it is torn down before the log capture and
            // before the next size is started.
            squish::testing::AssembledMainScene scene;
            ASSERT_EQ(scene.Start(size.width, size.height), "");
            engine::World& world = scene.World();
            const auto settle = [&world] {
                // Forty frames of a sixtieth are two thirds of a second of game time for opening
                // and closing animations to finish. Measuring earlier could catch a popup halfway.
                for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60.0f);
            };
            settle();
            auto& popups = *world.FindObjectOfType<PopupController>();
            for (const PopupData& entry : popups.popupsData) {
                SCOPED_TRACE(engine::EnumName(entry.popupTitle));
                popups.CloseAll();
                // The root popup is expected to be showing once the others are closed, so it is
                // measured without being opened.
                if (entry.popupTitle != popups.rootPopupData.popupTitle) popups.Open(entry.popupTitle);
                settle();
                ExpectReadableAndApart(entry.popup->GetGameObject(), static_cast<float>(size.width),
                                       static_cast<float>(size.height));
            }
        }
    }
}

}  // namespace
