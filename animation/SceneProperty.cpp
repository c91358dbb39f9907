// The database header's registration.
#include "animation/SceneProperty.h"

KORMELIN_DEFINE_CLASS(pelu, SceneProperty, pelu::Libpelu)
