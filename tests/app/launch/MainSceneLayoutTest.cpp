/*
 * Starts the assembled main scene at a range of window sizes, steps it with fixed frames and
 * measures where its parts land on screen. The popup tests open one popup at a time, gather its
 * controls and labels as clipped by the masks above them, and compare the rectangles with the
 * window or the safe area. The slime tests project the mesh's bounds through the camera and sample
 * how much of that box a card or banner leaves free. Each size gets a fresh scene, and frames must
 * run after a change before anything is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowController.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/progress/LevelCelebration.h"
#include "game/slime/MeshDeformer.h"
#include "tests/app/launch/AssembledMainScene.h"
#include "tests/support/LogCapture.h"

namespace {

// What a person sees of one popup: its controls (buttons, sliders, switches) and its labels, as drawn.
struct Shown {
    std::string name;
    // The part left after masking, in screen pixels, so it can be smaller than the object's own
    // rectangle.
    engine::Rect rect;
    // Not owned: it points into the scene and holds while that scene lives. The checks use it to
    // climb the hierarchy and to find components.
    const engine::GameObject* object;
};

// The climb starts at the object itself, so an object counts as within itself. Two graphics on one
// object therefore belong together and are not tested for overlap.
bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

// Goes by the name of the object or an ancestor, so renaming "Carousel" in the scene would take
// away the allowance its cells get at the sides.
bool InTheCarousel(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().Name() == "Carousel") return true;
    return false;
}

// What a mask above the part lets through (the showcase shows one page of several); empty when it hides it all.
engine::Rect Visible(const engine::Graphic& graphic) {
    // Starts from the full rectangle and cuts it by each mask from the parent upward; a mask on
    // the graphic's own object is not applied.
    engine::Rect rect = graphic.GetRectTransform()->ScreenRect();
    for (const engine::Transform* t = graphic.GetTransform().Parent(); t; t = t->Parent()) {
        if (!t->GetGameObject().GetComponent<engine::RectMask>()) continue;
        const engine::Rect mask = static_cast<const engine::RectTransform*>(t)->ScreenRect();
        // The overlap of two boxes runs from the larger minimum to the smaller maximum: a part
        // from x 900 to 1100 under a mask from 0 to 1000 keeps 900 to 1000.
        const engine::Vector2 min{std::max(rect.XMin(), mask.XMin()), std::max(rect.YMin(), mask.YMin())};
        const engine::Vector2 max{std::min(rect.XMax(), mask.XMax()), std::min(rect.YMax(), mask.YMax())};
        // Without an overlap max would lie at or below min, so an empty rectangle takes the place
        // of a negative size. Masks further up cannot make it grow again.
        rect = max.x > min.x && max.y > min.y ? engine::Rect::MinMax(min, max) : engine::Rect{};
    }
    return rect;
}

std::vector<Shown> ShownParts(const engine::GameObject& popup) {
    std::vector<Shown> parts;
    for (const engine::Graphic* graphic : popup.GetComponentsInChildren<engine::Graphic>()) {
        const engine::GameObject& object = graphic->GetGameObject();
        // A graphic counts as a control when its own object is selectable. Plain images, such as
        // an icon on a child object of a button, are neither control nor label and are left out.
        const bool control = object.GetComponent<engine::Selectable>() != nullptr;
        const bool label =
            dynamic_cast<const engine::Text*>(graphic) && !graphic->GetComponent<engine::Text>()->GetText().empty();
        if (!graphic->IsShown() || !(control || label) || !graphic->GetRectTransform()) continue;
        const engine::Rect visible = Visible(*graphic);
        // A width of zero means that masks hid the part entirely, like a cell on another page of
        // the showcase; it must not count as a part that overlaps or leaves the window.
        if (visible.width > 0.0f) parts.push_back({object.Name(), visible, &object});
    }
    return parts;
}

// Measures what is on screen at this moment, so the caller must let the scene settle first. The
// failed assertion on an empty list leaves just this helper; the calling test goes on.
void ExpectReadableAndApart(const engine::GameObject& popup, float width, float height) {
    const std::vector<Shown> parts = ShownParts(popup);
    ASSERT_FALSE(parts.empty());
    for (std::size_t a = 0; a < parts.size(); ++a) {
        const engine::Rect& r = parts[a].rect;
        // The carousel's outermost cells peek in at the window's sides, to show that it scrolls.
        const bool peeks = InTheCarousel(*parts[a].object) && r.XMax() > 0.0f && r.XMin() < width;
        // Peeking loosens the horizontal limits alone: a carousel cell must still fit between the
        // window's bottom and top. Half a pixel of slack absorbs rounding at the edges.
        EXPECT_TRUE((peeks || (r.XMin() >= -0.5f && r.XMax() <= width + 0.5f)) && r.YMin() >= -0.5f &&
                    r.YMax() <= height + 0.5f)
            << parts[a].name << " leaves the window";
        if (const auto* text = parts[a].object->GetComponent<engine::Text>()) {
            // The font size is in layout units, so the scale to the screen decides: size 24 at a
            // scale of 0.5 gives 12 pixels and just passes, at 0.4 it gives 9.6 and fails.
            const float pixels =
                static_cast<float>(text->fontSize) * text->GetRectTransform()->ScreenLayoutOf().pixelScale.y;
            EXPECT_GE(pixels, 12.0f) << parts[a].name << " \"" << text->GetText() << "\"";
        }
        // Starting behind a compares each pair once and no part with itself.
        for (std::size_t b = a + 1; b < parts.size(); ++b) {
            // A caption sits on its own button.
            if (IsWithin(*parts[a].object, *parts[b].object) || IsWithin(*parts[b].object, *parts[a].object)) continue;
            EXPECT_FALSE(r.Overlaps(parts[b].rect)) << parts[a].name << " overlaps " << parts[b].name;
        }
    }
}

struct Size {
    int width, height;
};

// Phone shapes from 9:16 to 9:21, a 3:4 tablet and landscape windows, down to the smallest supported sizes.
constexpr Size WindowSizes[] = {{1080, 1920}, {540, 960}, {360, 640},   {1080, 2340}, {1080, 2520},
                                {360, 840},   {432, 960}, {1536, 2048}, {1280, 720},  {1920, 1080},
                                {800, 600},   {640, 360}, {2560, 1080}};

// A fixed step makes the runs independent of the machine's speed: 40 frames are about 0.67 s of
// scene time.
void RunFrames(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(1.0f / 60.0f);
}

// The assembled main scene at every window size: on every popup, nothing overlaps, nothing leaves the window and
// no text is under 12 pixels.
TEST(MainSceneLayout, EveryPopupFitsEveryWindowReadably) {
    for (const Size size : WindowSizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        // Declared before the scene and so destroyed after it, which lets the capture span the
        // scene's start and its teardown.
        squish::testing::LogCapture log;
        {
            squish::testing::AssembledMainScene scene;
            // Start answers with an error text that is empty on success. A failure ends the whole
            // test, leaving the remaining sizes unmeasured.
            ASSERT_EQ(scene.Start(size.width, size.height), "");
            engine::World& world = scene.World();
            RunFrames(world, 40);
            auto& popups = *world.FindObjectOfType<PopupController>();
            for (const PopupData& entry : popups.popupsData) {
                SCOPED_TRACE(engine::EnumName(entry.popupTitle));
                // Closing everything first keeps the popup of the previous turn out of the
                // picture. The root popup is not opened: it is expected to show once the others
                // are closed, and the check below fails if it has no visible part.
                popups.CloseAll();
                if (entry.popupTitle != popups.rootPopupData.popupTitle) popups.Open(entry.popupTitle);
                RunFrames(world, 40);
                ExpectReadableAndApart(entry.popup->GetGameObject(), static_cast<float>(size.width),
                                       static_cast<float>(size.height));
            }
        }
    }
}

// A phone with a notch and rounded corners, upright and turned either way (its insets as a browser reports them,
// at a pixel ratio of 3): on every popup every control lies inside the safe area. The carousel's outermost cells
// may still peek past a side of the screen that has no inset, as they do on any screen.
TEST(MainSceneLayout, NoControlLiesUnderANotchOrARoundedCorner) {
    struct NotchedScreen {
        Size size;
        engine::Screen::Insets insets;
    };
    // The two sideways screens differ in the left inset: with 141 on both sides no carousel cell
    // may cross either limit, while the last screen has 0 on the left and lets cells peek there.
    const NotchedScreen screens[] = {{{1170, 2532}, {.top = 141, .bottom = 102}},
                                     {{2532, 1170}, {.left = 141, .right = 141, .bottom = 63}},
                                     {{2532, 1170}, {.right = 141, .bottom = 63}}};
    for (const NotchedScreen& screen : screens) {
        const engine::Screen::Insets& in = screen.insets;
        SCOPED_TRACE(::testing::Message() << screen.size.width << " x " << screen.size.height << " inset " << in.left
                                          << " " << in.right << " " << in.top << " " << in.bottom);
        squish::testing::AssembledMainScene scene;
        ASSERT_EQ(scene.Start(screen.size.width, screen.size.height), "");
        engine::World& world = scene.World();
        // Set on a running scene, so the frames of settle must come next to carry the insets into
        // the layout before positions are read.
        world.GetScreen().SetSafeInsets(in);
        const auto settle = [&world] {
            for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60.0f);
        };
        settle();
        // Screen y grows upward, so the bottom inset raises the minimum and the top inset lowers
        // the maximum. The upright phone's safe area runs from (0, 102) to (1170, 2391).
        const engine::Rect safe = engine::Rect::MinMax(
            {in.left, in.bottom},
            {static_cast<float>(screen.size.width) - in.right, static_cast<float>(screen.size.height) - in.top});
        auto& popups = *world.FindObjectOfType<PopupController>();
        for (const PopupData& entry : popups.popupsData) {
            SCOPED_TRACE(engine::EnumName(entry.popupTitle));
            popups.CloseAll();
            if (entry.popupTitle != popups.rootPopupData.popupTitle) popups.Open(entry.popupTitle);
            settle();
            for (const Shown& part : ShownParts(entry.popup->GetGameObject())) {
                // Labels are not held to the safe area here, just the parts a finger has to reach.
                if (!part.object->GetComponent<engine::Selectable>()) continue;
                const engine::Rect& r = part.rect;
                const bool peeks = InTheCarousel(*part.object);
                // A side's limit is waived when the part is in the carousel and that side has no
                // inset; the limits at the top and bottom hold for carousel cells too.
                EXPECT_TRUE((r.XMin() >= safe.XMin() - 0.5f || (peeks && in.left == 0.0f)) &&
                            (r.XMax() <= safe.XMax() + 0.5f || (peeks && in.right == 0.0f)) &&
                            r.YMin() >= safe.YMin() - 0.5f && r.YMax() <= safe.YMax() + 0.5f)
                    << part.name << " at " << r.x << ", " << r.y << " (" << r.width << " x " << r.height << ")";
            }
        }
    }
}

// The slime's outline on screen: the box around its bounds, as the camera shows them.
engine::Rect SlimeOnScreen(const engine::World& world) {
    const engine::Camera& camera = *world.FindObjectOfType<engine::Camera>();
    const engine::Bounds bounds =
        world.FindObjectOfType<MeshDeformer>()->GetComponent<engine::MeshRenderer>()->GetBounds();
    // The start values are inverted, so the first corner replaces both of them.
    engine::Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    // Each bit of the index picks the high or the low end of one axis: 5 is binary 101, which
    // gives high x, low y and high z. All eight corners are tried because, depending on the view,
    // a near or a far one may be outermost on screen.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 at{corner & 1 ? bounds.Max().x : bounds.Min().x,
                                 corner & 2 ? bounds.Max().y : bounds.Min().y,
                                 corner & 4 ? bounds.Max().z : bounds.Min().z};
        const engine::Vector3 screen = camera.WorldToScreenPoint(at);
        min = {std::min(min.x, screen.x), std::min(min.y, screen.y)};
        max = {std::max(max.x, screen.x), std::max(max.y, screen.y)};
    }
    return engine::Rect::MinMax(min, max);
}

// When no sample is seen, visible is 0 and reachable keeps its default, so the point means
// something just when the share is above 0.
struct SlimeView {
    // The share of the slime's outline that lies in the window and outside the card.
    float visible = 0.0f;
    // The point of that share nearest the outline's middle, where a finger reaches the slime.
    engine::Vector2 reachable;
};

// Lays a grid of 60 x 60 points over the slime's box and counts those inside the window and off
// the card. The share is of the box, not of the slime's round shape: 2160 of the 3600 points make
// 0.6.
SlimeView ViewOfTheSlime(engine::Rect slime, engine::Rect card, Size window) {
    constexpr int Steps = 60;
    const engine::Vector2 middle = slime.Center();
    SlimeView view;
    int seen = 0;
    float nearest = 1e9f;
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j) {
            // The half step puts each point in the middle of its grid cell: over a width of 600
            // the points lie 5, 15, 25 and so on up to 595 from the left edge.
            const engine::Vector2 p{slime.x + slime.width * (static_cast<float>(i) + 0.5f) / Steps,
                                    slime.y + slime.height * (static_cast<float>(j) + 0.5f) / Steps};
            const bool inWindow = p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(window.width) &&
                                  p.y < static_cast<float>(window.height);
            if (!inWindow || card.Contains(p)) continue;
            ++seen;
            const float distance = (p - middle).Magnitude();
            // Covered points were skipped above, so this finds the free point closest to the
            // middle even when the card hides the middle itself.
            if (distance < nearest) {
                nearest = distance;
                view.reachable = p;
            }
        }
    view.visible = static_cast<float>(seen) / (Steps * Steps);
    return view;
}

// Queues the touch for the next frame, so it has to be called before the RunFrame that should
// deliver it.
void Touch(engine::World& world, int finger, engine::Vector2 at, engine::TouchPhase phase) {
    world.GetInput().QueueTouch({.fingerId = finger, .position = at, .deltaPosition = {}, .phase = phase});
}

// The editor tunes the slime on screen, so at every window size it leaves at least 60 % of the slime in view, and
// a second finger squishes the slime while the first moves a slider.
TEST(MainSceneLayout, TheEditorLeavesTheSlimeInViewAndSquishableWhileASliderMoves) {
    for (const Size size : WindowSizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        squish::testing::LogCapture log;
        squish::testing::AssembledMainScene scene;
        ASSERT_EQ(scene.Start(size.width, size.height), "");
        engine::World& world = scene.World();
        RunFrames(world, 5);
        auto& flow = *world.FindObjectOfType<FlowController>();
        flow.OnAcceptedPolicy();
        flow.ShowUserSlimeScreen();
        RunFrames(world, 40);
        auto& popups = *world.FindObjectOfType<PopupController>();
        const engine::GameObject& editor = popups.GetPopupData(PopupTitle::UserSlime).popup->GetGameObject();
        const engine::GameObject* card = nullptr;
        // Each turn overwrites the one before, so this ends on the editor's last direct child,
        // which the test takes for the card. A child added behind it would change what is
        // measured.
        for (const engine::Transform* child : editor.GetTransform().Children()) card = &child->GetGameObject();
        ASSERT_NE(card, nullptr);
        const SlimeView view = ViewOfTheSlime(
            SlimeOnScreen(world), static_cast<const engine::RectTransform&>(card->GetTransform()).ScreenRect(), size);
        EXPECT_GE(view.visible, 0.6f);

        engine::Slider* slider = nullptr;
        // Found by its object's name; if none matches, the assertion below stops the test before
        // the null pointer is used.
        for (engine::Slider* each : editor.GetComponentsInChildren<engine::Slider>())
            if (each->GetGameObject().Name() == "forceSettingSlider") slider = each;
        ASSERT_NE(slider, nullptr);
        const float before = slider->Value();
        const engine::Rect track = slider->GetComponent<engine::RectTransform>()->ScreenRect();
        float squished = 0.0f;
        // Both fingers go down in frame 0, move in frames 1 to 19 and lift in frame 20, so each
        // touch gets one begin and one end.
        for (int frame = 0; frame <= 20; ++frame) {
            const auto phase = frame == 0    ? engine::TouchPhase::Began
                               : frame == 20 ? engine::TouchPhase::Ended
                                             : engine::TouchPhase::Moved;
            // Runs from 0.1 to 0.1 + 0.04 * 20 = 0.9 of the track, which keeps the finger off the
            // slider's ends.
            const float along = 0.1f + 0.04f * static_cast<float>(frame);
            Touch(world, 0, {track.x + track.width * along, track.Center().y}, phase);
            // The second finger swings between its point and 6 pixels to the right on every other
            // frame, so it too moves while the slider is dragged.
            Touch(world, 1, view.reachable + engine::Vector2{static_cast<float>(frame % 2) * 6.0f, 0.0f}, phase);
            RunFrames(world, 1);
            // Keeps the largest value of all frames, so the check does not depend on the slime
            // still being dented once the finger has lifted.
            squished = std::max(squished, world.FindObjectOfType<MeshDeformer>()->MaxDisplacement());
        }
        EXPECT_NE(slider->Value(), before) << "the slider moved";
        EXPECT_GT(squished, 0.0f) << "and the slime was squished meanwhile";
    }
}

// A level celebrated at every window size: its words readable, apart and in the window, on a banner that leaves at
// least 60 % of the bouncing slime in view.
TEST(MainSceneLayout, TheCelebrationReadsAndLeavesTheSlimeInView) {
    for (const Size size : WindowSizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        squish::testing::LogCapture log;
        squish::testing::AssembledMainScene scene;
        ASSERT_EQ(scene.Start(size.width, size.height), "");
        engine::World& world = scene.World();
        RunFrames(world, 5);
        world.FindObjectOfType<FlowController>()->OnAcceptedPolicy();
        auto& celebration = *world.FindObjectOfType<LevelCelebration>();
        celebration.Celebrate(2);
        // Half a second into the celebration; the assertion below makes sure it is still up, or
        // the measurements would say nothing.
        RunFrames(world, 30);
        ASSERT_TRUE(celebration.IsShowing());
        ExpectReadableAndApart(celebration.overlay->GetGameObject(), static_cast<float>(size.width),
                               static_cast<float>(size.height));
        const engine::Rect banner = celebration.banner->GetRectTransform()->ScreenRect();
        for (const engine::Text* words : {celebration.title, celebration.subtitle}) {
            const engine::Rect rect = words->GetRectTransform()->ScreenRect();
            // Both rectangles are upright, so two opposite corners inside the banner put the whole
            // text inside it.
            EXPECT_TRUE(banner.Contains(rect.Min()) && banner.Contains(rect.Max())) << words->GetText();
        }
        // The banner takes the place of the card here, and the point for the finger goes unused.
        EXPECT_GE(ViewOfTheSlime(SlimeOnScreen(world), banner, size).visible, 0.6f);
    }
}

}  // namespace
