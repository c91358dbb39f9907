// cResourceStorageCrs: the course model's own loading storage. Beside loading its list like any
// storage, it attaches shader drivers directly to the states of the databases it loaded (no
// copies, unlike the scene database holder), remembers every state it attached so that
// destruction detaches each exactly once, and keeps the file names of its list in list order
// (an empty name stands for no file) for the model's later lookups by the very string it added.
#pragma once

#include <string>
#include <vector>

#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderOptions.h"

namespace _sSerial {
class _sSceneDatabase;
class _sState;
}  // namespace _sSerial

class cResourceStorageCrs : public cResourceStorage {
public:
  // The shader a state gets when no driver knows its own.
  static constexpr const char* kFallbackShader = "courseError";

  cResourceStorageCrs() = default;
  ~cResourceStorageCrs() { destroy(); }
  cResourceStorageCrs(const cResourceStorageCrs&) = delete;
  cResourceStorageCrs& operator=(const cResourceStorageCrs&) = delete;

  // Every state of the database gets a driver with the options: a state whose shader no driver
  // knows becomes "courseError" with its texture list emptied first. Each texture of the
  // database is then made resident. The name is not used. False for a null database.
  // Two sub-models may name one file: a database attached again re-attaches its states but
  // lists each of them once, so destruction detaches it once.
  bool attachShaderDriver(_sSerial::_sSceneDatabase* database, const tShaderOptions* options, const char* name);
  // Detaches every listed state, then releases the resources and forgets the names.
  void destroy();

  std::vector<_sSerial::_sState*> _vpAttachedState;
  std::vector<std::string> _vResourceName;
};
