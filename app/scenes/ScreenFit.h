#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Screen.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine
class StoreScrollView;

namespace squish {

// Lays the main scene out for the window's shape whenever its size changes. A portrait window keeps the phone
// layout (the slime between the top bar and the pickers), widening the camera's view on screens taller than
// 9:16 so the slime keeps its width. A landscape window puts the slime on the left, three quarters of the window's
// height where the room allows, and the controls in a column on the right. The camera faces the slime head on
// either way. The carousel spaces its cells over its width, half a cell peeking at each end. Popup cards shrink to
// fit a short window, never below what keeps their text readable. Controls and cards keep inside the screen's safe
// area (off a notch, a cut-out, rounded corners), which the slime and the background go on under.
class ScreenFit : public engine::Component {
public:
    // The controls' column is this many canvas units wide in landscape; the slime gets the rest.
    static constexpr float ColumnWidth = 1080.0f;

    // A part of a card that sits elsewhere in landscape (its anchoredPosition there).
    struct LandscapePart {
        engine::RectTransform* rect = nullptr;
        engine::Vector2 position;
    };
    struct Card {
        engine::RectTransform* rect = nullptr;
        // Moved to the middle of the controls' column in landscape, so the slime stays in view beside it.
        bool besideTheSlime = false;
        // A card laid out anew in landscape (in two columns, say): its size there and its parts' places. None:
        // the same layout in both.
        engine::Vector2 landscapeSize{};
        std::vector<LandscapePart> landscapeParts{};
    };

    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    // The slime the camera frames, at its place in the world.
    engine::Vector3 slimePosition;
    // Its width and height at rest, in world units.
    engine::Vector2 slimeSize{1.0f, 1.0f};
    float cameraDistance = 10.0f;
    engine::RectTransform* controls = nullptr;
    std::vector<Card> cards;
    StoreScrollView* carousel = nullptr;
    // A carousel cell's width in canvas units.
    float carouselCell = 200.0f;
    // The pick's cell is raised to this scale, and its neighbours keep clear of it.
    float carouselPickScale = 1.0f;
    // About this far apart, centre to centre, however wide the carousel, as long as the raised pick stays clear of
    // its neighbours.
    static constexpr float CarouselPitch = 270.0f;

    bool IsLandscape() const { return landscape; }

protected:
    void Awake() override;
    // Before any other Update reads the layout, and before the pointer hits of the frame.
    void Update() override;

private:
    struct CardDesign {
        engine::Vector2 anchor, position, size;
        std::vector<engine::Vector2> partPositions;  // the landscape parts' places in portrait
    };

    // The safe insets in canvas units.
    struct Margins {
        float left, right, top, bottom;
    };

    void Apply(int width, int height, const engine::Screen::Insets& insets);
    void PlaceControls(const Margins& safe) const;
    void FrameTheSlime(float aspect, float canvasWidth, const Margins& safe) const;
    void FitCards(engine::Vector2 canvasSize, const Margins& safe) const;
    void FitCarousel(float width);

    std::vector<CardDesign> designs;
    int laidOutWidth = 0;
    int laidOutHeight = 0;
    engine::Screen::Insets laidOutInsets;
    bool landscape = false;
    float carouselWidth = 0.0f;
    // The carousel makes its cells from the blueprint as it needs them, so each new one is fitted as it comes.
    std::size_t fittedCarouselCells = 0;
};

}  // namespace squish
