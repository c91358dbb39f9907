// What the render layer's tests share: a fixture that brings up the engine's immediate work
// buffer, a 640 x 480 window size, a default scene manager with its own camera and the kit's
// environment for it, and puts every switch of the kit back afterwards; camera resources made
// from the writer's description; reading back the packets a manager has queued.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_data_instance.h"

namespace kitrender_test {

// The engine's 24-byte vertex of format 0x29.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

inline void resetKitSwitches() {
  XolPrimitive::uCurrentPrimitiveType = kXolPrimitiveTriangles;
  XolPrimitive::bCurrentTransparent = 1;
  ZuvoVelostraSystem::_bEnableDelayRelease = true;
  ZuvoVelostraSystem::_bZirnPacketOverFlow = false;
  ZuvoVelostraSystem::_bXolPrimOverFlow = false;
  VelkDataInst::_bAutoAttachCamera = true;
  XolEnv::_cameraResourceIndex = 0;
  XolEnv::_particleVtxBufSize = XolEnv::kDefaultParticleVertices;
}

class KitRenderFramework : public scenedb_test::SceneDatabaseFramework {
protected:
  static constexpr unsigned kDefaultManager = 1;

  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    resetKitSwitches();
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    XolContainer::Init(16);
    defaultManager_ = manager(kDefaultManager, &defaultCamera_);
    env_ = XolEnv::createXolEnv(defaultManager_, true, 0);
    ASSERT_NE(env_, nullptr);
  }
  void TearDown() override {
    XolEnv::TerminateXolEnv();
    XolContainer::DeleteAll();
    XolContainer::Init(0);
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    resetKitSwitches();
    SceneDatabaseFramework::TearDown();
  }

  // A scene manager in slot id with its packet list begun, rendering with camera (may be
  // null); the fixture deletes it.
  _sSceneManager* manager(unsigned id, _sCamera* camera) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->createPacketList(2048);
    m->attachCamera(camera);
    m->beginPacketList();
    managers_.push_back(m);
    return m;
  }

  // The primitive packets queued on the manager, in order.
  static std::vector<const scenePacket*> primitives(const _sSceneManager* m) {
    std::vector<const scenePacket*> out;
    for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
      const scenePacket* p = m->getPacketList()[i];
      if (p->ulType == scenePacket::kTYPE_PRIMITIVE) out.push_back(p);
    }
    return out;
  }
  static std::vector<Vertex> vertices(const scenePacket* p) {
    std::vector<Vertex> out(p->usVertexNumber);
    std::memcpy(out.data(), p->pVertexList, out.size() * sizeof(Vertex));
    return out;
  }
  // Runs the manager's callback packets, as its list's execution does.
  static int runCallbacks(const _sSceneManager* m) {
    int n = 0;
    for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
      const scenePacket* p = m->getPacketList()[i];
      if (p->ulType != scenePacket::kTYPE_CALLBACK) continue;
      p->pCallbackProc(p->pCallbackData);
      ++n;
    }
    return n;
  }

  // A camera resource with the caller's reference.
  static velostra_zuvo::VelostraCameraResource* resource(unsigned char cameraId, bool perspective = false) {
    auto* r = static_cast<velostra_zuvo::VelostraCameraResource*>(
        velostra_zuvo::VelostraCameraResource::getClassObject()->_create());
    r->_cameraID = cameraId;
    r->_bPerspective = perspective;
    r->_position = {0.0f, 0.0f, 100.0f};
    r->_target = {0.0f, 0.0f, 0.0f};
    r->_upVector = {0.0f, 1.0f, 0.0f};
    return r;
  }

  _sCamera defaultCamera_;
  _sSceneManager* defaultManager_ = nullptr;
  XolEnv* env_ = nullptr;
  std::vector<_sSceneManager*> managers_;
};

}  // namespace kitrender_test
