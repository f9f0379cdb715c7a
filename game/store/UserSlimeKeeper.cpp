/*
 * Mirrors the user's changed slimes and the picked id into the preferences while keeping is on.
 * Awake takes the setting from the stored key and puts the kept slimes back into the catalogue.
 * SlimesChanged then marks the set as unsaved, and LateUpdate writes it after a frame without
 * changes, or OnDestroy does if none came. Save rebuilds the whole set from the catalogue, so a
 * slime must be in it, with changedByUser set, to be stored.
 */
#include "game/store/UserSlimeKeeper.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Animator.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameDataRepository.h"
#include "game/core/GameEventsSystem.h"
#include "game/core/PopupTitle.h"
#include "game/store/KeptUserSlimes.h"
#include "game/store/StoreRepository.h"
#include "game/store/UserSlimeScreen.h"

namespace {

using SelectionChannel = GameEventsSystem<StoreEvent, std::string>;
using ScreenChannel = GameEventsSystem<FlowControllerEvent, std::string>;
const std::string EditorScreen(engine::EnumName(PopupTitle::UserSlime));
using StoreKey = StoreRepository::StoreRepositoryKey;

// The settings switch's animator parameter, shared by every on/off switch.
constexpr const char* SwitchParameter = "isSoundEnabled";

const std::string KeptKey = engine::EnumToString(UserSlimeKey::KeptUserSlimes);
const std::string PickKey = engine::EnumToString(StoreKey::LastSelectedItemId);
const std::string AsideKey = engine::EnumToString(UserSlimeKey::UnreadableKeptUserSlimes);

// Takes the slimes marked changedByUser, so one made and left at its defaults is not stored.
// Without a catalogue the list is empty.
std::vector<KeptUserSlimes::Entry> ChangedUserSlimes() {
    std::vector<KeptUserSlimes::Entry> entries;
    if (const SlimesData* catalogue = GameController::GetSlimesData())
        for (const SlimeDataRef& slime : catalogue->slimes)
            if (slime->changedByUser)
                entries.push_back({slime->idData.id, UserSlimeScreen::RecipeOf(*slime),
                                   slime->storeItemViewData.localization.number});
    return entries;
}

}  // namespace

void UserSlimeKeeper::Awake() {
    keeping = engine::Preferences::Current().HasKey(KeptKey);
    if (keeping) Load();
    SelectionChannel::Instance().Subscribe<&UserSlimeKeeper::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
    ScreenChannel::Instance().Subscribe<&UserSlimeKeeper::OnChangedScreen>(FlowControllerEvent::ChangedScreen, this);
    ShowOnToggle();
}

void UserSlimeKeeper::OnDestroy() {
    SelectionChannel::Instance().UnSubscribe<&UserSlimeKeeper::OnSlimeSelected>(StoreEvent::ItemHasBeenSelected, this);
    ScreenChannel::Instance().UnSubscribe<&UserSlimeKeeper::OnChangedScreen>(FlowControllerEvent::ChangedScreen, this);
    // A change still waiting for its quiet frame is written here, as no later LateUpdate will do
    // it.
    if (unsaved) Save();
}

void UserSlimeKeeper::LateUpdate() {
    // A change in frame 1 sets both flags, so that frame ends by clearing changedThisFrame alone;
    // if frame 2 brings no change, it saves.
    if (unsaved && !changedThisFrame) Save();
    changedThisFrame = false;
}

void UserSlimeKeeper::OnKeepSlimesToggleClicked() {
    keeping = !keeping;
    if (keeping) {
        // The set first: should a kill come between the two writes, keeping is on and only the pick is lost.
        Save();
        const std::string pick = GameController::SelectedSlimeId();
        if (!pick.empty()) GameDataRepository<StoreKey>::SaveString(StoreKey::LastSelectedItemId, pick);
    } else {
        engine::Preferences::Current().Remove({KeptKey, PickKey});
        unsaved = false;
        // The newer set went with its key, so switching keeping on again in this run may write a
        // set.
        storedSetIsNewer = false;
    }
    ShowOnToggle();
}

void UserSlimeKeeper::SlimesChanged() {
    unsaved = true;
    changedThisFrame = true;
}

void UserSlimeKeeper::Save() {
    // Cleared even when nothing is written, or LateUpdate would call Save again in each quiet
    // frame while keeping is off.
    unsaved = false;
    if (keeping && !storedSetIsNewer)
        GameDataRepository<UserSlimeKey>::SaveString(UserSlimeKey::KeptUserSlimes,
                                                     KeptUserSlimes::Write(ChangedUserSlimes()));
}

void UserSlimeKeeper::Load() {
    SlimesData* catalogue = GameController::GetSlimesData();
    if (!catalogue) throw engine::EngineError("UserSlimeKeeper needs a GameController with a catalogue.");
    if (!editor) throw engine::EngineError("UserSlimeKeeper has no editor to make the kept slimes with.");
    const std::string stored = GameDataRepository<UserSlimeKey>::GetString(UserSlimeKey::KeptUserSlimes);
    const KeptUserSlimes::ReadResult kept = KeptUserSlimes::Read(stored);
    if (kept.newer) {
        storedSetIsNewer = true;
        engine::Log::Warning("Kept slimes (preference " + KeptKey +
                             ") were kept by a newer version: left as they are, and nothing is kept in this run");
        return;
    }
    for (const std::string& fault : kept.faults)
        engine::Log::Warning("Kept slimes (preference " + KeptKey + "): " + fault + "; left out");
    if (!kept.faults.empty()) SetAside(stored);
    for (const KeptUserSlimes::Entry& entry : kept.entries) {
        // A found slime counts only if its id matches the entry's; an id the catalogue already
        // holds is not added twice.
        if (GameController::GetSlimeDataWithId(entry.id)->idData.id == entry.id) continue;
        // Added without SlimesChanged, so loading does not cause a save. Each slime is in the
        // catalogue before the next is made, which lets FreeNumber see its number as taken.
        catalogue->slimes.push_back(editor->MakeUserSlime(entry.id, entry.recipe, entry.number));
    }
}

// The next save writes only what could be read; the set as it was goes aside first, so nothing is lost for good.
// Once: a copy already aside is never pushed out by a later one.
void UserSlimeKeeper::SetAside(const std::string& stored) {
    engine::Preferences& store = engine::Preferences::Current();
    if (store.HasKey(AsideKey)) return;
    GameDataRepository<UserSlimeKey>::SaveString(UserSlimeKey::UnreadableKeptUserSlimes, stored);
    engine::Log::Warning("Kept slimes as they were stored are set aside under preference " + AsideKey);
}

void UserSlimeKeeper::OnSlimeSelected(const std::string& id) {
    if (keeping) GameDataRepository<StoreKey>::SaveString(StoreKey::LastSelectedItemId, id);
}

void UserSlimeKeeper::OnChangedScreen(const std::string& screen) {
    // shownScreen starts empty, so the first screen reported never counts as leaving the editor.
    const bool leftTheEditor = shownScreen == EditorScreen && screen != EditorScreen;
    shownScreen = screen;
    // Deleting a slime leaves currentSlimeData null, so nothing is said about it. toldNotKept is
    // set past this line, so a visit that shows no toast does not use up the one message.
    if (!leftTheEditor || keeping || toldNotKept || !editor || !editor->currentSlimeData) return;
    toldNotKept = true;
    UserSlimeScreen::ShowToast(notKeptKey);
}

void UserSlimeKeeper::ShowOnToggle() {
    for (engine::Animator* animator : toggleKeepSlimesAnimators)
        if (animator) animator->SetBool(SwitchParameter, keeping);
}
