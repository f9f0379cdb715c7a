#pragma once

#include "engine/scene/Component.h"

// A placeholder that developers keep in test scenes; it does nothing.
class TestCompression : public engine::Component {};
