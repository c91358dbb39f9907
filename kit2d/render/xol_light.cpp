// The kit's light.
#include "kit2d/render/xol_light.h"

XolLight::~XolLight() = default;
