#pragma once

#include <string>

#include "app/data/DesignerFiles.h"
#include "engine/storage/AssetsFolder.h"

namespace squish {

// Values that read cleanly but build a scene that can't run: a mesh without cells, a progress curve without
// keys, a slider whose range is upside down, a default slime the catalogue lacks. The game refuses them at
// load like any other designer-data fault.
class DesignerDataCheck {
public:
    // Empty when the files can be used together; otherwise names the file, the value's path and the value.
    static std::string Fault(const engine::AssetsFolder& assets, const CatalogueFile& catalogue,
                             const MainSceneFile& scene);

    static constexpr int MinMeshCells = 2;
    // Far above what a phone draws at its frame rate; the shipped slime has 96.
    static constexpr int MaxMeshCells = 512;
};

}  // namespace squish
