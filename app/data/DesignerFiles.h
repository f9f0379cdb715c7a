#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/SlimeMeshBuilder.h"
#include "engine/storage/JsonFields.h"
#include "game/catalogue/Slime.h"

// The physics numbers of a slime and the shape of its mesh read straight into the records that use them.
SQUISH_FIELDS_OF(Slime, force, springForce, damping, maxDistanceBetweenVertexes, bumpiness, maxSlimeSpeed,
                 minSlimeSpeed, useDirection, pressDepth, pressSeconds, bodyStiffness, bodyDamping, bulge, ripple,
                 flick, pullLimit, pullRadius, grabSeconds, thinning)

namespace engine {
SQUISH_FIELDS_OF(SlimeMeshSettings, columns, rows, width, height, depth, roundness)
}  // namespace engine

namespace squish {

// The designer data files of the assets folder, as they are written: plain records the JSON reader fills by
// member name. Asset references are paths relative to the assets folder.

using ColorFile = std::array<float, 4>;

struct MaterialFile {
    std::string name;
    ColorFile baseColor{1, 1, 1, 1};
    float glossiness = 0.5f;
    ColorFile specularColor{0.3f, 0.3f, 0.3f, 1};
    ColorFile rimColor{0, 0, 0, 0};
    float rimPower = 3.0f;
    std::string texture;
    SQUISH_FIELDS(name, baseColor, glossiness, specularColor, rimColor, rimPower, texture)
};

struct SlimeEntryFile {
    std::string id;
    std::string localizationKey;
    std::string icon;
    std::string sound;
    // The grain clips of the slime's texture of sound, which its finger voices scatter.
    std::vector<std::string> grains;
    MaterialFile material;
    Slime slime;  // its material comes from `material`
    SQUISH_FIELDS(id, localizationKey, icon, sound, grains, material, slime)
};

struct CatalogueFile {
    static constexpr const char* Path = "Data/Slimes.json";
    std::vector<SlimeEntryFile> slimes;
    SQUISH_FIELDS(slimes)
};

struct KeyframeFile {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    SQUISH_FIELDS(time, value, inTangent, outTangent)
};

struct ProgressFile {
    int maxLevel = 1;
    int maxTime = 1;
    std::vector<KeyframeFile> progressSpeed;
    float delayBeforeProgressbarAnimationInSeconds = 1.0f;
    SQUISH_FIELDS(maxLevel, maxTime, progressSpeed, delayBeforeProgressbarAnimationInSeconds)
};

struct SliderRangeFile {
    float min = 0.0f;
    float max = 1.0f;
    SQUISH_FIELDS(min, max)
};

struct UserSlimeFile {
    SlimeEntryFile defaults;
    SliderRangeFile force;
    SliderRangeFile springForce;
    SliderRangeFile damping;
    SliderRangeFile bumpiness;
    SQUISH_FIELDS(defaults, force, springForce, damping, bumpiness)
};

struct SquishSoundFile {
    float fadeOutSoundSpeed = 1.0f;
    float fadeInSoundSpeed = 1.0f;
    float recognizableInputTreshold = 0.2f;
    SQUISH_FIELDS(fadeOutSoundSpeed, fadeInSoundSpeed, recognizableInputTreshold)
};

struct FingerVoicesFile {
    int voices = 10;
    float energyForFullVolume = 0.3f;
    float attackSeconds = 0.04f;
    float releaseSeconds = 0.35f;
    float restingPitch = 0.8f;
    float pitchPerSpeed = 0.15f;
    float maxPitch = 2.0f;
    float grainsPerSecondAtFullVolume = 70.0f;
    SQUISH_FIELDS(voices, energyForFullVolume, attackSeconds, releaseSeconds, restingPitch, pitchPerSpeed, maxPitch,
                  grainsPerSecondAtFullVolume)
};

struct SlimeMeshFile {
    engine::SlimeMeshSettings shape;
    // The slime object's uniform scale and the touch input's push offset.
    float scale = 1.0f;
    float forceOffset = 0.1f;
    SQUISH_FIELDS(shape, scale, forceOffset)
};

// Tuning of the main scene's components: what a designer sets on them in the scene.
struct MainSceneFile {
    static constexpr const char* Path = "Data/MainScene.json";
    std::string defaultSlimeId;
    std::string idOfFirstSlime;
    std::string privacyPolicyUrl;
    std::string termsAndConditionsUrl;
    int maxItemsCountInOnePage = 7;
    ProgressFile progress;
    UserSlimeFile userSlime;
    SquishSoundFile squishSound;
    FingerVoicesFile fingerVoices;
    SlimeMeshFile slimeMesh;
    SQUISH_FIELDS(defaultSlimeId, idOfFirstSlime, privacyPolicyUrl, termsAndConditionsUrl, maxItemsCountInOnePage,
                  progress, userSlime, squishSound, fingerVoices, slimeMesh)
};

}  // namespace squish
