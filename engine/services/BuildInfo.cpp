/*
 * Turns the build's macro into the limit that SetDevelopmentBuild cannot exceed at run time.
 */
#include "engine/services/BuildInfo.h"

#ifndef SQUISH_DEVELOPMENT_BUILD
#error "the engine's build sets SQUISH_DEVELOPMENT_BUILD to 0 or 1"
#endif

namespace engine {

bool BuildInfo::DevelopmentBuildCompiledIn() { return SQUISH_DEVELOPMENT_BUILD != 0; }

}  // namespace engine
