// What the 2D kit's fuzz targets share: the kit bound to the engine without GL (the framework
// with diagnoses swallowed, the scene's tables, scene manager 10 the default and 3 the one
// camera id 1 names), and the state before an input put back after it (the deletion list
// emptied, fresh environments).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"

namespace kit2d_fuzz {

struct Kit {
  _sSceneManager* main = nullptr;
  _sSceneManager* camera = nullptr;
};

inline Kit startKit(unsigned long deleteListSize) {
  kormelin_fuzz::start();
  _sScene::initialize();
  Kit kit;
  kit.main = new _sSceneManager;
  kit.main->initialize(10);
  kit.camera = new _sSceneManager;
  kit.camera->initialize(3);
  ZuvoVelostraSystem::initialize(1, kit.main, nullptr, deleteListSize);
  ZuvoVelostraSystem::_pInstance->addSceneManager(kit.camera, nullptr, false, 1);
  return kit;
}

inline void resetKit(const Kit& kit) {
  XolContainer::DeleteAll();
  XolEnv::TerminateXolEnv();
  XolEnv::createXolEnv(kit.main, true, 0);
  XolEnv::createXolEnv(kit.camera, false, 1);
}

// The kit as the module targets run it: a deletion list far longer than the game's (an input may
// end thousands of object leaves in one frame, and a full list keeps what it cannot file for
// ever, as the kit specifies), the primitive work buffer, a packet list on the default manager
// and `camera` on it, looking at the origin from (0, 60, 300); fresh environments.
inline Kit startKitWithCamera(_sCamera* camera) {
  Kit kit = startKit(1u << 16);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  kit.main->createPacketList(4096);
  camera->vPosition = {0.0f, 60.0f, 300.0f};
  camera->vInterest = {0.0f, 0.0f, 0.0f};
  camera->vUp = {0.0f, 1.0f, 0.0f};
  camera->setLookAt();
  kit.main->attachCamera(camera);
  resetKit(kit);
  return kit;
}

// The input's bytes read in a ring (the caller gives at least one byte): what a target feeds the
// modules between frames.
struct Feed {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() {
    const uint8_t b = data[at % size];
    ++at;
    return b;
  }
  // Four bytes, little-endian.
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(byte()) << (8 * i);
    return w;
  }
};

}  // namespace kit2d_fuzz
