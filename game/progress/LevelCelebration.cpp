#include "game/progress/LevelCelebration.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GameController.h"
#include "game/core/LocalizationManager.h"
#include "game/settings/ReducedMotionSetting.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/PatternUnlocks.h"

namespace {

constexpr float FadeIn = 0.25f;
constexpr float FadeOut = 0.6f;
// The slime's top and bottom swing out by about this share of its half-height before it wobbles back.
constexpr float BounceStretch = 0.18f;
// The veil tints the whole screen yet leaves the slime in view; the banner is dark enough under white words
// (a contrast of 4.5:1 and more) whatever the slime's colour.
constexpr float VeilShade = 0.7f;
constexpr float VeilCover = 0.55f;
constexpr float BannerShade = 0.45f;
constexpr float BannerCover = 0.95f;

engine::Color SlimeColour() {
    const SlimeDataRef slime = GameController::GetSlimeDataWithId(GameController::SelectedSlimeId());
    return slime->slime.material ? slime->slime.material->baseColor : engine::Color::White();
}

engine::Color Shaded(engine::Color base, float shade) { return {base.r * shade, base.g * shade, base.b * shade, 1.0f}; }

std::string Localized(const std::string& key, std::initializer_list<std::pair<std::string_view, std::string>> values) {
    const LocalizationManager* localization = LocalizationManager::Instance();
    return localization ? localization->GetLocalizedValue(key, values) : key;
}

}  // namespace

void LevelCelebration::Awake() {
    if (overlay) overlay->GetGameObject().SetActive(false);
}

void LevelCelebration::Celebrate(int level) {
    showing = true;
    elapsed = 0.0f;
    const engine::Color base = SlimeColour();
    veil = Shaded(base, VeilShade);
    deep = Shaded(base, BannerShade);
    if (title) title->SetText(Localized(levelKey, {{"level", std::to_string(level)}}));
    if (subtitle) {
        const auto pattern = PatternUnlocks::UnlockedAt(level);
        subtitle->SetText(
            pattern ? Localized(patternKey, {{"pattern", Localized(PatternUnlocks::CaptionKey(*pattern), {})}})
                    : std::string());
    }
    if (overlay) overlay->GetGameObject().SetActive(true);
    if (slime && !IsCalm()) slime->Bounce(BounceStretch);
    Show(0.0f);
}

void LevelCelebration::Update() {
    if (!showing) return;
    elapsed += GetWorld().GetTime().DeltaTime();
    if (elapsed >= duration) return Finish();
    Show(elapsed);
    // Moving, so the frames keep coming while it lasts.
    GetWorld().RequestFrame();
}

void LevelCelebration::Show(float at) {
    const float fade = std::min({1.0f, at / FadeIn, (duration - at) / FadeOut});
    if (overlay) overlay->color = {veil.r, veil.g, veil.b, VeilCover * fade};
    if (banner) banner->color = {deep.r, deep.g, deep.b, BannerCover * fade};
    for (engine::Text* text : {title, subtitle})
        if (text) text->color.a = fade;
    if (IsCalm()) return;
    // The words land with a little overshoot.
    if (title) title->GetTransform().SetLocalScale(engine::Vector3::One() * (1.0f + 0.35f * std::exp(-8.0f * at)));
}

void LevelCelebration::Finish() {
    showing = false;
    if (title) title->GetTransform().SetLocalScale(engine::Vector3::One());
    if (overlay) overlay->GetGameObject().SetActive(false);
}

bool LevelCelebration::IsCalm() const { return motion && motion->IsReducedMotionEnabled(); }
