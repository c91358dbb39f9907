// The character model's life: construction, the release of everything initialize built (in
// the order the pieces depend on each other), the update and the switches.
#include "game/character/RivalObject.h"

#include <cstring>

#include "animation/SceneObject.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/RivalObject_local.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowLight.h"

using _sSerial::_sState;

// Ends a character model's life and keeps its draw list in step with its switches. destroy()
// undoes the work of initialize() and leaves the object empty, so the destructor and a repeated
// initialize() both go through it. The entity and edge switches store their flag and rebuild
// apVisibleModels, whose pointers are borrowed from aEntityModels. A null pSceneObject or
// pResource marks a model not yet built, which update() and getExpressionNumber() accept.
cRivalObject::cRivalObject() : mtxClipper(_sSerial::_sMatrix34::unit) {}

cRivalObject::~cRivalObject() { destroy(); }

// Can be called repeatedly: containers are emptied and pointers nulled, so a second call finds
// nothing to release. The draw switches keep their values.
void cRivalObject::destroy() {
  cShaderDriverManager* drivers = rival_object::drivers();
  for (cShadowClipper* clipper : apShadowClippers) {
    clipper->destroy();
    delete clipper;
  }
  apShadowClippers.clear();
  for (_sVertexBlendModel* model : apShadowMapModels) {
    // The header is fetched while the model still exists. buildShadowMaps keeps it in no list, so
    // it can be reached only through the model.
    _sSerial::_sShapeHeader* header = model->getShapeHeader();
    delete model;
    if (header != nullptr) header->unlink();
  }
  apShadowMapModels.clear();
  for (auto& [source, clone] : mShadowMapStateClones) {
    if (drivers != nullptr) drivers->detachShaderDriver(clone);
    clone->unlink();
  }
  mShadowMapStateClones.clear();
  apLensStates.clear();
  aReplaceTextures.clear();
  aBlendTargets.clear();
  mTailModels.clear();
  mEyeModels.clear();
  for (sBlendEdge& edge : aBlendEdges) {
    edge.edge->terminate();
    edge.edge->unlink();
  }
  aBlendEdges.clear();
  for (_sSerial::_sDisplayList* list : apEdgeDisplayLists) list->unlink();
  apEdgeDisplayLists.clear();
  apVisibleModels.clear();
  for (auto& side : aHands) {
    for (sHand& hand : side) hand = sHand{};
  }
  // Only the edge is owned here; the entity belongs to the scene object or is pGroundShadowModel,
  // deleted below.
  for (sEdgedModel& entry : aEntityModels) delete entry.edge;
  aEntityModels.clear();
  delete pGroundShadowModel;
  pGroundShadowModel = nullptr;
  for (_sSerial::_sShapeHeader* header : apEdgeShapeHeaders) header->unlink();
  apEdgeShapeHeaders.clear();
  for (auto& [source, clone] : mShapeHeaderClones) clone->unlink();
  mShapeHeaderClones.clear();
  for (auto& [source, clone] : mStateClones) {
    if (drivers != nullptr) drivers->detachShaderDriver(clone);
    clone->unlink();
  }
  mStateClones.clear();
  for (auto& [source, clone] : mDisplayListClones) clone->unlink();
  mDisplayListClones.clear();
  for (auto& [source, clone] : mGeometryClones) {
    clone->terminate();
    clone->unlink();
  }
  mGeometryClones.clear();
  // Goes after the models that were given its nodes' matrices. pTree and pHeadMatrix point into it
  // and are only nulled.
  delete pSceneObject;
  pSceneObject = nullptr;
  pTree = nullptr;
  pHeadMatrix = nullptr;
  pResource = nullptr;
  ulCurrentEye = kNoEye;
}

void cRivalObject::update() {
  if (pSceneObject != nullptr) pSceneObject->update();
}

uint32_t cRivalObject::getExpressionNumber() const {
  return pResource != nullptr ? pResource->getBlendGeometryNumber() : 0;
}

void cRivalObject::setEnableDrawEntity(bool on) {
  bDrawEntity = on;
  refreshVisibleModelArray();
}

void cRivalObject::setEnableDrawEdge(bool on) {
  bDrawEdge = on;
  refreshVisibleModelArray();
}

bool cRivalObject::isShadowShapeHeader(const _sSerial::_sShapeHeader* header) {
  if (header == nullptr) return false;
  const char* name = header->getName();
  // "_fronthair" needs its own entry, because "_hair" does not occur in it: the character before
  // "hair" is a "t".
  for (const char* part : {"_face", "_fronthair", "_hair", "_neck"}) {
    if (std::strstr(name, part) != nullptr) return true;
  }
  return false;
}

_sState* cRivalObject::getCloneState(const _sState* state) const {
  auto it = mStateClones.find(state);
  return it != mStateClones.end() ? it->second : nullptr;
}

// Lists all entities first, then the edges. An edge follows its entity's hidden flag, so hiding a
// hand removes its outline too. Two shown entities, one with an edge, give three entries.
void cRivalObject::refreshVisibleModelArray() {
  apVisibleModels.clear();
  if (bDrawEntity) {
    for (const sEdgedModel& entry : aEntityModels) {
      if (!rival_object::isHidden(entry.entity)) apVisibleModels.push_back(entry.entity);
    }
  }
  if (bDrawEdge) {
    for (const sEdgedModel& entry : aEntityModels) {
      if (entry.edge != nullptr && !rival_object::isHidden(entry.entity)) apVisibleModels.push_back(entry.edge);
    }
  }
}
