#pragma once

#include <vector>

#include "engine/scene/Delegate.h"
#include "game/catalogue/SlimeData.h"

class IStoreView;
class PageScrollItemView;
class StoreItemView;

// What one picker cell shows.
struct StoreItemAccumulatedVisualData {
    StoreItemViewVisualData VisualData;
    // The slime's material, which the icon pictures in place of the designer's sprite when the renderer can.
    engine::MaterialRef material;
    // Always built false: cells take their selected state from their carousel's context.
    bool isSelected = false;
};

// The payload of a forced selection: the slime to show as selected in the main carousel.
struct ForceCellSelectionData {
    // Catalogue index.
    int index = 0;
    // The pressed cell; a StoreItemView when the carousel consumes it.
    IStoreView* storeView = nullptr;
};

// Shared by one carousel and all its cells.
class StoreItemViewContext {
public:
    engine::Delegate<void(StoreItemView*)> OnPressedCell;
    // Data index of the item shown as selected.
    int SelectedIndex = 0;
    // The catalogue index of the view's first item: a showcase page's rows start further into the catalogue.
    int firstCatalogueIndex = 0;
    // The cell pressed last, or the view passed with the last forced selection.
    StoreItemView* itemView = nullptr;
    bool isHorizontal = false;
};

// One showcase page.
struct StoreItemPageViewVisualData {
    std::vector<StoreItemAccumulatedVisualData> items;
    int pageNumber = 0;
    // The size of a full page: turns a position on the page into a catalogue index.
    int defaultCountItemsOnPage = 0;

    int CatalogueIndex(int positionOnPage) const { return positionOnPage + pageNumber * defaultCountItemsOnPage; }
};

// Shared by one showcase and all its pages.
class StoreItemPageViewContext {
public:
    // The page on which the pager last settled.
    int SelectedIndex = 0;
    // The catalogue index of the selected slime, which the pages mark; -1 for none.
    int selectedSlimeIndex = -1;
    PageScrollItemView* itemView = nullptr;
    // Pages forward presses on their slimes through it.
    engine::Delegate<bool(StoreItemViewContext&)> OnPressedCell;
};

// Set by the designers on each page cell.
struct StoreItemPageViewData {
    // Added to the page's own width when pages are placed.
    int pageSizeInPixels = 0;
};
