// cProjectionLight: only the texture is its own; the camera does the rest.
#include "game/renderer/ProjectionLight.h"

cProjectionLight::~cProjectionLight() { destroy(); }
