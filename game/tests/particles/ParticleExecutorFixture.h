// What the particle executor's tests share without graphics: scene managers 10 (main and
// transparent particles), 6 (smoke) and 5 (shimmer and flare) with a camera on the main one;
// a renderer seam that records every strip drawn from a callback, with the scene manager it
// was drawn in; the engine's scene draw played through those managers (from the highest number
// down, each list sorted by key, callbacks called, primitive packets recorded) without GL; and
// a millisecond clock that moves on by one at every reading.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/seam/AppRenderer.h"
#include "game/particles/ParticleExecutor.h"
#include "game/tests/particles/ParticleFixture.h"

namespace particle_test {

// One strip drawn: inside a callback (through the renderer seam) or queued as a primitive
// packet; the scene manager it was drawn in; the render state it drew with.
struct Drawn {
  uint32_t ulManager;
  const _sSerial::_sState* pState;
  uint32_t ulVertices;
  bool bPacket;
};

// Records what the strips draw from callbacks; installed as the renderer entry's seam.
class DrawRecorder : public iAppRenderer {
public:
  DrawRecorder() : previous_(cAppModules::get().renderer.pSeam) { cAppModules::get().renderer.pSeam = this; }
  ~DrawRecorder() override { cAppModules::get().renderer.pSeam = previous_; }
  void tickGPUTimer() override {}
  void beginUpdate(bool) override {}
  void endUpdate() override {}
  void beginDraw() override {}
  void endDraw() override {}
  void createTexture(_sSerial::_sTexture*, unsigned long, unsigned long, unsigned char) override {}
  void destroyTexture(_sSerial::_sTexture*) override {}
  void setCurrentAttribute(_sAttribute* attribute) override { current_ = attribute; }
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t count, const void*, uint32_t) override {
    const _sSceneManager* manager = _sSceneManager::getCurrent();
    drawn.push_back({manager != nullptr ? manager->getIndex() : 0u, current_ != nullptr ? current_->pState : nullptr,
                     count, false});
  }
  // The draws of a render state, in order.
  std::vector<Drawn> of(const _sSerial::_sState* state) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn) {
      if (d.pState == state) out.push_back(d);
    }
    return out;
  }

  std::vector<Drawn> drawn;

private:
  iAppRenderer* previous_;
  _sAttribute* current_ = nullptr;
};

// Scene managers 10, 6 and 5, the main one with the camera attached; every viewport 640 by
// 480 except the smoke manager's, a quarter of that.
class SceneManagers {
public:
  explicit SceneManagers(_sCamera* camera) {
    for (uint32_t n : {10u, 6u, 5u}) {
      auto manager = std::make_unique<_sSceneManager>();
      manager->initialize(n);
      const _sScreenCoord viewport =
          n == 6 ? _sScreenCoord{0, 0, kViewWidth / 4, kViewHeight / 4, -1, -1} : makeViewport();
      manager->setViewport(&viewport);
      managers_.push_back(std::move(manager));
    }
    main()->attachCamera(camera);
  }
  ~SceneManagers() {
    for (auto& m : managers_) m->terminate();
    _sScene::pCurrentSceneManager = nullptr;
  }
  _sSceneManager* main() const { return managers_[0].get(); }
  _sSceneManager* smoke() const { return managers_[1].get(); }
  _sSceneManager* glared() const { return managers_[2].get(); }

  // The game frame's start: the frame's buffers emptied and the packet lists begun (the smoke
  // manager's only when asked).
  void begin(bool smokeToo = true) {
    _sPrimitive::reset();
    _sScene::initializePacket();
    main()->beginPacketList();
    if (smokeToo) smoke()->beginPacketList();
    glared()->beginPacketList();
  }
  // The callbacks of one manager's list, by type (258, 257, 259), in list order.
  static std::vector<uint32_t> callbacks(const _sSceneManager* manager) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < manager->getPacketNumber(); ++i) {
      const scenePacket* p = manager->getPacketList()[i];
      if (p->ulType != scenePacket::kTYPE_CALLBACK) continue;
      const uint64_t key = p->ullKey;
      out.push_back(key == 0x0FFFF00008000000ull ? 258u : key == 0x2000000000000000ull ? 257u : 259u);
    }
    return out;
  }
  static uint32_t primitives(const _sSceneManager* manager) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < manager->getPacketNumber(); ++i) {
      n += manager->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE ? 1 : 0;
    }
    return n;
  }
  // The engine's scene draw: every begun manager from 10 down, its packets by key.
  void draw(DrawRecorder& recorder) {
    for (auto& m : managers_) {
      if (!m->isBeginPacketList()) continue;
      std::vector<scenePacket*> list(m->getPacketList(), m->getPacketList() + m->getPacketNumber());
      std::stable_sort(list.begin(), list.end(),
                       [](const scenePacket* a, const scenePacket* b) { return a->ullKey < b->ullKey; });
      _sScene::pCurrentSceneManager = m.get();
      for (scenePacket* p : list) {
        if (p->ulType == scenePacket::kTYPE_CALLBACK) {
          p->pCallbackProc(p->pCallbackData);
        } else if (p->ulType == scenePacket::kTYPE_PRIMITIVE) {
          recorder.drawn.push_back(
              {m->getIndex(), p->pAttribute != nullptr ? p->pAttribute->pState : nullptr, p->usVertexNumber, true});
        }
      }
      _sScene::pCurrentSceneManager = nullptr;
      m->initializePacketList();
    }
  }

private:
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
};

// _sSystem::getTime moving on by one millisecond at every reading, from a start the test sets.
struct TickingClock {
  static uint32_t now;
  static uint32_t readings;
  static uint32_t time() {
    ++readings;
    return now++;
  }
  static uint32_t precise() { return now * 1000u; }
  static void install(uint32_t start) {
    now = start;
    readings = 0;
    static const _sSystem::Clock clock = {&TickingClock::time, &TickingClock::precise};
    _sSystem::setClock(&clock);
  }
  static void remove() { _sSystem::setClock(nullptr); }
};
inline uint32_t TickingClock::now = 0;
inline uint32_t TickingClock::readings = 0;

}  // namespace particle_test
