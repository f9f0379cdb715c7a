/*
 * Switches two objects in opposition, so one is on while the other is off; either may be left
 * unset.
 */
#include "game/unplaced/ActiveModel.h"

#include "engine/scene/GameObject.h"

namespace Core {

void ActiveModel::Set(bool IsActive) {
    if (Actived) Actived->SetActive(IsActive);
    if (Deactivated) Deactivated->SetActive(!IsActive);
}

}  // namespace Core
