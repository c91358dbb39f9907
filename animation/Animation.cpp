// An animation: binding to a scene object's nodes and camera, the node searches, and release.
#include "animation/Animation.h"

#include <cstring>

#include "animation/AnimDatabase.h"
#include "animation/CameraAnimator.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelAnimator.h"
#include "animation/ModelAnimatorPrimitive.h"
#include "animation/SceneObject.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_scene_manager.h"

namespace pelu {

namespace {

// The type bit is tested before the cast, since the static cast checks nothing itself. Null passes
// through as null.
_sSceneNode* asSceneNode(_sNode* n) {
  return n != nullptr && (n->ulType & _sNode::kSCENE_NODE) != 0 ? static_cast<_sSceneNode*>(n) : nullptr;
}

// A node that carries a model.
_sModelNode* asModelNode(_sSceneNode* n) {
  // Null is accepted, so a search result can be passed in directly. A model node without a model
  // also gives null, and the binders then treat it as a plain transform node.
  if (n == nullptr || (n->ulType & _sNode::kMODEL_NODE) == 0) return nullptr;
  auto* model = static_cast<_sModelNode*>(n);
  return model->getModel() != nullptr ? model : nullptr;
}

// The node of the name counted `index` over the trees' nodes of that name, in tree order and
// in each tree's name order.
_sSceneNode* nodeByName(const SceneObject* object, const char* name, uint32_t index, unsigned long* treeIndex) {
  // The count runs on across trees instead of restarting. With two nodes of the name in tree 0 and
  // one in tree 1, index 2 passes both in tree 0, gets null at k = 2 and returns the node in tree
  // 1.
  uint32_t counted = 0;
  for (uint32_t t = 0; t < object->_treeNum; ++t) {
    _sTree* tree = object->_ppTree[t];
    for (uint32_t k = 0;; ++k) {
      _sSceneNode* n = tree->getNodeByName(name, k);
      if (n == nullptr) break;
      if (counted++ == index) {
        *treeIndex = t;
        return n;
      }
    }
  }
  // When nothing is found, *treeIndex is left as the caller set it.
  return nullptr;
}

}  // namespace

bool Animation::otherSideName(const char* name, char (&buffer)[kNAME_BUFFER_SIZE]) {
  const size_t length = std::strlen(name);
  // A name of 127 characters still fits, because its terminator takes the last of the 128 bytes.
  if (length >= kNAME_BUFFER_SIZE) return false;
  std::memcpy(buffer, name, length + 1);
  // The length test keeps the index length - 2 from running below zero. "arm_L" becomes "arm_R"; a
  // name without such an ending is copied unchanged and still succeeds, so a centre node binds to
  // itself when sides are swapped.
  if (length >= 2 && buffer[length - 2] == '_') {
    if (buffer[length - 1] == 'L') {
      buffer[length - 1] = 'R';
    } else if (buffer[length - 1] == 'R') {
      buffer[length - 1] = 'L';
    }
  }
  return true;
}

_sSceneNode* Animation::searchSceneNode(const SceneObject* sceneObject, unsigned long k,
                                        const SceneNodePropertyPrimitive*, unsigned long* treeIndex) {
  unsigned long counted = 0;
  for (uint32_t t = 0; t < sceneObject->_treeNum; ++t) {
    for (_sNode* n = sceneObject->_ppTree[t]->pRoot; n != nullptr; n = n->getNext()) {
      _sSceneNode* s = asSceneNode(n);
      // Nodes that are not scene nodes are passed over without being counted, so k numbers scene
      // nodes alone.
      if (s == nullptr) continue;
      if (counted++ == k) {
        *treeIndex = t;
        return s;
      }
    }
  }
  return nullptr;
}

_sSceneNode* Animation::searchSceneNodeByName(const SceneObject* sceneObject, const SceneNodePropertyPrimitive* record,
                                              unsigned long* treeIndex) {
  return nodeByName(sceneObject, record->_name.getText(), record->_sameNameIndex, treeIndex);
}

_sSceneNode* Animation::searchSceneNodeSwapLR(const SceneObject* sceneObject, const SceneNodePropertyPrimitive* record,
                                              unsigned long* treeIndex) {
  char other[kNAME_BUFFER_SIZE];
  // A name too long for the buffer ends the search here, before the unfilled buffer could be read.
  if (!otherSideName(record->_name.getText(), other)) return nullptr;
  return nodeByName(sceneObject, other, record->_sameNameIndex, treeIndex);
}

// ---- Construction and release ----

Animation::Animation() = default;

Animation::Animation(SceneObject* sceneObject, AnimDatabase* database, unsigned short id, bool byName, bool swap) {
  initialize(sceneObject, database, id, byName, swap, nullptr);
}

Animation::Animation(SceneObject* sceneObject, AnimDatabase* database, unsigned short id,
                     const MatchingTableElement* table, bool swap) {
  // byName is false, so a null table leaves the compact form to bind by swapped names if swap is
  // set and by order otherwise.
  initialize(sceneObject, database, id, false, swap, table);
}

Animation::~Animation() { _release(); }

// Pointers are nulled and counts zeroed as they are released, so this can run on empty storage and
// more than once. The destructor, initialize and clone rely on that.
void Animation::_release() {
  // The two node maps only refer to animators; the animators themselves are deleted through the
  // tables below.
  delete _pNode2AnimatorMap;
  _pNode2AnimatorMap = nullptr;
  delete _pNode2PrimitiveAnimatorMap;
  _pNode2PrimitiveAnimatorMap = nullptr;
  if (_pCustomParameterSetMap != nullptr) {
    // Unlike the node maps, this map owns its values, so they are deleted before the map goes.
    for (auto& entry : *_pCustomParameterSetMap) delete entry.second;
    delete _pCustomParameterSetMap;
    _pCustomParameterSetMap = nullptr;
  }
  for (uint8_t i = 0; _ppCameraAnimator != nullptr && i < _cameraAnimatorNum; ++i) delete _ppCameraAnimator[i];
  delete[] _ppCameraAnimator;
  _ppCameraAnimator = nullptr;
  _cameraAnimatorNum = 0;
  // One count serves both animator tables. It must still hold its old value here and is cleared
  // only after the loop, since _addAnimator uses it as the next free index.
  for (uint16_t i = 0; i < _transformAnimatorNum; ++i) {
    if (_ppTransformAnimator != nullptr) delete _ppTransformAnimator[i];
    if (_ppPrimitiveAnimator != nullptr) delete _ppPrimitiveAnimator[i];
  }
  delete[] _ppTransformAnimator;
  _ppTransformAnimator = nullptr;
  delete[] _ppPrimitiveAnimator;
  _ppPrimitiveAnimator = nullptr;
  _transformAnimatorNum = 0;
  _pAnimDatabase = nullptr;
}

void Animation::initialize(SceneObject* sceneObject, AnimDatabase* database, unsigned short id, bool byName, bool swap,
                           const MatchingTableElement* table) {
  // The old binding has to go first: the steps below overwrite the table pointers and append from
  // a count of zero.
  _release();
  _pAnimDatabase = database;
  _id = id;
  _currentFrame = 0.0f;
  _speed = 1.0f;
  _frameNumber = static_cast<uint16_t>(database->getFrameNumber());
  _state = kSTATE_STOP;
  _playMode = kPLAY_MODE_LOOP;
  _pSceneObject = sceneObject;
  _bSwapLR = swap;
  _pNode2AnimatorMap = new Node2AnimatorMap;
  _pNode2PrimitiveAnimatorMap = new Node2PrimitiveAnimatorMap;
  _lastTime = 0;
  _propertyNum = 0;
  // The curve form wins when the database holds both kinds; compact records are used only if there
  // are no properties. At most one of the two animator tables is therefore allocated, and playback
  // picks its path by which one is not null.
  if (database->_sceneNodePropertyVector._size > 0) {
    _propertyNum = static_cast<uint16_t>(database->_sceneNodePropertyVector._size);
    _ppTransformAnimator = new TransformAnimator*[_propertyNum]();
    _bindCurveForm(byName, swap);
  } else if (database->_sceneNodePrimitiveVector._size > 0) {
    _propertyNum = static_cast<uint16_t>(database->_sceneNodePrimitiveVector._size);
    _ppPrimitiveAnimator = new TransformAnimatorPrimitive*[_propertyNum]();
    _bindCompactForm(byName, swap, table);
  }
  _bindCameras();
  _bindCustomParameterSets();
  _startFrame = 0.0f;
  // With 30 frames the end is 30 and getLastFrame gives 29.
  _endFrame = static_cast<float>(_frameNumber);
  // The pose comes last because it runs the camera and node animators bound above and reads
  // _bSwapLR and the scene object.
  setDefaultData();
}

void Animation::_addAnimator(TransformAnimator* animator) {
  // There is no bounds check here; the binding loops must keep the count below _propertyNum, the
  // size of the table.
  _ppTransformAnimator[_transformAnimatorNum++] = animator;
  // emplace keeps the first animator of a node. A later one for the same node still sits in the
  // table and is updated, but getAnimator returns the first.
  _pNode2AnimatorMap->emplace(animator->_pNode, animator);
}

void Animation::_addAnimator(TransformAnimatorPrimitive* animator) {
  _ppPrimitiveAnimator[_transformAnimatorNum++] = animator;
  _pNode2PrimitiveAnimatorMap->emplace(animator->_pNode, animator);
}

void Animation::_bindCurveForm(bool byName, bool swap) {
  const auto& properties = _pAnimDatabase->_sceneNodePropertyVector;
  const SceneObject* object = _pSceneObject;
  // A model-node property drives a model node as a model animator.
  const auto bind = [&](SceneNodeProperty* p, _sSceneNode* node) {
    // Both sides must agree: a model property on a node without a model, or a plain property on a
    // model node, gets a transform animator.
    auto* model = ModelNodeProperty::dynamicCast(p);
    _sModelNode* modelNode = asModelNode(node);
    if (model != nullptr && modelNode != nullptr) {
      _addAnimator(new ModelAnimator(model, modelNode));
    } else {
      _addAnimator(new TransformAnimator(p, node));
    }
  };
  if (swap) {
    // Every tree binds its own nodes, as long as the table has places.
    for (uint32_t t = 0; t < object->_treeNum; ++t) {
      // Several trees can match the same properties, so the places may run out. With 3 properties
      // and all 3 names present in two trees, tree 0 fills the table and tree 1 gets nothing.
      for (uint16_t i = 0; i < _propertyNum && _transformAnimatorNum < _propertyNum; ++i) {
        SceneNodeProperty* p = properties._pData[i];
        char other[kNAME_BUFFER_SIZE];
        if (p == nullptr || !otherSideName(p->_name.getText(), other)) continue;
        _sSceneNode* node = object->_ppTree[t]->getNodeByName(other);
        if (node != nullptr) _addAnimator(new TransformAnimator(p, node));
      }
    }
  } else if (byName) {
    for (uint16_t i = 0; i < _propertyNum; ++i) {
      SceneNodeProperty* p = properties._pData[i];
      unsigned long tree = 0;
      // nodeByName needs somewhere to write the tree index, though the index is not used
      // afterwards.
      _sSceneNode* node = p != nullptr ? nodeByName(object, p->_name.getText(), p->_sameNameIndex, &tree) : nullptr;
      if (node != nullptr) bind(p, node);
    }
  } else {
    for (uint32_t t = 0; t < object->_treeNum; ++t) {
      uint16_t k = 0;
      // k counts every node on the list, scene node or not, and starts again at 0 in each tree. If
      // the second node is no scene node, property 1 goes unused in that tree and the third node
      // still takes property 2.
      for (_sNode* n = object->_ppTree[t]->pRoot; n != nullptr && k < _propertyNum; n = n->getNext(), ++k) {
        _sSceneNode* node = asSceneNode(n);
        SceneNodeProperty* p = properties._pData[k];
        if (node != nullptr && p != nullptr && _transformAnimatorNum < _propertyNum) bind(p, node);
      }
    }
  }
}

// Each path makes at most one animator per record, so the count cannot pass _propertyNum and needs
// no test, unlike in the curve form.
void Animation::_bindCompactForm(bool byName, bool swap, const MatchingTableElement* table) {
  const auto& records = _pAnimDatabase->_sceneNodePrimitiveVector;
  const SceneObject* object = _pSceneObject;
  const auto bind = [&](const SceneNodePropertyPrimitive* r, _sSceneNode* node) {
    if (asModelNode(node) != nullptr) {
      _addAnimator(new ModelAnimatorPrimitive(r, node, _pAnimDatabase));
    } else {
      _addAnimator(new TransformAnimatorPrimitive(r, node));
    }
  };
  // A table takes precedence over swap and byName, and must have at least _propertyNum elements.
  // Element i belongs to record i, so skipped elements must keep their place.
  if (table != nullptr) {
    for (uint16_t i = 0; i < _propertyNum; ++i) {
      const MatchingTableElement& e = table[i];
      // The tree index is checked before it is used to index the scene object's trees; a failing
      // element leaves its record unbound.
      if (e._pName == nullptr || e._treeIndex >= object->_treeNum) continue;
      _sSceneNode* node = object->_ppTree[e._treeIndex]->getNodeByName(e._pName);
      if (node != nullptr) _addAnimator(new TransformAnimatorPrimitive(&records._pData[i], node));
    }
    return;
  }
  if (swap || byName) {
    for (uint16_t i = 0; i < _propertyNum; ++i) {
      const SceneNodePropertyPrimitive* r = &records._pData[i];
      unsigned long tree = 0;
      // swap is tested before byName, so with both set the other-side name is used.
      _sSceneNode* node = swap ? searchSceneNodeSwapLR(object, r, &tree) : searchSceneNodeByName(object, r, &tree);
      if (node != nullptr) bind(r, node);
    }
    return;
  }
  // By order: record i to the i-th scene node, in one walk.
  uint16_t i = 0;
  // i carries on from tree to tree and moves only when a scene node is bound. With 3 scene nodes
  // in tree 0, record 3 goes to the first scene node of tree 1.
  for (uint32_t t = 0; t < object->_treeNum && i < _propertyNum; ++t) {
    for (_sNode* n = object->_ppTree[t]->pRoot; n != nullptr && i < _propertyNum; n = n->getNext()) {
      _sSceneNode* node = asSceneNode(n);
      if (node == nullptr) continue;
      bind(&records._pData[i], node);
      ++i;
    }
  }
}

void Animation::_bindCameras() {
  const auto& cameras = _pAnimDatabase->_cameraPropertyVector;
  // The size is clamped before it is narrowed to 8 bits: 300 becomes 255, where a plain cast would
  // give 44.
  _cameraPropertyNum = static_cast<uint8_t>(cameras._size > 255 ? 255 : (cameras._size < 0 ? 0 : cameras._size));
  _cameraAnimatorNum = 0;
  if (_cameraPropertyNum == 0) return;
  _sSceneManager* manager = _pSceneObject->_pSceneManager;
  // Without a scene manager the camera is null, and the animators are still created with it.
  _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  _ppCameraAnimator = new CameraAnimator*[_cameraPropertyNum]();
  for (uint8_t i = 0; i < _cameraPropertyNum; ++i) {
    // Null properties are skipped and the animators packed together, so _cameraAnimatorNum may be
    // below _cameraPropertyNum; loops over the table must use the former.
    if (cameras._pData[i] != nullptr) _ppCameraAnimator[_cameraAnimatorNum++] = new CameraAnimator(cameras._pData[i], camera);
  }
}

void Animation::_bindCustomParameterSets() {
  const auto& sets = _pAnimDatabase->_customParameterSetVector;
  // With no sets the map stays null, which the playback code and clone test for.
  if (sets._size <= 0) return;
  _pCustomParameterSetMap = new CustomParameterSetMap;
  for (int32_t i = 0; i < sets._size; ++i) {
    CustomParameterSetProperty* p = sets._pData[i];
    if (p == nullptr) continue;
    // The first set of a name keeps it.
    if (_pCustomParameterSetMap->count(p->_name.getText()) != 0) continue;
    // The name is tested before this allocation because an emplace that found the key taken would
    // leave the new set without an owner.
    _pCustomParameterSetMap->emplace(p->_name.getText(), new CustomParameterSet(p));
  }
}

TransformAnimator* Animation::getAnimator(_sNode* node) const {
  // The map is null in a default-constructed animation, and clone makes only the compact map.
  if (_pNode2AnimatorMap == nullptr) return nullptr;
  const auto it = _pNode2AnimatorMap->find(node);
  return it != _pNode2AnimatorMap->end() ? it->second : nullptr;
}

TransformAnimatorPrimitive* Animation::getPrimitiveAnimator(_sNode* node) const {
  if (_pNode2PrimitiveAnimatorMap == nullptr) return nullptr;
  const auto it = _pNode2PrimitiveAnimatorMap->find(node);
  return it != _pNode2PrimitiveAnimatorMap->end() ? it->second : nullptr;
}

}  // namespace pelu
