// The curve base class's registration (abstract: it makes no instances).
#include "animation/AnimCurve.h"

KORMELIN_DEFINE_CLASS(pelu, AnimCurve, pelu::Libpelu)
