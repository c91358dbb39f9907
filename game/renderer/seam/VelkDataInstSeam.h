// The 2D kit's data instance as the kit-data resource drives it: one table of functions, filled
// in by whoever provides the kit. An empty table (any entry null) makes every kit-data resource
// fail at its first post-processing step. The instance is opaque here.
#pragma once

#include <cstdint>

namespace _sSerial {
class _sSceneDatabase;
}

class VelkDataInst;

struct sVelkDataInstTable {
  // Builds an instance on the data file's bytes; `keep` tells it that the bytes outlive it.
  // source (null: none) names the file and its use in the kit's line when it refuses them.
  VelkDataInst* (*pfnCreate)(void* data, int32_t bytes, bool keep, const char* source);
  // Hands the resource pack's bytes to the instance, which starts its own loads; source as for
  // pfnCreate.
  void (*pfnAttachResource)(VelkDataInst* inst, void* data, int32_t bytes, int32_t flags, const char* source);
  // True while the instance has a load object of its own.
  bool (*pfnHasLoad)(VelkDataInst* inst);
  // That load object's isFinished.
  bool (*pfnIsLoadFinished)(VelkDataInst* inst);
  void (*pfnRegistResources)(VelkDataInst* inst);
  int32_t (*pfnGetResourceNumber)(VelkDataInst* inst);
  // The kind tag of resource slot i (0x48544558 textures, 0x484D444C models).
  uint32_t (*pfnGetResourceKind)(VelkDataInst* inst, int32_t i);
  // The scene database of resource slot i; null when it has none.
  _sSerial::_sSceneDatabase* (*pfnGetResourceSceneDatabase)(VelkDataInst* inst, int32_t i);
  void (*pfnDelete)(VelkDataInst* inst);

  bool isComplete() const {
    return pfnCreate != nullptr && pfnAttachResource != nullptr && pfnHasLoad != nullptr &&
           pfnIsLoadFinished != nullptr && pfnRegistResources != nullptr && pfnGetResourceNumber != nullptr &&
           pfnGetResourceKind != nullptr && pfnGetResourceSceneDatabase != nullptr && pfnDelete != nullptr;
  }
};

// The installed table; all null until the kit installs itself.
extern sVelkDataInstTable g_VelkDataInstTable;
