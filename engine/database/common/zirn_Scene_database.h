// _sSerial::_sSceneDatabase: one loaded scene database. So far it holds only its class-wide
// settings of the GL side: the texture pool parameter, which every GL texture made afterwards
// for a texture image or as a render target receives with the value 1 (when the driver offers
// volatile textures), and the geometry usage, which has no effect. The database object itself
// (the stream root, loading, initialisation, sharing and release) grows this class.
#pragma once

#include <cstdint>

namespace _sSerial {

class _sSceneDatabase {
public:
  // The number of a GL texture parameter set to 1 on every texture made afterwards; 0: none.
  // The game sets 0x8DEC once at start-up, before it makes its textures.
  static uint32_t poolModeTexture;

  // Stores the parameter; textures made before keep what they got.
  static void setTexturePool(unsigned int parameter);
  // Takes a usage value and changes nothing.
  static void setGeometryUsage(unsigned long usage);
};

}  // namespace _sSerial
