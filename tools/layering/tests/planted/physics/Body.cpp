// A folder the layering table does not place.
#include "platform/Platform.h"
