// kormelin::System: starts and stops the whole framework. Calls nest: only the first
// initializeSystem starts it and only the matching last terminateSystem stops it.
#pragma once

#include <cstdint>

#include "kormelin/Core.h"

namespace kormelin {

class System {
public:
  // Bits of the effective start flags.
  enum : uint32_t {
    kFLAG_VERIFY_CLASS = 1u << 1,  // readers check the libraries a stream names and their versions
    kFLAG_VERIFY_CRC = 1u << 2,    // readers check the stream body's checksum
  };

  // The low half of flags sets bits, the high half clears them. Installs the default
  // diagnosis handler, starts the platform layer, the object system and the serializer, then
  // runs every queued registration record.
  static void initializeSystem(unsigned flags, PlatformConfig* config);
  // Tears down the object system, the serializer and the platform layer, in that order.
  static void terminateSystem();

  static bool isRunning() { return _nInstance > 0; }
  // The flags that the starting call left in force.
  static uint32_t getEffectiveFlags() { return _nEffectiveFlags; }

  static int32_t _nInstance;
  static uint32_t _nEffectiveFlags;
};

}  // namespace kormelin
