#pragma once

#include "engine/services/LocalDateTime.h"

namespace squish {

// The command line validates --now with the same type the local clock runs on.
using engine::LocalDateTime;

}  // namespace squish
