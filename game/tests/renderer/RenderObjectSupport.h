// What the render-object tests share: a renderer published without graphics whose shader
// driver manager holds drivers that know a fixed list of shader names and record the
// materials they prepare; the main and shadow scene managers entered with packet lists, so
// draws can be counted; and scene databases built in memory, header by header.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowLight.h"
#include "game/tests/renderer/TestDrivers.h"

namespace renderer_test {

// A driver that knows the given shader names (engine shaders of its own without programs)
// and records every material it is asked to prepare.
class NamedDriver : public PlainDriver {
public:
  NamedDriver(const char* name, const std::vector<std::string>& shaderNames) : PlainDriver(name) {
    for (const std::string& shaderName : shaderNames) {
      own_.push_back(std::make_unique<_sShader>(static_cast<uint32_t>(900 + own_.size()), shaderName.c_str(),
                                                nullptr, nullptr));
      shaders.push_back(own_.back().get());
    }
  }
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions*) override { prepared.push_back(state); }
  std::vector<_sSerial::_sState*> prepared;

private:
  std::vector<std::unique_ptr<_sShader>> own_;
};

// One shape as the tests describe it: its material's name, fill type and shader name.
struct ShapeSpec {
  ShapeSpec(const char* materialName, unsigned char fillType = 0, const char* shaderName = "carDSC1GF",
            const char* shapeName = "")
      : material(materialName), fill(fillType), shader(shaderName), name(shapeName) {}
  std::string material;
  unsigned char fill;
  std::string shader;
  std::string name;  // empty: "<header>_<index>"
};

