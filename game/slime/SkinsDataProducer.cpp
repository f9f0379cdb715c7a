/*
 * Gives each caller a separate entry, so filling one leaves the others unchanged.
 */
#include "game/slime/SkinsDataProducer.h"

SlimeDataRef SkinsDataProducer::CreateSlimeData(const std::string&) { return std::make_shared<SlimeData>(); }
