/*
 * Looks the key up once in Start, so a table loaded later does not update the label. An empty key
 * or absent manager throws; an object without a Text is left alone.
 */
#include "game/core/LocalizedTextLabel.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

void LocalizedTextLabel::Start() {
    if (localization.key.empty()) throw engine::EngineError("Attemted to use localized text with empty key.");
    const LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) throw engine::EngineError("No LocalizationManager to look up '" + localization.key + "'.");
    if (engine::Text* text = GetComponent<engine::Text>()) text->SetText(manager->GetLocalizedValue(localization.key));
}
