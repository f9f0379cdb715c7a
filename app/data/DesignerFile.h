#pragma once

#include <string>

#include "engine/storage/AssetsFolder.h"
#include "engine/storage/JsonReader.h"

namespace squish {

// Reads one designer data file of the assets folder into its record. The error names the file and the fault.
template <typename Record>
bool ReadDesignerFile(const engine::AssetsFolder& assets, const std::string& relativePath, Record& record,
                      std::string& error) {
    const engine::AssetText file = assets.ReadText(relativePath);
    if (!file.Ok()) {
        error = file.error;
        return false;
    }
    const engine::JsonResult read = engine::ReadJson(file.text, record);
    if (!read.Ok()) error = assets.Location(relativePath) + ": " + read.error;
    return read.Ok();
}

}  // namespace squish
