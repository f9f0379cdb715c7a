#pragma once

#include "engine/scene/Component.h"

// A placeholder that scene objects carry; it has no behaviour of its own.
class SteeringRotation : public engine::Component {};
