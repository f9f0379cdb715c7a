#include "app/scenes/MainScene.h"

namespace squish {

MainScene::MainScene(AssetLibrary& assets, CatalogueFile catalogue, MainSceneFile tuning, bool developerTools)
    : assets(assets), catalogue(std::move(catalogue)), tuning(std::move(tuning)), developerTools(developerTools) {}

void MainScene::Build(engine::World&) {}

}  // namespace squish
