/*
 * Takes a dying receiver out of the dispatcher's finger slots, leaving no dangling pointers.
 */
#include "engine/ui/PointerReceiver.h"

#include "engine/ui/PointerDispatcher.h"

namespace engine {

PointerReceiver::~PointerReceiver() {
    if (heldBy) heldBy->Forget(*this);
}

}  // namespace engine
