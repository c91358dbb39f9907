// What the character scene and model tests share without a display: a renderer published
// without graphics whose one shader driver knows the characters' shader names, lists every
// material it prepares and gives each its textures by unit (as the real drivers do with their
// samplers), the shadow lights of the three clipper channels, the main and the character
// shadow scene managers with packet lists (the main one with a camera on the character's
// face), and the data tree's characters published as the character database.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShadowLight.h"
#include "game/tests/character/CharacterFixture.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace character_test {

// Knows the characters' shader names; a prepared material's shader state lists the
// material's textures, texture i at unit i.
class TexturingDriver : public renderer_test::NamedDriver {
public:
  TexturingDriver()
      : NamedDriver("characters", {"zorletaS", "zorletaSW2", "zorletaW2", "shadowMapW2", "cstmPT_A", "edgeW2"}) {}
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override {
    NamedDriver::updateMaterial(state, options);
    cShaderState* shaderState = cShaderState::getShaderState(state);
    if (shaderState == nullptr) return;
    shaderState->clearTextureArray();
    for (int32_t i = 0; i < state->getTextureNumber(); ++i) shaderState->setTexture(static_cast<uint32_t>(i), state->getTexture(i));
  }
};

class CharacterSceneFixture : public CharacterFixture {
protected:
  static constexpr uint32_t kMain = cRenderer::kSCENE_MANAGER_ID_MAIN;
  static constexpr uint32_t kShadow = cRenderer::kSCENE_MANAGER_ID_CHARACTER_SHADOW;

  void SetUp() override {
    CharacterFixture::SetUp();
    cRenderer::_pInstance = &renderer_;
    drivers_ = new cShaderDriverManager;
    driver_ = new TexturingDriver;
    drivers_->addShaderDriver(driver_);
    renderer_.pShaderDriverManager = drivers_;
    for (int32_t id = 0; id < cRenderer::kShadowClipperCount; ++id) {
      lights_[id].initialize(8, 64);
      renderer_.setShadowLight(static_cast<cRenderer::SHADOW_CLIPPER_ID>(id), &lights_[id]);
    }
    for (uint32_t id : {kMain, kShadow}) {
      auto scene = std::make_unique<_sSceneManager>();
      scene->initialize(id);
      scene->createPacketList(512);
      scene->beginPacketList();
      managers_.push_back(std::move(scene));
    }
    // Before the face, level with the head.
    lookFrom({0.0f, mkcharacter::kHeadHeight, 3.0f});
    _sSceneManager::get(kMain)->attachCamera(&camera_);
  }
  void TearDown() override {
    scene_.reset();
    for (auto& scene : managers_) scene->terminate();
    managers_.clear();
    renderer_.pShaderDriverManager = nullptr;
    for (int32_t id = 0; id < cRenderer::kShadowClipperCount; ++id) {
      renderer_.setShadowLight(static_cast<cRenderer::SHADOW_CLIPPER_ID>(id), nullptr);
    }
    delete drivers_;
    cRenderer::_pInstance = nullptr;
    CharacterFixture::TearDown();
  }

  // The camera at eye, looking along -z.
  void lookFrom(const _sSerial::_sVector3d& eye, float fovY = 0.8f) {
    camera_.vPosition = eye;
    camera_.vInterest = {eye.x, eye.y, eye.z - 1.0f};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setPerspective(fovY, 4.0f / 3.0f, 0.1f, 100.0f);
  }

  // The characters written and published, and a scene initialised over them (the scene made
  // before goes first).
  cRivalScene* makeScene(const std::vector<mkcharacter::CharacterDesc>& characters = mkcharacter::dataTreeCharacters()) {
    scene_.reset();
    writeCharacters(characters);
    publishDatabase();
    scene_ = std::make_unique<cRivalScene>();
    scene_->initialize(cRivalSceneDB::kDataFile);
    return scene_.get();
  }

  std::vector<_sModel*> queuedModels(uint32_t id) const {
    std::vector<_sModel*> out;
    const _sSceneManager* scene = _sSceneManager::get(id);
    for (uint32_t i = 0; i < scene->getPacketNumber(); ++i) {
      _sModel* model = scene->getPacketList()[i]->pModel;
      if (std::find(out.begin(), out.end(), model) == out.end()) out.push_back(model);
    }
    return out;
  }
  std::vector<cShadowClipper*> clippersOf(int32_t id) const {
    std::vector<cShadowClipper*> out;
    for (unsigned long i = 0; i < lights_[id].getAddedClipperNumber(); ++i) out.push_back(lights_[id].getAddedClipper(i));
    return out;
  }
  void clearQueues() {
    for (auto& scene : managers_) scene->beginPacketList();
    for (cShadowLight& light : lights_) light.removeClippers();
  }

  // The model of the entity whose header has that name, or null.
  static _sModel* modelNamed(const cRivalObject& model, const std::string& name) {
    for (const cRivalObject::sEdgedModel& e : model.getEntityModels()) {
      if (e.entity->getShapeHeader() != nullptr && name == e.entity->getShapeHeader()->getName()) return e.entity;
    }
    return nullptr;
  }
  static bool hidden(const _sModel* model) { return (model->getFlags() & _sModel::kFLAG_HIDE) != 0; }
  static bool contains(const std::vector<_sModel*>& models, const _sModel* m) {
    return std::find(models.begin(), models.end(), m) != models.end();
  }

  cRenderer renderer_;
  cShaderDriverManager* drivers_ = nullptr;
  TexturingDriver* driver_ = nullptr;
  cShadowLight lights_[cRenderer::kShadowClipperCount];
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  _sCamera camera_;
  std::unique_ptr<cRivalScene> scene_;
};

}  // namespace character_test
