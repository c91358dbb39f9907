// What the 2D kit's fuzz targets share: the kit bound to the engine without GL (the framework
// with diagnoses swallowed, the scene's tables, scene manager 10 the default and 3 the one
// camera id 1 names), and the state before an input put back after it (the deletion list
// emptied, fresh environments).
#pragma once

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

}  // namespace kit2d_fuzz
