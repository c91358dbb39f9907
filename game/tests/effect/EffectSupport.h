// What the race-effect tests share: the primitive packets a scene manager has collected, and a
// scene manager begun for a frame.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"

namespace effect_test {

inline uint32_t primitives(const _sSceneManager* manager) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < manager->getPacketNumber(); ++i) {
    n += manager->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
  }
  return n;
}

inline uint32_t models(const _sSceneManager* manager) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < manager->getPacketNumber(); ++i) {
    n += manager->getPacketList()[i]->ulType == scenePacket::kTYPE_MODEL ? 1 : 0;
  }
  return n;
}

// The frame's buffers emptied and the manager's packet list begun.
inline void beginFrame(_sSceneManager& manager) {
  _sPrimitive::reset();
  _sScene::initializePacket();
  manager.initializePacketList();
  manager.beginPacketList();
}

}  // namespace effect_test
