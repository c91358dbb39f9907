// The photo captor's world on the tests' Mesa: the race effects' world (EffectMesaWorld: the
// game renderer, the effect databases and configurations, the shared effect resources, the
// data tree's circuit and the main camera channel), and a recording of the
// circuit made by the ghost writer, its records rewritten where a case places cars by hand.
// The cars are marker models: a car model whose draw puts a bright box at the pose of its last
// update into the main pass, so that a picture shows where a car stands. frame() runs one
// frame of the captor as a race sequence would: its update, then the renderer's whole frame
// with its draw (and its read-back in the 2D pass).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/CameraChannel.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/effect/SSCaptor.h"
#include "game/playerdata/RendererTexture.h"
#include "game/tests/effect/EffectMesaWorld.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/util/CommandQueue.h"
#include "game/util/Primitive.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/ghostwriter/GhostWriter.h"

namespace photo_test {

using lighter_test::Vec;

// A car model that draws a bright box (half size 1.2) where its last update placed it.
class MarkerCar : public cCarModel {
public:
  static constexpr uint32_t kColour = 0xFFFF2020u;
  MarkerCar() : cCarModel(nullptr) {}
  void update(const cCarState* state, bool snap) override {
    (void)snap;
    if (state == nullptr) return;
    at = state->position;
    ++updates;
    specularFlagDuringUpdate = getUpdateFlag();
  }
  // Two crossed upright squares from the ground to 2.4 above it: a square from any side.
  void draw() override {
    ++draws;
    const float h = 1.2f;
    for (int plane = 0; plane < 2; ++plane) {
      const float dx = plane == 0 ? h : 0.0f, dz = plane == 0 ? 0.0f : h;
      cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
      cPrimitive::setColor(_sSerial::_sColor8{kColour});
      cPrimitive::enableAlphaBlend(false);
      cPrimitive::setVertex(at.x - dx, at.y, at.z - dz);
      cPrimitive::setVertex(at.x + dx, at.y, at.z + dz);
      cPrimitive::setVertex(at.x - dx, at.y + 2.0f * h, at.z - dz);
      cPrimitive::setVertex(at.x + dx, at.y + 2.0f * h, at.z + dz);
      cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
    }
  }
  Vec at{0.0f, -1000.0f, 0.0f};
  int updates = 0;
  int draws = 0;
  uint8_t specularFlagDuringUpdate = 0xFF;
};

class PhotoWorld : public effect_test::EffectMesaWorld {
protected:
  static constexpr uint32_t kW = 320;
  static constexpr uint32_t kH = 240;

  void SetUp() override {
    EffectMesaWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (cPrimitive::pInstance == nullptr) {
      cPrimitive::initialize();
      ownPrimitive_ = true;
    }
    for (auto& m : markers_) m = std::make_unique<MarkerCar>();
    main_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 20, 40, 60));
  }
  void TearDown() override {
    captor_.reset();
    for (_sSerial::_sTexture*& t : textures_) releaseRendererTexture(t);
    textures_.clear();
    markers_[0].reset();
    markers_[1].reset();
    if (ownPrimitive_) cPrimitive::terminate();
    EffectMesaWorld::TearDown();
  }

  // A recording of the circuit of frames frames and cars cars (the ghost writer's race); when
  // places are given, car c of frame f stands at places[f * cars + c] at time times[f].
  void record(int32_t cars, int32_t frames, const std::vector<Vec>& places = {}, const std::vector<int32_t>& times = {}) {
    ghostwriter::GhostSpec spec;
    spec.courseWord = static_cast<uint32_t>(ring_);
    spec.cars = cars;
    spec.maxFrames = frames;
    ghostwriter::Bytes bytes = ghostwriter::ghostFile(coursewriter::makeCircuit(), spec);
    for (size_t k = 0; k < places.size(); ++k) {
      uint8_t* r = bytes.data() + ghostwriter::kHeaderSize + k * ghostwriter::kRecordSize;
      const int32_t t = times[k / static_cast<size_t>(cars)];
      std::memcpy(r, &t, 4);
      std::memcpy(r + 4, &places[k].x, 4);
      std::memcpy(r + 8, &places[k].y, 4);
      std::memcpy(r + 12, &places[k].z, 4);
    }
    ASSERT_TRUE(recording_.loadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(recording_.getFrameCount(), frames);
  }
  // The captor made for the marker cars (the first n) on the recording.
  void makeCaptor(uint32_t n = 1) {
    captor_ = std::make_unique<cSSCaptor>();
    std::vector<cCarModel*> models;
    for (uint32_t k = 0; k < n; ++k) models.push_back(markers_[k].get());
    captor_->initialize(course_.get(), models, &recording_, kW, kH);
    ASSERT_NE(captor_->getTexture(), nullptr);
    ASSERT_NE(captor_->getCameraHandle(), -1);
  }
  _sSerial::_sTexture* texture(uint32_t w, uint32_t h) {
    textures_.push_back(makeRendererTexture(w, h));
    return textures_.back();
  }
  // A camera at eye looking at target, of the capture buffer's aspect.
  static _sCamera cameraAt(const Vec& eye, const Vec& target, float fovY = 0.8f) {
    _sCamera c;
    c.vPosition = eye;
    c.vInterest = target;
    c.vUp = {0.0f, 1.0f, 0.0f};
    c.vDirection = lighter_test::unit(lighter_test::sub(target, eye));
    c.setLookAt();
    c.setPerspective(fovY, static_cast<float>(kW) / kH, 0.5f, 2000.0f);
    return c;
  }
  // The front command's word, or -1.
  int64_t front() const {
    cCommandQueue::sCommand c{};
    return captor_->getCommandQueue()->getCommand(c) ? static_cast<int64_t>(c.ulType) : -1;
  }
  // One frame: the captor's update, then the renderer's frame with its draw. The draw's result.
  bool frame() {
    captor_->onUpdate();
    bool drew = false;
    wholeFrame([&] { drew = captor_->onDraw(); });
    return drew;
  }
  // One frame of the renderer with its post effects, as the game runs it, the caller's draw
  // between its begin and end.
  template <class Draw>
  void wholeFrame(Draw&& draw) {
    mainPassFrame(draw, true);
  }
  // A target's B, G, R at (column, row), rows as stored.
  static std::array<int, 3> pixel(const _sSerial::_sTexture* t, uint32_t x, uint32_t y) {
    const auto* p = static_cast<const uint8_t*>(t->getLockBuffer()) + (static_cast<size_t>(y) * t->width + x) * 4;
    return {p[0], p[1], p[2]};
  }

  bool ownPrimitive_ = false;
  cGhostResource recording_;
  std::unique_ptr<MarkerCar> markers_[2];
  std::unique_ptr<cSSCaptor> captor_;
  std::vector<_sSerial::_sTexture*> textures_;
};

}  // namespace photo_test
