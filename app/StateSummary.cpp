/*
 * Takes a snapshot of the running game as JSON text and writes it to a file. Describe starts an
 * empty object, hands it in turn to the helpers, which look up components in the world and fill
 * their own keys, then shortens the floats and dumps the result. Where a component isn't in the
 * scene its keys get a neutral value such as false, 0 or an empty string; only the deformer
 * section is left out altogether. The selected slime id is the exception to reading on demand: a
 * subscription, held from constructor to destructor, keeps the latest one.
 */
#include "app/StateSummary.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/portable/NumberText.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/scene/Log.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Haptics.h"
#include "engine/ui/ScrollPositionController.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/KeyboardFocus.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupController.h"
#include "game/flow/ToastMessage.h"
#include "game/progress/ProgressSystem.h"
#include "game/progress/ProgressView.h"
#include "game/settings/ReducedMotionSetting.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationSetting.h"
#include "game/slime/FingerVoices.h"
#include "game/slime/MeshDeformer.h"
#include "game/slime/PatternUnlocks.h"
#include "game/slime/SoundSourceController.h"
#include "game/store/StoreScrollView.h"
#include "game/store/StoreViewController.h"
#include "game/store/UserSlimeKeeper.h"

namespace squish {
namespace {

using nlohmann::json;
using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;

// Covers only part of Slime: fields such as pressDepth, bulge and thinning aren't written, so a
// change to them doesn't show in the summary. A slime without a material gives an empty name.
json DescribeSlime(const Slime& slime) {
    return {{"material", slime.material ? slime.material->name : ""},
            {"force", slime.force},
            {"springForce", slime.springForce},
            {"damping", slime.damping},
            {"maxDistanceBetweenVertexes", slime.maxDistanceBetweenVertexes},
            {"bumpiness", slime.bumpiness},
            {"maxSlimeSpeed", slime.maxSlimeSpeed},
            {"minSlimeSpeed", slime.minSlimeSpeed},
            {"useDirection", slime.useDirection}};
}

void DescribePopups(engine::World& world, json& state) {
    // Both arrays exist before the lookup, so a scene without a PopupController still gives [] for
    // each rather than no key.
    state["popups"] = json::array();
    state["visiblePopups"] = json::array();
    const PopupController* popups = world.FindObjectOfType<PopupController>();
    if (!popups) return;
    // The two lists are gathered separately: this one is the controller's own account of what is
    // active, the next asks each registered popup whether it is visible. A popup that is active
    // but not visible shows in the first alone.
    for (const PopupData& entry : popups->ActivePopups()) state["popups"].push_back(engine::EnumName(entry.popupTitle));
    for (const PopupData& entry : popups->popupsData)
        if (entry.popup && entry.popup->IsVisible())
            state["visiblePopups"].push_back(engine::EnumName(entry.popupTitle));
}

// The fingers on the slime sorted by finger, and those of them that pull.
void DescribeContacts(const MeshDeformer& deformer, json& described) {
    // Sorted in a copy, as the deformer is const. Fingers held in the order 2, 0, 1 come out as 0,
    // 1, 2 in both lists, so the text doesn't depend on how the deformer stores them.
    std::vector<FingerContact> contacts(deformer.FingerContacts().begin(), deformer.FingerContacts().end());
    std::sort(contacts.begin(), contacts.end(),
              [](const FingerContact& a, const FingerContact& b) { return a.Finger < b.Finger; });
    described["pulling"] = json::array();
    described["contacts"] = json::array();
    for (const FingerContact& contact : contacts) {
        if (contact.Pulling) described["pulling"].push_back(contact.Finger);
        // The JSON library reads a braced list of string and value pairs as an object, so each
        // push adds one object. A pulling finger is in both lists, by number above and in full
        // here.
        described["contacts"].push_back({{"finger", contact.Finger},
                                         {"pressDepth", contact.PressDepth},
                                         {"stretch", contact.Stretch},
                                         {"speed", contact.Speed},
                                         {"pressure", contact.Pressure},
                                         {"pulling", contact.Pulling}});
    }
}

void DescribeSlimeStage(engine::World& world, json& state) {
    const MeshDeformer* deformer = world.FindObjectOfType<MeshDeformer>();
    const auto* renderer = deformer ? deformer->GetComponent<engine::MeshRenderer>() : nullptr;
    // The name of the material on the renderer, which is read apart from the one in the deformer's
    // currentSlime below; the two can be compared.
    state["material"] = renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->name : "";
    state["render"] = {{"scale", world.Get<engine::RenderScale>().Scale()}};
    if (!deformer) return;
    // This assignment replaces the whole value, so the contacts must be added after it or they
    // would be lost.
    state["deformer"] = {{"currentSlime", DescribeSlime(deformer->currentSlime)},
                         {"maxDisplacement", deformer->MaxDisplacement()},
                         {"outlineDisplacement", deformer->OutlineDisplacement()},
                         {"resting", deformer->IsResting()}};
    DescribeContacts(*deformer, state["deformer"]);
}

void DescribeProgress(engine::World& world, json& state) {
    const ProgressSystem* progress = world.FindObjectOfType<ProgressSystem>();
    const ProgressView* view = world.FindObjectOfType<ProgressView>();
    // Without a progress system the level is written as 0, while the patterns below are asked for
    // as at level 1.
    state["level"] = progress ? progress->CurrentLevel() : 0;
    state["progressTime"] = progress ? progress->ProgressTime() : 0.0f;
    nlohmann::json patterns = nlohmann::json::array();
    for (const engine::SurfacePattern pattern : PatternUnlocks::Offered(progress ? progress->CurrentLevel() : 1))
        patterns.push_back(engine::EnumToString(pattern));
    state["patterns"] = patterns;
    // The bar and the label are read from the view's widgets, not from the progress system, so
    // they tell what is on screen even where it differs from level and progressTime.
    state["progressBar"] = view && view->slider ? view->slider->Value() : 0.0f;
    state["levelLabel"] = view && view->levelText ? view->levelText->GetText() : "";
}

void DescribeSound(engine::World& world, json& state) {
    const SoundManager* sounds = world.FindObjectOfType<SoundManager>();
    const SoundSourceController* squish = world.FindObjectOfType<SoundSourceController>();
    // The audio source sits on the holder object, not on the controller itself. Any gap in this
    // chain leaves a null source, which reads below as not playing, not muted, volume 0 and no
    // clip.
    const engine::AudioSource* source =
        squish && squish->audioSourceHolder ? squish->audioSourceHolder->GetComponent<engine::AudioSource>() : nullptr;
    state["sound"] = {{"enabled", sounds ? sounds->IsSoundEnabled() : false},
                      {"squishPlaying", source && source->IsPlaying()},
                      {"squishMuted", source && source->Mute()},
                      {"squishVolume", source ? source->Volume() : 0.0f},
                      {"squishClip", source && source->Clip() ? source->Clip()->Name() : ""},
                      {"voices", json::array()}};
    // Appends to the array made in the assignment above, so it has to follow it. Without
    // FingerVoices the array stays empty.
    if (const FingerVoices* voices = world.FindObjectOfType<FingerVoices>())
        for (const FingerVoices::Voice& voice : voices->Voices())
            state["sound"]["voices"].push_back(
                {{"finger", voice.finger}, {"volume", voice.volume}, {"pitch", voice.pitch}, {"pan", voice.pan}});
}

void DescribePickers(engine::World& world, json& state) {
    state["catalogue"] = json::array();
    // The catalogue comes from a static call rather than from the world, and a null one leaves the
    // array empty.
    if (const SlimesData* catalogue = GameController::GetSlimesData())
        for (const SlimeDataRef& entry : catalogue->slimes) state["catalogue"].push_back(entry->idData.id);
    const StoreViewController* carousel = world.FindObjectOfType<StoreViewController>();
    const StoreScrollView* scroll = carousel ? carousel->scroll : nullptr;
    // Index 0 stands both for the first cell and for having no carousel or context, so it doesn't
    // prove on its own that something is picked.
    state["carousel"] = {
        {"selectedIndex", scroll && scroll->Context() ? scroll->Context()->SelectedIndex : 0},
        {"position", scroll && scroll->scrollPositionController ? scroll->scrollPositionController->Position() : 0.0f}};
}

void DescribeSettings(engine::World& world, json& state) {
    const ReducedMotionSetting* motion = world.FindObjectOfType<ReducedMotionSetting>();
    state["settings"]["reducedMotion"] = motion && motion->IsReducedMotionEnabled();
    const UserSlimeKeeper* keeper = world.FindObjectOfType<UserSlimeKeeper>();
    state["settings"]["keepSlimes"] = keeper && keeper->IsKeeping();
    const VibrationSetting* vibration = world.FindObjectOfType<VibrationSetting>();
    state["settings"]["vibration"] = vibration && vibration->IsVibrationEnabled();
    // A service of the world handed out by reference, unlike the components above, so there is no
    // null case to cover.
    const engine::Haptics& haptics = world.Get<engine::Haptics>();
    state["haptics"] = {
        {"enabled", haptics.Enabled()}, {"strength", haptics.Strength()}, {"pulses", haptics.PulsesSent()}};
}

void DescribeFocus(engine::World& world, json& state) {
    const KeyboardFocus* focus = world.FindObjectOfType<KeyboardFocus>();
    const engine::Selectable* focused = focus ? focus->Focused() : nullptr;
    // Both branches are made json so that the conditional has one type. No focus gives null rather
    // than "", which keeps it apart from an object whose name is empty.
    state["focus"] = focused ? json(focused->GetGameObject().Name()) : json(nullptr);
}

void DescribeToast(engine::World& world, json& state) {
    const ToastMessage* toast = world.FindObjectOfType<ToastMessage>();
    // The text is read whether or not the toast is visible, so it is to be read together with the
    // visible flag.
    state["toast"] = {{"visible", toast && toast->GetGameObject().ActiveInHierarchy()},
                      {"text", toast && toast->textMessage ? toast->textMessage->GetText() : ""}};
}

// Every number the summary holds comes from one of the game's floats; the JSON library keeps doubles, so
// each is replaced by the double its float's shortest text reads as, and prints as that text (0.002, not
// 0.0020000000949949026).
void ShortenFloats(json& node) {
    // Integers fail this test and keep their exact value. Casting to float loses nothing for a
    // value that was widened from a float, but a true double added to the summary would be rounded
    // here.
    if (node.is_number_float()) {
        node = engine::ShortestDouble(static_cast<float>(node.get<double>()));
        return;
    }
    // Arrays and objects are walked down to their leaves, and the reference lets the call change
    // the child in place. Strings, booleans and null pass through untouched.
    if (node.is_structured())
        for (json& child : node) ShortenFloats(child);
}

}  // namespace

StateSummary::StateSummary() {
    // The delegate carries this object's address into a channel reached through Instance(), so the
    // object must stay where it is while subscribed; the deleted copy operations help to keep that
    // so.
    SelectionChannel::Instance().Subscribe(
        StoreEvent::ItemHasBeenSelected,
        engine::Delegate<void(const std::string&)>::Bind<&StateSummary::OnSelected>(this), true);
}

StateSummary::~StateSummary() {
    // Binds the same method and object again to name the entry to remove. Left in the channel, it
    // would call a destroyed object at the next selection.
    SelectionChannel::Instance().UnSubscribe(
        StoreEvent::ItemHasBeenSelected,
        engine::Delegate<void(const std::string&)>::Bind<&StateSummary::OnSelected>(this));
}

// Only the latest id is kept; until the first selection it is empty and is written so.
void StateSummary::OnSelected(const std::string& id) { selectedSlimeId = id; }

std::string StateSummary::Describe(engine::World& world) const {
    json state;
    state["scene"] = world.ActiveSceneName();
    state["selectedSlimeId"] = selectedSlimeId;
    DescribePopups(world, state);
    DescribeSlimeStage(world, state);
    DescribeProgress(world, state);
    DescribeSound(world, state);
    DescribePickers(world, state);
    DescribeToast(world, state);
    DescribeSettings(world, state);
    DescribeFocus(world, state);
    state["clipboard"] = world.Get<engine::Clipboard>().GetText();
    // Has to come after the last helper, since it changes only what is already in the tree, and
    // before the dump, which prints the numbers as they stand.
    ShortenFloats(state);
    // Text from outside (the desktop's clipboard) may be any bytes; they show as U+FFFD rather than stop the dump.
    return state.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool StateSummary::Write(engine::World& world, const std::string& path) const {
    // An earlier summary at this path is emptied on opening, not added to.
    std::ofstream file(path, std::ios::trunc);
    file << Describe(world);
    // A failed open leaves the stream in a failed state and the insertion then does nothing, so
    // this one test after it covers the open too.
    if (file) return true;
    engine::Log::Error("state summary " + path + " can't be written");
    return false;
}

}  // namespace squish
