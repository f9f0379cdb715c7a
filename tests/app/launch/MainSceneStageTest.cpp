#include <gtest/gtest.h>

#include <algorithm>

#include "app/scenes/ScreenFit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/flow/ToastMessage.h"
#include "tests/app/launch/AssembledMainScene.h"

namespace {

struct ScreenSize {
    int width, height;
};

void Settle(engine::World& world) {
    for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60.0f);
}

// The slime's outline (its bounds at rest, where the outline lies) as the camera shows it, in screen pixels.
engine::Rect SlimeOnScreen(engine::World& world) {
    const engine::Camera& camera = *world.Get<engine::Cameras>().Main();
    const engine::Bounds bounds = world.FindObjectOfType<engine::MeshRenderer>()->GetBounds();
    const engine::Vector3 low = camera.WorldToScreenPoint({bounds.Min().x, bounds.Min().y, bounds.Max().z}),
                          high = camera.WorldToScreenPoint({bounds.Max().x, bounds.Max().y, bounds.Max().z});
    return engine::Rect::MinMax(low.XY(), high.XY());
}

// Seen head on, left and right of the slime look alike; in landscape it fills three quarters of the window's height
// where the room left of the controls allows, and it always stays in the window (and clear of the column).
TEST(ScreenFit, TheCameraFacesTheSlimeHeadOnAndLandscapeShowsItLarge) {
    for (const ScreenSize size :
         {ScreenSize{1080, 1920}, ScreenSize{1080, 2400}, ScreenSize{540, 960}, ScreenSize{1280, 720},
          ScreenSize{1920, 1080}, ScreenSize{2560, 1080}, ScreenSize{800, 600}}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        squish::testing::AssembledMainScene scene;
        ASSERT_EQ(scene.Start(size.width, size.height), "");
        Settle(scene.World());
        const engine::Vector3 camera = scene.World().Get<engine::Cameras>().Main()->GetTransform().Position();
        const engine::Vector3 slime = scene.World().FindObjectOfType<engine::MeshRenderer>()->GetBounds().center;
        EXPECT_FLOAT_EQ(camera.x, slime.x);
        EXPECT_NEAR(camera.y, slime.y, 1e-5f);
        const engine::Rect shown = SlimeOnScreen(scene.World());
        EXPECT_GE(shown.XMin(), 0.0f);
        EXPECT_LE(shown.XMax(), static_cast<float>(size.width));
        EXPECT_GE(shown.YMin(), 0.0f);
        EXPECT_LE(shown.YMax(), static_cast<float>(size.height));
        const bool landscape = size.width > size.height;
        if (landscape && size.width * 9 >= size.height * 16) {
            EXPECT_GE(shown.height, 0.7f * size.height);
        }
        if (landscape) {
            const engine::Rect column = scene.World().FindObjectOfType<squish::ScreenFit>()->controls->ScreenRect();
            EXPECT_LE(shown.XMax(), column.XMin() + 0.5f) << "under the controls' column";
        }
    }
}

// Over any popup, and over the main screen with a shipped slime or a made one (whose edit button shows), a toast
// covers none of the controls shown and stays in the window.
TEST(ToastPlacement, AToastCoversNoControlOfTheScreenItIsShownOver) {
    for (const ScreenSize size : {ScreenSize{1080, 1920}, ScreenSize{540, 960}, ScreenSize{1080, 2400},
                                  ScreenSize{1280, 720}, ScreenSize{800, 600}})
        for (const bool made : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << (made ? ", a made slime" : ""));
            squish::testing::AssembledMainScene scene;
            ASSERT_EQ(scene.Start(size.width, size.height), "");
            engine::World& world = scene.World();
            Settle(world);
            if (made) world.FindObjectOfType<FlowController>()->ShowUserSlimeScreen();
            Settle(world);
            auto& popups = *world.FindObjectOfType<PopupController>();
            auto& toast = *world.FindObjectOfType<ToastMessage>();
            for (const PopupData& entry : popups.popupsData) {
                SCOPED_TRACE(engine::EnumName(entry.popupTitle));
                popups.CloseAll();
                if (entry.popupTitle != popups.rootPopupData.popupTitle) popups.Open(entry.popupTitle);
                Settle(world);
                toast.ShowMessage("Slime code copied");
                Settle(world);
                ASSERT_TRUE(toast.GetGameObject().ActiveInHierarchy());
                const engine::Rect plate = toast.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
                EXPECT_GE(plate.YMin(), 0.0f);
                EXPECT_LE(plate.YMax(), static_cast<float>(size.height));
                for (const engine::Selectable* control :
                     entry.popup->GetGameObject().GetComponentsInChildren<engine::Selectable>()) {
                    const auto* graphic = control->GetComponent<engine::Graphic>();
                    if (!graphic || !graphic->IsShown() || !graphic->GetRectTransform()) continue;
                    EXPECT_FALSE(plate.Overlaps(graphic->GetRectTransform()->ScreenRect()))
                        << "over " << control->GetGameObject().Name();
                }
            }
        }
}

}  // namespace
