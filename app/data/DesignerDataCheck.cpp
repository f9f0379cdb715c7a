/*
 * Finds designer values that parse well but don't work together, and words the first one as a
 * message. Fault looks at the catalogue before the main scene, whose default ids are then looked
 * up in it. The helpers stop at their first fault and give the path inside the file; Fault puts
 * the file's location in front. An empty string means no fault throughout.
 */
#include "app/data/DesignerDataCheck.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>

namespace squish {
namespace {

// Streams drop trailing zeros, so a float 0.5 reads "0.5" in a message, where std::to_string would
// give "0.500000".
template <typename Value>
std::string Text(const Value& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool InCatalogue(const CatalogueFile& catalogue, const std::string& id) {
    return std::any_of(catalogue.slimes.begin(), catalogue.slimes.end(),
                       [&](const SlimeEntryFile& slime) { return slime.id == id; });
}

// The first fault of the main scene's tuning, as "path: what"; empty when there is none.
std::string SceneFault(const CatalogueFile& catalogue, const MainSceneFile& scene) {
    using Check = DesignerDataCheck;
    const engine::SlimeMeshSettings& shape = scene.slimeMesh.shape;
    for (const auto& [name, cells] : {std::pair{"columns", shape.columns}, std::pair{"rows", shape.rows}}) {
        // Both limits are allowed: 2 and 512 pass, while 1 column gives "slimeMesh.shape.columns
        // must be from 2 to 512, not 1".
        if (cells < Check::MinMeshCells || cells > Check::MaxMeshCells)
            return std::string("slimeMesh.shape.") + name + " must be from " + Text(Check::MinMeshCells) + " to " +
                   Text(Check::MaxMeshCells) + ", not " + Text(cells);
    }
    const ProgressFile& progress = scene.progress;
    // Tested before the other two because ProgressFile's defaults of 1 for maxLevel and maxTime
    // pass their tests; in a record left at its defaults only the empty key list gives it away.
    if (progress.progressSpeed.empty()) return "progress.progressSpeed has no keys (is the progress section missing?)";
    if (progress.maxLevel < 1) return "progress.maxLevel must be at least 1, not " + Text(progress.maxLevel);
    if (progress.maxTime <= 0)
        return "progress.maxTime must be a positive number of seconds, not " + Text(progress.maxTime);
    const UserSlimeFile& sliders = scene.userSlime;
    for (const auto& [name, range] :
         {std::pair{"force", sliders.force}, std::pair{"springForce", sliders.springForce},
          std::pair{"damping", sliders.damping}, std::pair{"bumpiness", sliders.bumpiness}}) {
        // Equal ends pass, which gives a range of one value. A min of 2 with a max of 1 is
        // refused.
        if (range.min > range.max)
            return std::string("userSlime.") + name + ": min " + Text(range.min) + " is above max " + Text(range.max);
    }
    // The pairs hold pointers, so the ids aren't copied into the list.
    for (const auto& [name, id] :
         {std::pair{"defaultSlimeId", &scene.defaultSlimeId}, std::pair{"idOfFirstSlime", &scene.idOfFirstSlime}}) {
        if (!InCatalogue(catalogue, *id))
            return std::string(name) + " \"" + *id + "\" is not in the catalogue " + CatalogueFile::Path;
    }
    return {};
}

// Two cells raising one id would leave the carousel unable to tell which was picked.
std::string CatalogueFault(const CatalogueFile& catalogue) {
    if (catalogue.slimes.empty()) return "slimes: the catalogue is empty";
    // The views point into the catalogue's own strings, which outlive this set.
    std::set<std::string_view> ids;
    // Insertion fails on the second use of an id, so the later entry is named: the ids a, b, a
    // give "slimes[2].id".
    for (std::size_t i = 0; i < catalogue.slimes.size(); ++i)
        if (!ids.insert(catalogue.slimes[i].id).second)
            return "slimes[" + std::to_string(i) + "].id \"" + catalogue.slimes[i].id + "\" is already taken";
    return {};
}

}  // namespace

std::string DesignerDataCheck::Fault(const engine::AssetsFolder& assets, const CatalogueFile& catalogue,
                                     const MainSceneFile& scene) {
    if (const std::string fault = CatalogueFault(catalogue); !fault.empty())
        return assets.Location(CatalogueFile::Path) + ": " + fault;
    const std::string fault = SceneFault(catalogue, scene);
    // An empty fault goes back bare, since a location in front of it would make the caller see a
    // fault.
    return fault.empty() ? fault : assets.Location(MainSceneFile::Path) + ": " + fault;
}

}  // namespace squish
