#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips what lies below its element to the element's rectangle, for drawing and for touches alike (the
// viewport of a scroll view). Takes effect while enabled on an active object.
class RectMask : public Component {};

}  // namespace engine
