// The custom parameter's registration.
#include "animation/CustomParameter.h"

KORMELIN_DEFINE_CLASS(pelu, CustomParameter, pelu::Libpelu)
