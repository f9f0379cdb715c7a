#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/scene/Component.h"

// The table of user-visible texts, loaded once per run and kept across scene loads. The first manager
// registers itself; a later one removes its own object.
class LocalizationManager : public engine::Component {
public:
    // A table is a few kilobytes; anything near this is not a localization file.
    static constexpr std::size_t maxFileBytes = 4u << 20;
    // "{name} {number}": where a language puts a made slime's number.
    static constexpr const char* numberedSlimeNameKey = "UI_NumberedSlimeName";

    static LocalizationManager* Instance() { return instance; }

    // Loads the table from a file of the assets folder, unless a table is loaded already; blocks until done.
    // A file that cannot be used is reported in the log and the manager becomes ready all the same, with
    // an empty table, or with the valid items when only some items are at fault.
    void LoadLocalizedText(const std::string& fileName);
    const std::string& GetLocalizedValue(const std::string& key) const;
    // The key's text with each "{name}" in it replaced by its value, so a language can put the value where its
    // sentence needs it ("Level {level}!").
    std::string GetLocalizedValue(const std::string& key,
                                  std::initializer_list<std::pair<std::string_view, std::string>> values) const;
    // A slime's display name, numbered when the user made it.
    std::string SlimeName(const std::string& key, int number) const;
    bool GetIsReady() const { return isReady; }

    std::string missingTextString = "Localized text not found";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fill(const std::string& text, const std::string& location);

    static inline LocalizationManager* instance = nullptr;

    std::optional<std::unordered_map<std::string, std::string>> localizedText;
    bool isReady = false;
};
