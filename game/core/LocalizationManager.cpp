/*
 * Loads the table of user-visible texts once and answers lookups from it. LoadLocalizedText reads
 * the file, Fill turns its items into the table, and the lookups fall back to missingTextString
 * for an absent key or before loading. The first manager to wake holds the shared instance until
 * it is destroyed.
 */
#include "game/core/LocalizationManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetsFolder.h"
#include "engine/storage/JsonReader.h"
#include "game/core/LocalizationData.h"

namespace {

constexpr std::size_t maxFaultsShown = 3;

}  // namespace

void LocalizationManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        GetWorld().Destroy(GetGameObject());
    }
    GetGameObject().DontDestroyOnLoad();
}

void LocalizationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
    // After the first call, later ones return here whatever file they name, even when that call
    // failed and left the table empty.
    if (isReady && localizedText) return;
    // The table must exist before Fill, which adds to it without checking.
    localizedText.emplace();
    const engine::AssetsFolder& assets = GetWorld().Get<engine::AssetsFolder>();
    const engine::AssetText file = assets.ReadText(fileName, maxFileBytes);
    if (file.Ok()) {
        Fill(file.text, assets.Location(fileName));
    } else {
        engine::Log::Error(file.error + "; no localized texts loaded");
    }
    isReady = true;
}

void LocalizationManager::Fill(const std::string& text, const std::string& location) {
    const std::string name = "Localization file '" + location + "': ";
    LocalizationData data;
    engine::JsonResult read = engine::ReadJson(text, data, {.requireEveryField = true, .skipBadElements = true});
    if (!read.Ok()) {
        engine::Log::Error(name + read.error + "; no localized texts loaded");
        return;
    }
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        // emplace leaves an existing entry untouched and returns it, so a repeated key joins the
        // faults the reader skipped.
        const auto [entry, added] = localizedText->emplace(data.items[i].key, data.items[i].value);
        if (!added)
            read.skipped.push_back("the key \"" + entry->first + "\" appears more than once (the first is kept)");
    }
    if (read.skipped.empty()) return;
    std::string faults;
    // Five faults log the count 5, the first three texts and "...".
    for (std::size_t i = 0; i < read.skipped.size() && i < maxFaultsShown; ++i)
        faults += (i ? "; " : "") + read.skipped[i];
    if (read.skipped.size() > maxFaultsShown) faults += "; ...";
    engine::Log::Error(name + std::to_string(read.skipped.size()) + " item(s) left out (" + faults + ")");
}

const std::string& LocalizationManager::GetLocalizedValue(const std::string& key) const {
    if (!localizedText) return missingTextString;
    const auto found = localizedText->find(key);
    return found == localizedText->end() ? missingTextString : found->second;
}

std::string LocalizationManager::GetLocalizedValue(
    const std::string& key, std::initializer_list<std::pair<std::string_view, std::string>> values) const {
    std::string text = GetLocalizedValue(key);
    for (const auto& [name, value] : values) {
        const std::string placeholder = std::string("{").append(name).append("}");
        // The search resumes after the inserted value, so a value containing its own placeholder
        // cannot loop forever. Values go in one after another, so a later name is also replaced
        // inside an earlier value.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string LocalizationManager::SlimeName(const std::string& key, int number) const {
    // Zero, the default number, means the plain name. Otherwise "My Slime" and 2 through the
    // pattern "{name} {number}" give "My Slime 2".
    if (number <= 0) return GetLocalizedValue(key);
    return GetLocalizedValue(numberedSlimeNameKey,
                             {{"name", GetLocalizedValue(key)}, {"number", std::to_string(number)}});
}
