// The main board's two LEDs, driven on the cabinet through the chipset's general-purpose
// outputs; here they are remembered by the base-board stand-in (no port access).
#pragma once

#include <cstdint>

// Bit 0 the first LED, bit 1 the second (1 = lit); -1 when the DIP-switch service is not
// running, else 0.
int32_t amDipswSetLed(unsigned char pattern);
