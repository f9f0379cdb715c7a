/*
 * Keeps the open screens in a vector with the top at the front, and shows or hides panels as it
 * changes. Open hides the old top, inserts the new entry and announces it; Close hides and removes
 * an entry, raises OnBack and announces whatever is now on top. Panels are looked up by title in
 * popupsData, so a title has to be registered there to be shown.
 */
#include "game/flow/PopupController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/flow/Popup.h"

void PopupController::Start() { Open(rootPopupData.popupTitle); }

void PopupController::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::KeyCode::Escape)) return;
    // The policy has to be answered, so the back key does not dismiss it; Close itself refuses the
    // root.
    if (!activePopups.empty() && activePopups.front().popupTitle != PopupTitle::Policy) Close();
}

void PopupController::Open(PopupTitle popupTitle) {
    // The policy popup leaves the screen beneath in view behind it.
    if (!activePopups.empty() && popupTitle != PopupTitle::Policy)
        SetPopupVisibility(activePopups.front().popupTitle, false);
    activePopups.insert(activePopups.begin(), GetPopupData(popupTitle));
    TryOpenActivePopup();
}

void PopupController::TryOpenActivePopup() {
    if (activePopups.empty()) return;
    const PopupTitle top = activePopups.front().popupTitle;
    OnPopupChanged.Invoke(top);
    SetPopupVisibility(top, true);
}

bool PopupController::SetPopupVisibility(PopupTitle popupTitle, bool shouldBeVisible) {
    Popup* panel = GetPopupData(popupTitle).popup;
    if (!panel) return false;
    panel->SetVisible(shouldBeVisible);
    return true;
}

PopupData PopupController::GetPopupData(PopupTitle popupTitle) const {
    const auto found = std::find_if(popupsData.begin(), popupsData.end(),
                                    [popupTitle](const PopupData& data) { return data.popupTitle == popupTitle; });
    // Tell a miss by the null popup, not by the title: a default entry carries the zero value,
    // which is Settings.
    return found == popupsData.end() ? PopupData{} : *found;
}

void PopupController::Hide(const PopupData& popupData, bool shouldBeVisible) {
    SetPopupVisibility(popupData.popupTitle, shouldBeVisible);
}

// Affects the panel alone: the stack keeps its entry and no change is announced, unlike
// HideCurrent(false), which announces the top again.
void PopupController::ToggleHiddenceCurrent() {
    if (activePopups.empty()) return;
    const PopupData& top = activePopups.front();
    SetPopupVisibility(top.popupTitle, !(top.popup && top.popup->IsVisible()));
}

void PopupController::HideCurrent(bool hide) {
    if (activePopups.empty()) return;
    if (hide) {
        SetPopupVisibility(activePopups.front().popupTitle, false);
    } else {
        TryOpenActivePopup();
    }
}

void PopupController::Close() {
    // The root is recognised by its panel, so the stack is never emptied this way.
    if (activePopups.empty() || activePopups.front().popup == rootPopupData.popup) return;
    Close(activePopups.front());
}

void PopupController::Close(const PopupData& popupData) {
    // A copy: the argument may be an entry of the stack, which is about to go.
    const PopupData closing = popupData;
    // Both title and panel must match; a popup that is not open is ignored and raises no event.
    if (std::find(activePopups.begin(), activePopups.end(), closing) == activePopups.end()) return;
    SetPopupVisibility(closing.popupTitle, false);
    // Removes every entry with this title, however deep: closing Slime in Slime, Settings, Slime,
    // root leaves Settings, root.
    std::erase_if(activePopups, [&](const PopupData& entry) { return entry.popupTitle == closing.popupTitle; });
    // Raised after the removal and before the next panel is shown, so listeners find the stack
    // without the closed popup.
    GameEventsSystem<PopupControllerEvent, PopupData>::Instance().Raise(PopupControllerEvent::OnBack, closing);
    TryOpenActivePopup();
}

void PopupController::Close(PopupTitle popupTitle) { Close(GetPopupData(popupTitle)); }

void PopupController::CloseAll() {
    // The count is taken beforehand, so the loop ends even though Close does nothing at the root.
    // With Rate, Settings, root it makes three passes: two close a popup and the third changes
    // nothing.
    for (std::size_t count = activePopups.size(); count > 0; --count) Close();
}
