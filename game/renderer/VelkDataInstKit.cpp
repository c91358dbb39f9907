// The 2D kit's data instance behind the renderer's kit-data resources: fills the table of
// game/renderer/seam/VelkDataInstSeam.h at start-up. A resource's instance loads its pack's
// scene and animation databases in the background (on the engine's worker pool, or at once
// when there is none).
#include <cstdint>

#include "game/renderer/seam/VelkDataInstSeam.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"

namespace {

uint32_t lengthOf(int32_t bytes) { return bytes > 0 ? static_cast<uint32_t>(bytes) : 0; }

VelkDataInst* create(void* data, int32_t bytes, bool, const char* source) {
  return new VelkDataInst(QetChunkOf(data), lengthOf(bytes), true, source);
}

void attachResource(VelkDataInst* inst, void* data, int32_t bytes, int32_t flags, const char* source) {
  inst->AttachResource(QetChunkOf(data), lengthOf(bytes), static_cast<unsigned long>(static_cast<uint32_t>(flags)),
                       source);
}

bool hasLoad(VelkDataInst* inst) { return inst->_bAsyncLoad; }

bool isLoadFinished(VelkDataInst* inst) { return inst->_loadObj.isFinished(); }

void registResources(VelkDataInst* inst) { inst->registResources(); }

int32_t resourceNumber(VelkDataInst* inst) { return static_cast<int32_t>(inst->_resourceNum); }

uint32_t resourceKind(VelkDataInst* inst, int32_t i) {
  return i >= 0 ? inst->GetResourceType(static_cast<unsigned long>(i)) : 0;
}

_sSerial::_sSceneDatabase* resourceSceneDatabase(VelkDataInst* inst, int32_t i) {
  if (i < 0) return nullptr;
  void* object = inst->GetResourcePtr(static_cast<unsigned long>(i));
  if (object == nullptr) return nullptr;
  switch (inst->GetResourceType(static_cast<unsigned long>(i))) {
    case kVelkResourceModel:
    case kVelkResourcePlaced:
      return static_cast<XolModel*>(object)->_pDatabase;
    case kVelkResourceTexture:
      return static_cast<XolTexture*>(object)->_pDatabase;
    default:
      return nullptr;
  }
}

void destroy(VelkDataInst* inst) { delete inst; }

struct Installer {
  Installer() {
    g_VelkDataInstTable = {create,         attachResource, hasLoad,  isLoadFinished, registResources, resourceNumber,
                           resourceKind, resourceSceneDatabase, destroy};
  }
};

const Installer kInstaller;

}  // namespace