class RenderObjectFixture : public scenedb_test::SceneDatabaseFramework {
protected:
  // The shader names the fixture's one driver knows.
  virtual std::vector<std::string> knownShaders() const {
    return {"carDSC1GF", "carDSC1GFA", "carDSC1GFAg", "shadowMap", "crsDSC", "crsDepth"};
  }

  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    cRenderer::_pInstance = &renderer_;
    manager_ = new cShaderDriverManager;
    driver_ = new NamedDriver("named", knownShaders());
    manager_->addShaderDriver(driver_);
    renderer_.pShaderDriverManager = manager_;
    for (int32_t id = 0; id < cRenderer::kShadowClipperCount; ++id) {
      lights_[id].initialize(8, 64);
      renderer_.setShadowLight(static_cast<cRenderer::SHADOW_CLIPPER_ID>(id), &lights_[id]);
    }
    for (uint32_t id : {cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR, cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_SHADOW_0,
                        cRenderer::kSCENE_MANAGER_ID_SHADOW_1}) {
      auto scene = std::make_unique<_sSceneManager>();
      scene->initialize(id);
      scene->createPacketList(256);
      scene->beginPacketList();
      scenes_.push_back(std::move(scene));
    }
  }
  void TearDown() override {
    for (auto& scene : scenes_) scene->terminate();
    scenes_.clear();
    for (_sSerial::_sSceneDatabase* db : databases_) db->unlink();
    for (kormelin::Object* o : loose_) o->unlink();
    loose_.clear();
    databases_.clear();
    renderer_.pShaderDriverManager = nullptr;
    for (int32_t id = 0; id < cRenderer::kShadowClipperCount; ++id) {
      renderer_.setShadowLight(static_cast<cRenderer::SHADOW_CLIPPER_ID>(id), nullptr);
    }
    delete manager_;
    cRenderer::_pInstance = nullptr;
    SceneDatabaseFramework::TearDown();
  }

  // Packets queued on the scene manager of the number since the last clear.
  uint32_t queued(uint32_t id) const { return _sSceneManager::get(id)->getPacketNumber(); }
  std::vector<_sModel*> queuedModels(uint32_t id) const {
    std::vector<_sModel*> out;
    const _sSceneManager* scene = _sSceneManager::get(id);
    for (uint32_t i = 0; i < scene->getPacketNumber(); ++i) {
      _sModel* model = scene->getPacketList()[i]->pModel;
      if (out.empty() || out.back() != model) out.push_back(model);
    }
    return out;
  }
  // The clippers the renderer's shadow light of the id holds.
  std::vector<cShadowClipper*> clippersOf(int32_t id) const {
    std::vector<cShadowClipper*> out;
    for (unsigned long i = 0; i < lights_[id].getAddedClipperNumber(); ++i) out.push_back(lights_[id].getAddedClipper(i));
    return out;
  }
  void clearQueues() {
    for (auto& scene : scenes_) scene->beginPacketList();
    for (cShadowLight& light : lights_) light.removeClippers();
  }

  // A database (kept by the fixture) with one header per entry of headers, named in turn;
  // shapes whose material names are equal share one material.
  _sSerial::_sSceneDatabase* build(const std::vector<std::string>& headerNames,
                                   const std::vector<std::vector<ShapeSpec>>& headers) {
    _sSerial::_sSceneDatabase* db = scenedb_test::database("objects");
    databases_.push_back(db);
    std::vector<ShapeSpec> materials;
    for (const auto& shapes : headers) {
      for (const ShapeSpec& s : shapes) {
        bool seen = false;
        for (const ShapeSpec& m : materials) seen = seen || m.material == s.material;
        if (!seen) materials.push_back(s);
      }
    }
    db->createState(materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
      _sSerial::_sState* state = db->getState(static_cast<int32_t>(i));
      state->setName(materials[i].material.c_str());
      state->setFullName(("objects/" + materials[i].material).c_str());
      state->fillType = materials[i].fill;
      state->shaderName.set(materials[i].shader.c_str());
    }
    db->createShapeHeader(headers.size());
    for (size_t h = 0; h < headers.size(); ++h) {
      _sSerial::_sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(h));
      header->setName(headerNames[h].c_str());
      header->createShape(headers[h].size());
      for (size_t s = 0; s < headers[h].size(); ++s) {
        _sSerial::_sShape* shape = header->getShape(s);
        const std::string& name = headers[h][s].name;
        shape->setName(name.empty() ? (headerNames[h] + "_" + std::to_string(s)).c_str() : name.c_str());
        shape->state = db->getStateByName(headers[h][s].material.c_str());
      }
      header->initialize();
    }
    return db;
  }

  // A display list (kept by the fixture) over a position-only geometry of the points, with
  // one primitive list per run {first index, index count}.
  _sSerial::_sDisplayList* geometry(const std::vector<_sSerial::_sVector3d>& points, const std::vector<uint16_t>& indices,
                                    const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    auto* g = schema_test::make<_sSerial::_sGeometry>();
    auto* v = schema_test::make<_sSerial::_sVertexArrayP>();
    v->setVertexNumber(points.size());
    auto* e = static_cast<_sSerial::_sVertexP*>(v->getBuffer());
    for (size_t i = 0; i < points.size(); ++i) e[i].position = {points[i].x, points[i].y, points[i].z};
    g->vertexArray = v;
    g->vertexDesc = _sSerial::_sGeometry::kDESC_POSITION;
    g->vertexNumber = points.size();
    g->strideSize = 12;
    g->vertexSize = points.size() * 12;
    auto* list = schema_test::make<_sSerial::_sDisplayList>();
    list->geometry = g;
    list->index.setArraySize(static_cast<int32_t>(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) list->index._pData[i] = indices[i];
    list->createPrimitiveList(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
      list->primitiveList[static_cast<int32_t>(r)]->indexStart = runs[r].first;
      list->primitiveList[static_cast<int32_t>(r)]->indexNumber = runs[r].second;
    }
    loose_.push_back(list);
    loose_.push_back(g);
    return list;
  }

  cRenderer renderer_;
  std::vector<kormelin::Object*> loose_;
  cShadowLight lights_[cRenderer::kShadowClipperCount];
  cShaderDriverManager* manager_ = nullptr;
  NamedDriver* driver_ = nullptr;
  std::vector<std::unique_ptr<_sSceneManager>> scenes_;
  std::vector<_sSerial::_sSceneDatabase*> databases_;
};

// Every shape of every model of the list, in order.
template <class Models>
std::vector<_sSerial::_sShape*> shapesOf(const Models& models) {
  std::vector<_sSerial::_sShape*> out;
  for (_sModel* model : models) {
    _sSerial::_sShapeHeader* header = model->getShapeHeader();
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) out.push_back(header->getShape(i));
  }
  return out;
}

}  // namespace renderer_test
