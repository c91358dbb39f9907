// The animator base.
#include "animation/Animator.h"

namespace pelu {

Animator::~Animator() = default;

}  // namespace pelu
