#pragma once

#include "engine/scene/Subsystem.h"

namespace engine {

// Whether this run may use developer aids (dropping progress on start and the like). Every build but a
// release build is a development build; the command line or a test may switch a run off or on again, but a
// release build never becomes one.
class BuildInfo : public Subsystem {
public:
    static bool DevelopmentBuildCompiledIn();

    bool IsDevelopmentBuild() const { return developmentBuild; }
    void SetDevelopmentBuild(bool value) { developmentBuild = value && DevelopmentBuildCompiledIn(); }

private:
    bool developmentBuild = DevelopmentBuildCompiledIn();
};

}  // namespace engine
