// The texture resource's registration.
#include "text/TextureResource.h"

KORMELIN_DEFINE_CLASS(dastel, TextureResource, dastel::Libdastel)
