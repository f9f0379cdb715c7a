#include "app/scenes/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollPositionController.h"
#include "game/store/StoreItemView.h"
#include "game/store/StoreScrollView.h"

namespace squish {
namespace {

constexpr engine::Vector2 PortraitReference{1080.0f, 1920.0f};
constexpr engine::Vector2 LandscapeReference{1920.0f, 1080.0f};
// The phone's shape the slime was framed for, and the view's height there.
constexpr float PhoneAspect = 9.0f / 16.0f;
constexpr float PhoneFieldOfView = 40.0f;
// In landscape the slime takes this much of the window's height, unless the room beside the column is too narrow,
// where it takes this much of the room's width.
constexpr float LandscapeHeightShare = 0.75f;
constexpr float RoomShare = 0.94f;
// Room kept between a card and the window's edges, in canvas units.
constexpr float CardMargin = 30.0f;
// No card shrinks below this: its smallest text (36 units) stays 12 pixels tall on a 640 x 360 window.
constexpr float SmallestCardScale = 0.68f;
// Room kept between the raised pick and its neighbours in the carousel, in canvas units.
constexpr float CarouselGap = 8.0f;

}  // namespace

void ScreenFit::Awake() {
    for (const Card& card : cards) {
        designs.push_back({card.rect->anchorMin, card.rect->anchoredPosition.XY(), card.rect->sizeDelta, {}});
        CardDesign& design = designs.back();
        for (const LandscapePart& part : card.landscapeParts)
            design.partPositions.push_back(part.rect->anchoredPosition.XY());
    }
    const engine::Screen& screen = GetWorld().GetScreen();
    Apply(screen.Width(), screen.Height(), screen.SafeInsets());
}

void ScreenFit::Update() {
    const engine::Screen& screen = GetWorld().GetScreen();
    if (screen.Width() != laidOutWidth || screen.Height() != laidOutHeight || !(screen.SafeInsets() == laidOutInsets))
        Apply(screen.Width(), screen.Height(), screen.SafeInsets());
    if (carousel && carousel->Cells().size() != fittedCarouselCells) FitCarousel(carouselWidth);
}

void ScreenFit::Apply(int width, int height, const engine::Screen::Insets& insets) {
    laidOutWidth = width;
    laidOutHeight = height;
    laidOutInsets = insets;
    if (width <= 0 || height <= 0 || !canvas) return;
    landscape = width > height;
    canvas->referenceResolution = landscape ? LandscapeReference : PortraitReference;
    const float scale = canvas->ScaleFactor();
    const engine::Vector2 canvasSize{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    const Margins safe{insets.left / scale, insets.right / scale, insets.top / scale, insets.bottom / scale};
    PlaceControls(safe);
    FrameTheSlime(static_cast<float>(width) / static_cast<float>(height), canvasSize.x, safe);
    FitCards(canvasSize, safe);
    const float safeWidth = canvasSize.x - safe.left - safe.right;
    float carouselWidth = landscape ? std::min(ColumnWidth, safeWidth) : safeWidth;
    // Its outermost cells straddle its ends, half of each peeking out: off the screen's edge, never under a notch.
    if (safe.left > 0.0f || safe.right > 0.0f) carouselWidth -= carouselCell;
    FitCarousel(carouselWidth);
}

void ScreenFit::PlaceControls(const Margins& safe) const {
    if (!controls) return;
    controls->anchorMin = {landscape ? 1.0f : 0.0f, 0.0f};
    controls->anchorMax = {1.0f, 1.0f};
    controls->pivot = {landscape ? 1.0f : 0.5f, 0.5f};
    const float x = landscape ? -safe.right : (safe.left - safe.right) * 0.5f;
    controls->anchoredPosition = {x, (safe.bottom - safe.top) * 0.5f, 0.0f};
    controls->sizeDelta = {landscape ? ColumnWidth : -(safe.left + safe.right), -(safe.top + safe.bottom)};
}

void ScreenFit::FrameTheSlime(float aspect, float canvasWidth, const Margins& safe) const {
    if (!camera) return;
    // The camera always sits straight in front of the slime, so its left and right (and top and bottom) look alike;
    // the lens shift puts it where the layout wants it on the screen.
    camera->GetTransform().SetPosition({slimePosition.x, slimePosition.y, slimePosition.z - cameraDistance});
    const float phoneHalfHeight = std::tan(PhoneFieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    float halfHeight = phoneHalfHeight;
    if (!landscape) {
        // Narrower than a phone: a taller view of the same width.
        if (aspect < PhoneAspect) halfHeight = phoneHalfHeight * PhoneAspect / aspect;
        // Where the phone layout had it: above the middle by its height in the world.
        camera->lensShift = {0.0f, slimePosition.y / (cameraDistance * halfHeight)};
    } else {
        // As large as the window's height allows, as long as it fits the room left of the column with a margin.
        // The room begins at the left edge's safe inset, and the column stands off the right edge's.
        const float roomStart = safe.left / canvasWidth;
        const float room = std::max(canvasWidth - ColumnWidth - safe.left - safe.right, 0.0f) / canvasWidth;
        const float forHeight = slimeSize.y / (2.0f * cameraDistance * LandscapeHeightShare);
        const float forWidth = slimeSize.x / (2.0f * cameraDistance * aspect * std::max(room, 0.05f) * RoomShare);
        halfHeight = std::max(forHeight, forWidth);
        // The middle of the room left of the column, level with the window's middle.
        camera->lensShift = {2.0f * roomStart + room - 1.0f, 0.0f};
    }
    camera->fieldOfView = 2.0f * std::atan(halfHeight) * engine::Mathf::Rad2Deg;
}

void ScreenFit::FitCards(engine::Vector2 canvasSize, const Margins& safe) const {
    const engine::Vector2 safeSize{canvasSize.x - safe.left - safe.right, canvasSize.y - safe.top - safe.bottom};
    const float roomWidth = landscape ? std::min(ColumnWidth, safeSize.x) : safeSize.x;
    // A card anchored at an edge stands off that edge's inset; one in the middle, off the middle of the safe area.
    const auto offEdges = [&safe](engine::Vector2 anchor, engine::Vector2 position) {
        return engine::Vector3{position.x + safe.left * (1.0f - anchor.x) - safe.right * anchor.x,
                               position.y + safe.bottom * (1.0f - anchor.y) - safe.top * anchor.y, 0.0f};
    };
    for (std::size_t i = 0; i < cards.size(); ++i) {
        engine::RectTransform& rect = *cards[i].rect;
        const CardDesign& design = designs[i];
        const bool beside = landscape && cards[i].besideTheSlime;
        const float width = beside ? roomWidth : safeSize.x;
        const bool rearranged = landscape && !cards[i].landscapeParts.empty();
        const engine::Vector2 size = rearranged ? cards[i].landscapeSize : design.size;
        rect.sizeDelta = size;
        for (std::size_t p = 0; p < cards[i].landscapeParts.size(); ++p) {
            const LandscapePart& part = cards[i].landscapeParts[p];
            const engine::Vector2 at = rearranged ? part.position : design.partPositions[p];
            part.rect->anchoredPosition = {at.x, at.y, 0.0f};
        }
        const float fit =
            std::min({1.0f, (width - 2.0f * CardMargin) / size.x, (safeSize.y - 2.0f * CardMargin) / size.y});
        rect.SetLocalScale(engine::Vector3::One() * std::max(fit, SmallestCardScale));
        if (beside) {
            rect.anchorMin = rect.anchorMax = {1.0f, 0.5f};
            rect.anchoredPosition = offEdges(rect.anchorMin, {-roomWidth * 0.5f, 0.0f});
        } else if (landscape) {
            rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
            rect.anchoredPosition = offEdges(rect.anchorMin, {});
        } else {
            rect.anchorMin = rect.anchorMax = design.anchor;
            rect.anchoredPosition = offEdges(design.anchor, design.position);
        }
    }
}

// As many cells a side as make the outermost straddle the carousel's ends, so half of one peeks at each side and
// shows that it scrolls, and a wide screen shows more slimes rather than wider gaps, though never so many that the
// raised pick overlaps its neighbours. A cell lies `place` of its
// extent along (cell plus `size.x`), which is the carousel's width here.
void ScreenFit::FitCarousel(float width) {
    carouselWidth = width;
    if (!carousel) return;
    fittedCarouselCells = carousel->Cells().size();
    const float clearPitch = carouselCell * (1.0f + carouselPickScale) * 0.5f + CarouselGap;
    const int clearPerSide = static_cast<int>(width * 0.5f / clearPitch);
    const int perSide =
        std::max(2, std::min(static_cast<int>(std::lround(width * 0.5f / CarouselPitch)), clearPerSide));
    carousel->cellSpacing = 0.5f / static_cast<float>(perSide);
    // A drag across the whole carousel moves as many slimes as it shows, so the cells follow the finger.
    if (carousel->scrollPositionController)
        carousel->scrollPositionController->scrollSensitivity = 2.0f * static_cast<float>(perSide);
    const auto fit = [width, this](engine::GameObject* cell) {
        if (auto* view = cell ? cell->GetComponent<StoreItemView>() : nullptr)
            view->storeItemViewData.size.x = width - carouselCell;
    };
    fit(carousel->cellTemplate);
    for (auto* cell : carousel->Cells()) fit(&cell->GetGameObject());
    carousel->UpdatePosition(carousel->CurrentPosition());
}

}  // namespace squish
