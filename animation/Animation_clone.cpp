// An animation's copy onto another scene object's trees (the compact form only).
#include "animation/Animation.h"
#include "animation/CameraAnimator.h"
#include "animation/CustomParameterSet.h"
#include "animation/ModelAnimatorPrimitive.h"
#include "animation/SceneObject.h"
#include "engine/node/zirn_tree.h"

namespace pelu {

namespace {

// The node of that number on the tree's thread, searched from `from` on and wrapping to the
// first node once; null when the tree has none.
_sSceneNode* nodeFrom(const _sTree* tree, _sNode*& from, uint32_t number) {
  // `from` is both input and output: the search resumes at the last node found, or at the root the
  // first time.
  _sNode* start = from != nullptr ? from : tree->pRoot;
  _sNode* n = start;
  while (n != nullptr) {
    if (n->ulID == number && (n->ulType & _sNode::kSCENE_NODE) != 0) {
      // `from` stays on the match itself, so a repeated request for the same number succeeds at
      // the first step. A failed search leaves it unchanged.
      from = n;
      return static_cast<_sSceneNode*>(n);
    }
    n = n->getNext() != nullptr ? n->getNext() : tree->pRoot;
    // Coming back to the starting node means the whole list has been seen, which ends the search
    // for a missing number.
    if (n == start) break;
  }
  return nullptr;
}

}  // namespace

void Animation::clone(Animation* destination, SceneObject* sceneObject) const {
  Animation& d = *destination;
  // This frees what the destination held and zeroes its animator count, which the loop below uses
  // as the next free index.
  d._release();
  d._currentFrame = _currentFrame;
  d._speed = _speed;
  d._frameNumber = _frameNumber;
  d._state = _state;
  d._playMode = _playMode;
  d._pAnimDatabase = _pAnimDatabase;
  d._bSwapLR = _bSwapLR;
  d._lastTime = _lastTime;
  d._startFrame = _startFrame;
  d._endFrame = _endFrame;
  d._id = _id;
  d._propertyNum = _propertyNum;
  d._pSceneObject = sceneObject;
  d._pNode2PrimitiveAnimatorMap = new Node2PrimitiveAnimatorMap;
  // In the curve form _transformAnimatorNum counts the other table, so the compact table's
  // presence decides whether there is anything to copy.
  const uint16_t sources = _ppPrimitiveAnimator != nullptr ? _transformAnimatorNum : 0;
  d._ppPrimitiveAnimator = sources != 0 ? new TransformAnimatorPrimitive*[sources]() : nullptr;
  const SceneObject& source = *_pSceneObject;
  _sNode* previous = nullptr;
  for (uint16_t i = 0; i < sources && sceneObject->_treeNum != 0; ++i) {
    const TransformAnimatorPrimitive* a = _ppPrimitiveAnimator[i];
    const _sSceneNode* n = a->_pNode;
    TransformAnimatorPrimitive* copy =
        (n->ulType & _sNode::kMODEL_NODE) != 0 ? new ModelAnimatorPrimitive : new TransformAnimatorPrimitive;
    _sSceneNode* target = nullptr;
    if (sceneObject->_treeNum == 1) {
      // Records that follow the tree's node order bind in one pass over it.
      target = nodeFrom(sceneObject->_ppTree[0], previous, n->ulID);
    } else {
      for (uint32_t t = 0; t < source._treeNum && t < sceneObject->_treeNum; ++t) {
        // Node numbers may repeat between trees, so the pointer comparison finds the tree that
        // really holds the source node. The target is then looked up in the tree of the same
        // index.
        if (source._ppTree[t]->getNode(n->ulID) != n) continue;
        _sNode* found = sceneObject->_ppTree[t]->getNode(n->ulID);
        if (found != nullptr && (found->ulType & _sNode::kSCENE_NODE) != 0) target = static_cast<_sSceneNode*>(found);
        // The owning tree has been found, so the search stops even if its counterpart lacks the
        // node.
        break;
      }
    }
    // A source node without a counterpart costs its animator but no table slot: the copies stay
    // packed and the count may end below `sources`.
    if (target == nullptr) {
      delete copy;
      continue;
    }
    a->clone(copy, target);
    d._ppPrimitiveAnimator[d._transformAnimatorNum++] = copy;
    (*d._pNode2PrimitiveAnimatorMap)[target] = copy;
  }

  d._cameraPropertyNum = _cameraPropertyNum;
  if (_cameraAnimatorNum != 0) {
    // The table is sized by the animators, which are already packed, not by _cameraPropertyNum.
    d._ppCameraAnimator = new CameraAnimator*[_cameraAnimatorNum]();
    for (uint8_t i = 0; i < _cameraAnimatorNum; ++i) {
      d._ppCameraAnimator[i] = new CameraAnimator;
      _ppCameraAnimator[i]->clone(d._ppCameraAnimator[i]);
    }
    d._cameraAnimatorNum = _cameraAnimatorNum;
  }

  if (_pCustomParameterSetMap != nullptr) {
    d._pCustomParameterSetMap = new CustomParameterSetMap;
    for (const auto& entry : *_pCustomParameterSetMap) {
      auto* set = new CustomParameterSet;
      // Every set is duplicated rather than shared, because each animation deletes the sets in its
      // own map.
      entry.second->clone(set);
      d._pCustomParameterSetMap->emplace(entry.first, set);
    }
  }
}

}  // namespace pelu
