/*
 * Copies the card under this object's transform once, at start; a count of zero or less makes none
 * and needs no template.
 */
#include "game/unplaced/PopulateGrid.h"

#include "engine/scene/EngineError.h"
#include "engine/scene/World.h"

void PopulateGrid::Start() {
    if (cardNumber > 0 && !cardTemplate) throw engine::EngineError("PopulateGrid has no cardTemplate to copy.");
    for (int i = 0; i < cardNumber; ++i) GetWorld().Instantiate(*cardTemplate, &GetTransform());
}
