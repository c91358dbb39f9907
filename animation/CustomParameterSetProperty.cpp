// The custom parameter set's registration.
#include "animation/CustomParameterSetProperty.h"

KORMELIN_DEFINE_CLASS(pelu, CustomParameterSetProperty, pelu::Libpelu)

namespace pelu {

void CustomParameterSetProperty::preDestroy() {}

}  // namespace pelu
