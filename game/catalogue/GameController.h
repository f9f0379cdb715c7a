#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/catalogue/SlimesData.h"

// The scene's long-lived owner of the slime catalogue: every part of the toy asks it for slimes by id. The
// first controller registers itself and survives scene loads; a later one removes its own object.
class GameController : public engine::Component {
public:
    static constexpr int targetFrameRate = 60;
    static constexpr const char* localizationFile = "Localization/eng.json";

    // Set by the designers.
    SlimesData* slimes = nullptr;

    static GameController* GetInstance() { return instance; }
    static SlimesData* GetSlimesData();
    // The first entry with exactly this id, in catalogue order; a fresh empty entry, not in the catalogue, when
    // none has it.
    static SlimeDataRef GetSlimeDataWithId(const std::string& id);
    // The id of the slime selected last, from whichever picker or editor; empty before the first selection.
    static std::string SelectedSlimeId() { return instance ? instance->selectedSlimeId : std::string(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSlimeSelected(const std::string& id) { selectedSlimeId = id; }

    static inline GameController* instance = nullptr;
    std::string selectedSlimeId;
};
