// The animation database's registration.
#include "animation/AnimDatabase.h"

KORMELIN_DEFINE_CLASS(pelu, AnimDatabase, pelu::Libpelu)

namespace pelu {

void AnimDatabase::preDestroy() {}

}  // namespace pelu
