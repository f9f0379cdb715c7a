/*
 * Converts between a look's hue and lightness and the colours of a material. Make goes from look
 * to material, taking the body colour and the pattern's colour through FromHsl. Nearest goes the
 * other way but keeps no saturation, so a colour passed through both comes back with the fixed
 * one. Hues are fractions of a turn and may run past either end, since they are wrapped where they
 * are used.
 */
#include "game/slime/SlimeLookMaterial.h"

#include <algorithm>
#include <cmath>

namespace {

// Every look is this vivid: a slime is candy-coloured, and two controls are quicker to learn than three.
constexpr float Saturation = 0.75f;

// Floor rounds down, so negatives wrap too: 1.2 becomes 0.2 and -0.25 becomes 0.75.
float Wrapped(float hue) { return hue - std::floor(hue); }

// Rises from p to q over the first sixth of a turn, holds q up to a half, falls back to p by two
// thirds and stays there.
float Channel(float p, float q, float t) {
    t = Wrapped(t);
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// Swirls run a shade lighter and a little along the wheel, beads sit opposite on it, glitter is near white;
// stripes and marble veins are a paler shade of the body, hearts pink and stars gold whatever the body.
engine::Color PatternColor(const SlimeLook& look) {
    switch (look.pattern) {
        case engine::SurfacePattern::Swirl:
            // Goes 55% of the remaining way to white, so lightness 0.6 gives 0.82 and cannot pass
            // 1.
            return SlimeLookMaterial::FromHsl(look.hue + 0.08f, Saturation,
                                              look.lightness + (1.0f - look.lightness) * 0.55f);
        case engine::SurfacePattern::Beads:
            return SlimeLookMaterial::FromHsl(look.hue + 0.5f, Saturation, std::clamp(look.lightness, 0.35f, 0.75f));
        case engine::SurfacePattern::Glitter:
            return SlimeLookMaterial::FromHsl(look.hue, 0.3f, 0.9f);
        case engine::SurfacePattern::Stripes:
        case engine::SurfacePattern::Marble:
            return SlimeLookMaterial::FromHsl(look.hue + 0.04f, Saturation * 0.6f,
                                              look.lightness + (1.0f - look.lightness) * 0.6f);
        case engine::SurfacePattern::Hearts:
            return SlimeLookMaterial::FromHsl(0.95f, 0.8f, std::clamp(look.lightness + 0.2f, 0.55f, 0.8f));
        case engine::SurfacePattern::Stars:
            return SlimeLookMaterial::FromHsl(0.13f, 0.9f, 0.75f);
        case engine::SurfacePattern::Plain:
            break;
    }
    return engine::Color::White();
}

}  // namespace

engine::Color SlimeLookMaterial::FromHsl(float hue, float saturation, float lightness) {
    const float l = std::clamp(lightness, 0.0f, 1.0f);
    const float s = std::clamp(saturation, 0.0f, 1.0f);
    // Hue 0, saturation 1 and lightness 0.5 give q = 1 and p = 0: red takes q, green and blue take
    // p.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return {Channel(p, q, hue + 1.0f / 3.0f), Channel(p, q, hue), Channel(p, q, hue - 1.0f / 3.0f), 1.0f};
}

engine::MaterialRef SlimeLookMaterial::Make(const engine::Material& designed, const SlimeLook& look) {
    auto material = std::make_shared<engine::Material>(designed);
    material->baseColor = FromHsl(look.hue, Saturation, look.lightness);
    // FromHsl returns alpha 1, so the designer's opacity is put back.
    material->baseColor.a = designed.baseColor.a;
    material->texture = nullptr;
    material->pattern = look.pattern;
    material->patternColor = PatternColor(look);
    return material;
}

SlimeLook SlimeLookMaterial::Nearest(const engine::Color& color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    SlimeLook look{.hue = 0.0f, .lightness = (high + low) * 0.5f, .pattern = engine::SurfacePattern::Plain};
    const float range = high - low;
    // A grey has no hue, and dividing by its zero range must be avoided.
    if (range <= 0.0f) return look;
    float hue = 0.0f;
    if (high == color.r) {
        hue = (color.g - color.b) / range;
    } else if (high == color.g) {
        hue = 2.0f + (color.b - color.r) / range;
    } else {
        hue = 4.0f + (color.r - color.g) / range;
    }
    // The hue was in sixths of a turn, negative for a red with more blue than green: (1, 0, 0.5)
    // gives -0.5, which wraps to about 0.917.
    look.hue = Wrapped(hue / 6.0f);
    return look;
}
