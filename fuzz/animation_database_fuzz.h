// What the animation database fuzz target does with a root it read, shared with the animation
// tests that run the seed corpus: every property, record, curve and custom parameter of a
// database evaluated at the frames where faults hide (before the start, the start, between
// frames, the last frame, past it, NaN), the database copied deep and shallow and the copies
// evaluated too. Anything that reads past its data, does not end or frees twice shows here.
//
// playOnScene takes the image through the registry (createFromMemory) and plays what loads on a
// scene object over a scene database's trees: bound by name, by order, mirrored and through a
// matching table, played 8 frames in each play mode with a blend row, copied with clone and the
// copy played too; then the registry is terminated.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "animation/AnimDatabase.h"
#include "animation/SceneObject.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelNodeProperty.h"
#include "animation/SkeletonFilter.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kormelin/ClassObject.h"

namespace animation_fuzz {

// A sum of everything evaluated, so that nothing is left out as unused (NaN and infinities
// are fine: only reaching them matters).
using Sets = std::vector<std::unique_ptr<pelu::CustomParameterSet>>;

inline double evaluateAt(const pelu::AnimDatabase& db, const Sets& sets, float frame) {
  double sum = 0.0;
  _sSerial::_sVector3d v;
  _sSerial::_sQuaternion q;
  const pelu::SkeletonFilter filter(2);
  const auto add3 = [&](const _sSerial::_sVector3d& a) { sum += double(a.x) + a.y + a.z; };
  const auto add4 = [&](const _sSerial::_sQuaternion& a) { sum += double(a.x) + a.y + a.z + a.w; };
  for (int32_t i = 0; i < db._cameraPropertyVector._size; ++i) {
    const pelu::CameraProperty* c = db._cameraPropertyVector._pData[i];
    if (c == nullptr) continue;
    c->calcVector(v, pelu::CameraProperty::kSLOT_POSITION, c->_position, frame);
    add3(v);
    c->calcVector(v, pelu::CameraProperty::kSLOT_UP_VECTOR, c->_upVector, frame);
    add3(v);
    c->calcVector(v, pelu::CameraProperty::kSLOT_TARGET, c->_target, frame);
    add3(v);
    sum += c->calcFovY(frame);
  }
  for (int32_t i = 0; i < db._sceneNodePropertyVector._size; ++i) {
    const pelu::SceneNodeProperty* n = db._sceneNodePropertyVector._pData[i];
    if (n == nullptr) continue;
    for (const bool mirror : {false, true}) {
      n->calcTranslation(v, frame, mirror);
      add3(v);
      n->calcTranslation(v, frame, &filter, static_cast<unsigned long>(i), mirror);
      add3(v);
      n->calcQuaternion(q, frame, mirror);
      add4(q);
    }
    n->calcScale(v, frame);
    add3(v);
    if (const auto* m = pelu::ModelNodeProperty::dynamicCast(n)) {
      const int32_t colours = m->_curveVector._size / 4 + 1;
      for (int32_t c = 0; c < colours; ++c) {
        _sSerial::_sVector4d rgba;
        m->calcDiffuseColor(rgba, frame, static_cast<unsigned long>(c));
        sum += double(rgba.x) + rgba.y + rgba.z + rgba.w;
      }
    }
  }
  for (const auto& set : sets) {
    const pelu::CustomParameterSetProperty* p = set->_pProperty;
    for (int32_t k = 0; k < p->_customParameterVector._size && k < 0xFFFF; ++k) {
      sum += set->getValue(static_cast<uint16_t>(k), frame);
      const pelu::CustomParameter* parameter = p->_customParameterVector._pData[k];
      if (parameter != nullptr) sum += set->getValue(parameter->_name.getText(), frame);
    }
  }
  for (int32_t i = 0; i < db._sceneNodePrimitiveVector._size; ++i) {
    const pelu::SceneNodePropertyPrimitive& r = db._sceneNodePrimitiveVector._pData[i];
    for (const bool mirror : {false, true}) {
      r.calcTranslation(v, frame, mirror);
      add3(v);
      r.calcTranslation(v, frame, &filter, static_cast<unsigned int>(i), mirror);
      add3(v);
      r.calcQuaternion(q, frame, mirror);
      add4(q);
    }
    r.calcScale(v, frame);
    add3(v);
  }
  for (int32_t i = 0; i < db._materialColorPrimitiveVector._size; ++i) {
    const pelu::MaterialColorPropertyPrimitive& m = db._materialColorPrimitiveVector._pData[i];
    float alpha = 0.0f;
    m.calcAlpha(alpha, frame);
    sum += alpha;
    m.calcDiffuseColor(v, frame);
    add3(v);
    m.calcAmbientColor(v, frame);
    add3(v);
    m.calcSpecularColor(v, frame);
    add3(v);
    m.calcConstantColor(v, frame);
    add3(v);
    m.calcEmissionColor(v, frame);
    add3(v);
  }
  for (int32_t i = 0; i < db._texturePrimitiveVector._size; ++i) {
    _sSerial::_sVector2d uv;
    db._texturePrimitiveVector._pData[i].calcUVOffset(uv, frame);
    sum += double(uv.x) + uv.y;
  }
  return sum;
}

inline double evaluateEverywhere(const pelu::AnimDatabase& db) {
  Sets sets;
  for (int32_t i = 0; i < db._customParameterSetVector._size; ++i) {
    pelu::CustomParameterSetProperty* p = db._customParameterSetVector._pData[i];
    if (p != nullptr) sets.push_back(std::make_unique<pelu::CustomParameterSet>(p));
  }
  const float n = static_cast<float>(db.getFrameNumber());
  double sum = 0.0;
  for (const float frame : {-1.0f, 0.0f, 0.5f, n, n + 1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    sum += evaluateAt(db, sets, frame);
  }
  return sum;
}

// Evaluates a root that is a database, then its deep and shallow copies after it (the copies
// outlive nothing of the source but its shared curves). Any other root is left alone.
inline double exercise(kormelin::Object* root) {
  const auto* db = pelu::AnimDatabase::dynamicCast(root);
  if (db == nullptr) return 0.0;
  double sum = evaluateEverywhere(*db);
  for (const bool deep : {true, false}) {
    kormelin::Object* copy = kormelin::ClassObject::clone(root, deep);
    if (const auto* c = pelu::AnimDatabase::dynamicCast(copy)) sum += evaluateEverywhere(*c);
    if (copy != nullptr) copy->unlink();
  }
  return sum;
}

// Node matrices of every tree, summed.
inline double poseOf(const pelu::SceneObject& object) {
  double sum = 0.0;
  for (uint32_t t = 0; t < object._treeNum; ++t) {
    for (const _sNode* n = object._ppTree[t]->pRoot; n != nullptr; n = n->getNext()) {
      if ((n->ulType & _sNode::kSCENE_NODE) == 0) continue;
      for (const auto& row : static_cast<const _sSceneNode*>(n)->mtxLocal.m) sum += double(row[0]) + row[1] + row[2] + row[3];
    }
  }
  return sum;
}

inline double play(pelu::SceneObject& object) {
  double sum = 0.0;
  for (const auto mode : {pelu::Animation::kPLAY_MODE_ONCE, pelu::Animation::kPLAY_MODE_LOOP}) {
    object.startAnimation(mode, 0.0f);
    for (int frame = 0; frame < 8; ++frame) {
      if (object._ppAnimation != nullptr && object._ppAnimation[0] != nullptr) {
        object.addAnimBlend(object._ppAnimation[0], 1.0f);
        for (uint32_t i = 1; i < object._maxAnimationNum; ++i) {
          if (object._ppAnimation[i] != nullptr) object.addAnimBlend(object._ppAnimation[i], 0.5f, 2.5f, 0);
        }
      }
      object.update();
      sum += poseOf(object);
    }
    object.setAnimationSpeed(-0.75f);
  }
  return sum;
}

inline double playOnScene(const unsigned char* image, size_t size, _sSerial::_sSceneDatabase* scene) {
  double sum = 0.0;
  pelu::AnimDatabase* db = pelu::AnimDatabase::createFromMemory(image, size, 0);
  if (db != nullptr) {
    _sCamera camera;
    camera.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
    _sSceneManager manager;
    manager.attachCamera(&camera);
    pelu::SceneObject object(&manager, scene, false, ~0ul, 8, 1, 4);
    object.addResource(db, 0, true, false);
    object.addResource(db, 0, false, false);
    object.addResource(db, 0, true, true);
    const int32_t records = db->_sceneNodePrimitiveVector._size;
    std::vector<pelu::Animation::MatchingTableElement> table(static_cast<size_t>(records > 0 ? records : 0));
    object.createMatchingTableSwapLR(db, table.data());
    object.addResourceWithTable(db, table.data(), 0, true);
    sum += play(object);
    pelu::SceneObject copy;
    object.clone(&copy);
    sum += play(copy);
    copy.destroy();
    object.destroyAllAnimation();
    db->destroy();
  }
  pelu::AnimDatabase::terminate();
  return sum;
}

}  // namespace animation_fuzz
