// The localization loader: a table file of the assets folder, read by the manager as the start-up scene does.
#include "engine/scene/World.h"
#include "engine/storage/AssetsFolder.h"
#include "fuzz/support/FuzzInput.h"
#include "game/core/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = squish::fuzzing::WriteScratchFile("eng.json", {data, size});
    engine::World world;
    world.Get<engine::AssetsFolder>().SetRoot(file.parent_path());
    auto& manager = world.CreateGameObject("localization").AddComponent<LocalizationManager>();
    world.RunFrame(0.0f);  // the manager wakes and registers itself
    manager.LoadLocalizedText(file.filename().string());
    (void)manager.GetLocalizedValue("Slime_Mint");
    return 0;
}
