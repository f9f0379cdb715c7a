#pragma once

#include <vector>

#include "engine/scene/Component.h"

class PagePosition;

// The row of page-indicator dots under the showcase: one copy of the template dot per page, touching and
// centred on this object, the current page's dot coloured.
class PagingPositionView : public engine::Component {
public:
    // The template dot; its object is made from a blueprint so that it can be copied.
    PagePosition* page = nullptr;
    std::vector<PagePosition*> pagePositions;

    // Replaces the dots with `pagesCount` new ones and marks the first.
    void UpdatePagesCount(int pagesCount);
    // Out-of-range pages are ignored.
    void SetCurrentPage(int pageIndex);
};
