// The camera property's registration.
#include "animation/CameraProperty.h"

KORMELIN_DEFINE_CLASS(pelu, CameraProperty, pelu::Libpelu)
