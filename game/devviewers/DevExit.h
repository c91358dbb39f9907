// The developer viewers' common way out: Escape on port 1 went down this frame, or the window
// was asked to close.
#pragma once

#include "engine/system/Interface.h"
#include "engine/system/System.h"

namespace devexit {

inline bool requested() {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

}  // namespace devexit
