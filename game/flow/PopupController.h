#pragma once

#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/flow/PopupData.h"

// The stack of open screens, top first, above the root screen that opens at start. The top is shown; the
// one beneath is hidden unless the policy popup covers it; the back key closes the top unless it is the
// policy popup or the root. Every (re)showing of the top is announced before the panel appears.
class PopupController : public engine::Component {
public:
    void Open(PopupTitle popupTitle);
    void TryOpenActivePopup();
    bool SetPopupVisibility(PopupTitle popupTitle, bool shouldBeVisible);
    PopupData GetPopupData(PopupTitle popupTitle) const;
    void Hide(const PopupData& popupData, bool shouldBeVisible);
    void ToggleHiddenceCurrent();
    void HideCurrent(bool hide);
    void Close();
    void Close(const PopupData& popupData);
    void Close(PopupTitle popupTitle);
    void CloseAll();

    const std::vector<PopupData>& ActivePopups() const { return activePopups; }

    std::vector<PopupData> popupsData;
    PopupData rootPopupData;
    engine::CallbackList<void(PopupTitle)> OnPopupChanged;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<PopupData> activePopups;
};
