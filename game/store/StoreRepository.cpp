/*
 * Reads the stored last selection from the preferences through GameDataRepository.
 */
#include "game/store/StoreRepository.h"

#include "game/core/GameDataRepository.h"

std::string StoreRepository::GetLastSelectedItemId() {
    return GameDataRepository<StoreRepositoryKey>::GetString(StoreRepositoryKey::LastSelectedItemId);
}
