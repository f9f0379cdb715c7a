/*
 * Builds in code the animation clips and two-state controllers that the scene's objects share.
 * Clip and Controller wrap the raw data in shared pointers, and Create fills one SceneAnimations
 * with the results. A binding with an empty path drives the animated object itself, while a named
 * one drives the child of that name, so those names must match the objects the screens create.
 */
#include "app/scenes/SceneAnimations.h"

#include <memory>

namespace squish {
namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::Keyframe;

// Hide and show share this length, and the "Hidden" event is timed by it too.
constexpr float PopupSeconds = 0.18f;

engine::AnimationClipRef Clip(std::string name, std::vector<engine::AnimationBinding> curves,
                              std::vector<engine::AnimationEvent> events = {}, bool loop = false) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->curves = std::move(curves);
    clip->events = std::move(events);
    clip->loop = loop;
    return clip;
}

engine::AnimatorControllerRef Controller(std::string name, std::string parameter, bool defaultValue,
                                         engine::AnimationClipRef whenTrue, engine::AnimationClipRef whenFalse) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = std::move(name);
    controller->parameters = {{parameter, defaultValue}};
    // "On" needs the parameter to be true; "Off" has no condition and covers the other case. The
    // parameter name is used several times, so it is copied, not moved.
    controller->states = {{"On", std::move(whenTrue), {{parameter, true}}}, {"Off", std::move(whenFalse), {}}};
    return controller;
}

}  // namespace

SceneAnimations SceneAnimations::Create() {
    SceneAnimations animations;
    // The event falls on the curve's last moment, 0.18 s; any earlier and the panel would vanish
    // before it had finished shrinking.
    const auto hide =
        Clip("PopupHide", {{"", AnimatedProperty::LocalScale, AnimationCurve::Linear(0, 1, PopupSeconds, 0.92f)}},
             {{PopupSeconds, "Hidden"}});
    // The curve leaves 0.92 at slope 1.5, well above the average of 0.08 / 0.18 = 0.44, and
    // arrives flat at 1, so the popup grows fast and then settles.
    const auto show =
        Clip("PopupShow", {{"", AnimatedProperty::LocalScale,
                            AnimationCurve({Keyframe{0, 0.92f, 0, 1.5f}, Keyframe{PopupSeconds, 1, 0, 0}})}});
    // The parameter asks whether the popup is hidden, so the hide clip takes the true slot, and
    // the default of false plays the show clip.
    animations.popup = Controller("Popup", "IsHidden", false, hide, show);

    // The colour curves are constant, so the track changes tint at once while the knob takes 0.12
    // s to slide from -40 to 40.
    const auto on =
        Clip("SwitchOn", {{"Knob", AnimatedProperty::AnchoredPositionX, AnimationCurve::Linear(0, -40, 0.12f, 40)},
                          {"", AnimatedProperty::ColorR, AnimationCurve::Constant(0, 0.12f, 0.55f)},
                          {"", AnimatedProperty::ColorG, AnimationCurve::Constant(0, 0.12f, 0.85f)},
                          {"", AnimatedProperty::ColorB, AnimationCurve::Constant(0, 0.12f, 0.55f)}});
    const auto off =
        Clip("SwitchOff", {{"Knob", AnimatedProperty::AnchoredPositionX, AnimationCurve::Linear(0, 40, 0.12f, -40)},
                           {"", AnimatedProperty::ColorR, AnimationCurve::Constant(0, 0.12f, 0.75f)},
                           {"", AnimatedProperty::ColorG, AnimationCurve::Constant(0, 0.12f, 0.72f)},
                           {"", AnimatedProperty::ColorB, AnimationCurve::Constant(0, 0.12f, 0.78f)}});
    animations.settingSwitch = Controller("SettingSwitch", "isSoundEnabled", false, on, off);

    // The first and last keys are both 1 with flat slopes, so the 1.6 s loop repeats without a
    // jump.
    const auto bob =
        Clip("Bob",
             {{"", AnimatedProperty::LocalScale,
               AnimationCurve({Keyframe{0, 1, 0, 0}, Keyframe{0.8f, 1.04f, 0, 0}, Keyframe{1.6f, 1, 0, 0}})}},
             {}, true);
    // Writes a scale of 1 instead of leaving it alone, so an element caught in mid-bob returns to
    // its normal size.
    const auto rest = Clip("Rest", {{"", AnimatedProperty::LocalScale, AnimationCurve::Constant(0, 0.1f, 1)}});
    // Both states hold the same clip, so the parameter's value makes no difference; it is there
    // because Controller takes one.
    animations.bobbing = Controller("Bobbing", "unused", false, bob, bob);
    animations.still = Controller("Still", "unused", false, rest, rest);

    // A bare clip with no controller; it peaks at 1.5 after 0.15 s and ends at the scale it began
    // with.
    animations.levelPop = Clip(
        "LevelPop", {{"", AnimatedProperty::LocalScale,
                      AnimationCurve({Keyframe{0, 1, 0, 0}, Keyframe{0.15f, 1.5f, 0, 0}, Keyframe{0.45f, 1, 0, 0}})}});
    return animations;
}

}  // namespace squish
