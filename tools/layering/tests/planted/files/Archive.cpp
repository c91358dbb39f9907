// files/ and fontscaler/ are peers.
#include "kormelin/Stream.h"
#include "fontscaler/Font.h"
