// An animation's playback: play control, evaluation, the advance with its range rule, and the
// default pose.
#include <cmath>

#include "animation/Animation.h"
#include "animation/CameraAnimator.h"
#include "animation/CustomParameterSet.h"
#include "animation/Environment.h"
#include "animation/SceneObject.h"
#include "animation/TransformAnimator.h"
#include "animation/TransformAnimatorPrimitive.h"
#include "engine/node/zirn_tree.h"
#include "engine/system/System.h"

namespace pelu {

// ---- Play control ----

void Animation::start(PLAY_MODE mode, float frame) {
  if (mode != kPLAY_MODE_KEEP) _playMode = mode;
  _state = kSTATE_PLAY;
  // The given frame is taken as it is, without the range rule. With a start frame of 10, passing 0
  // begins at 10.
  _currentFrame = frame != 0.0f ? frame : _startFrame;
  // Resetting the clock keeps time before the start out of the first time-based advance.
  _lastTime = _sSystem::getFrameTime();
  // This poses at frame 0 and leaves _currentFrame alone; the first update evaluates the chosen
  // frame.
  setDefaultData();
  _pSceneObject->addPlayingAnimation(this);
}

void Animation::stop(float frame) {
  // The frame is stored without the range rule and is not evaluated, so the nodes keep their last
  // pose.
  _currentFrame = frame;
  _state = kSTATE_STOP;
  _pSceneObject->removePlayingAnimation(this, 0);
}

void Animation::suspend() {
  _state = kSTATE_SUSPEND;
  _pSceneObject->removePlayingAnimation(this, 0);
}

void Animation::restart() {
  if (_state != kSTATE_SUSPEND) return;
  _state = kSTATE_PLAY;
  // The time spent suspended is not played.
  _lastTime = _sSystem::getFrameTime();
  _pSceneObject->addPlayingAnimation(this);
}

void Animation::setCurrentFrame(float frame) { _applyRange(frame); }

// Take a range of 0 to 30, last frame 29. Looping, 31.5 wraps to 1.5; 29.4 would give -0.6, so it
// is measured from the last frame instead and becomes 0.4. Played once, both end at 29.
void Animation::_applyRange(float f) {
  const float last = getLastFrame();
  if (f > last) {
    if (_playMode == kPLAY_MODE_LOOP) {
      float wrapped = f - _endFrame + _startFrame;
      // A step of less than a frame past the last frame lands as far after the start frame.
      if (wrapped < _startFrame) wrapped = f - last + _startFrame;
      f = wrapped;
    }
    // This also catches a looping step longer than the range: 70 wraps to 40, still past the end,
    // and is held at 29.
    if (f > last) f = last;
  } else if (f < _startFrame) {
    // Looping backwards, -0.5 becomes 28.5. In a once-through play the frame stays below the
    // start, which is how _settleState recognises the end of reverse play.
    if (_playMode == kPLAY_MODE_LOOP) f = f - _startFrame + last;
  }
  _currentFrame = f;
}

// ---- Evaluation and advance ----

void Animation::_evaluate(float frame) {
  for (uint8_t i = 0; i < _cameraAnimatorNum; ++i) {
    // Cameras without animation are skipped, leaving the camera as it is.
    if (_ppCameraAnimator[i]->hasAnim()) _ppCameraAnimator[i]->update(frame);
  }
  const SkeletonFilter* filter = _pSceneObject->_pSkeletonFilter;
  for (uint16_t i = 0; i < _transformAnimatorNum; ++i) {
    // Only one table exists, and the shared count belongs to it.
    if (_ppTransformAnimator != nullptr) {
      _ppTransformAnimator[i]->update(frame, _bSwapLR, filter);
    } else {
      _ppPrimitiveAnimator[i]->update(frame, _bSwapLR, filter);
    }
  }
  if (_pCustomParameterSetMap != nullptr) {
    // The sets just receive the frame here; nothing is computed from it in this step.
    for (auto& entry : *_pCustomParameterSetMap) entry.second->_frame = frame;
  }
}

void Animation::_settleState() {
  // The frame tested has already been evaluated by update, so a once-through play shows its last
  // frame before it stops.
  if (_playMode == kPLAY_MODE_ONCE && (_currentFrame >= getLastFrame() || _currentFrame < _startFrame)) {
    _state = kSTATE_STOP;
    _pSceneObject->removePlayingAnimation(this, 0);
  }
  // A held animation that reached its end was set to stopped just above, so it does not become
  // suspended and restart will not resume it.
  if (_state == kSTATE_BLEND) {
    _state = kSTATE_SUSPEND;
    _pSceneObject->removePlayingAnimation(this, 0);
  }
}

void Animation::update() {
  if (_state == kSTATE_PLAY) _evaluate(_currentFrame);
  _settleState();
  // The state is tested again because _settleState may just have stopped the animation; its frame
  // must then stay where it ended.
  if (_state == kSTATE_PLAY) updateFrame();
}

void Animation::update(float frame) {
  if (_state != kSTATE_PLAY) return;
  _currentFrame = frame;
  _evaluate(frame);
}

void Animation::updateFrame() {
  if (_state != kSTATE_PLAY && _state != kSTATE_BLEND) return;
  const uint32_t now = _sSystem::getFrameTime();
  // A held animation steps by its speed even in time-based mode.
  if (Environment::_updateMode != 0 && _state != kSTATE_BLEND) {
    // The clock wraps: the elapsed time is the 32-bit difference.
    const uint32_t elapsed = now - _lastTime;
    // 50 ms at 30 frames per second and speed 1 advances 1.5 frames.
    _currentFrame += static_cast<float>(elapsed) / 1000.0f * static_cast<float>(Environment::_framePerSecond) * _speed;
  } else {
    _currentFrame += _speed;
  }
  // The time is recorded in both modes, so a later switch to time-based advance counts from the
  // latest step.
  _lastTime = now;
  _applyRange(_currentFrame);
}

void Animation::updateState() { _settleState(); }

void Animation::updateCustomParameterSet() {
  if (_pCustomParameterSetMap == nullptr) return;
  for (auto& entry : *_pCustomParameterSetMap) entry.second->_frame = _currentFrame;
}

// ---- Default pose ----

void Animation::_setRootDefault(_sSceneNode* root) const {
  if (!_bSwapLR) {
    const _sSerial::_sMatrix34 m = root->mtxDefault;
    root->setLocalMatrix(&m);
    return;
  }
  // A half turn about Y in single precision: its sine is not quite 0.
  const float c = std::cos(3.14159265358979f);
  const float s = std::sin(3.14159265358979f);
  // With c at -1 and s almost 0, this maps (x, y, z) to about (-x, y, -z).
  _sSerial::_sMatrix34 turn = {{{c, 0.0f, s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-s, 0.0f, c, 0.0f}}};
  _sSerial::_sMatrix34 m;
  m.setMul(root->mtxDefault, turn);
  root->setLocalMatrix(&m);
}

void Animation::setDefaultData() {
  for (uint8_t i = 0; i < _cameraAnimatorNum; ++i) _ppCameraAnimator[i]->update(0.0f);
  // Roots are reset before the animators run, so an animator bound to a root works after the reset
  // and is not overwritten by it.
  for (uint32_t t = 0; t < _pSceneObject->_treeNum; ++t) {
    _sNode* root = _pSceneObject->_ppTree[t]->pRoot;
    if (root != nullptr && (root->ulType & _sNode::kSCENE_NODE) != 0) _setRootDefault(static_cast<_sSceneNode*>(root));
  }
  const SkeletonFilter* filter = _pSceneObject->_pSkeletonFilter;
  for (uint16_t i = 0; i < _transformAnimatorNum; ++i) {
    if (_ppTransformAnimator != nullptr) {
      _ppTransformAnimator[i]->update(0.0f, _bSwapLR, filter);
    } else {
      _ppPrimitiveAnimator[i]->update(0.0f, _bSwapLR, filter);
    }
  }
}

void Animation::setDefaultData(_sNode* node) {
  if (node == nullptr) return;
  // A node without a parent is taken as a root; other nodes depend on their animator alone.
  if (node->getParent() == nullptr && (node->ulType & _sNode::kSCENE_NODE) != 0) {
    _setRootDefault(static_cast<_sSceneNode*>(node));
  }
  const SkeletonFilter* filter = _pSceneObject->_pSkeletonFilter;
  // The map can be dereferenced because initialize creates it before the curve table.
  if (_ppTransformAnimator != nullptr && !_pNode2AnimatorMap->empty()) {
    if (TransformAnimator* a = getAnimator(node)) a->update(0.0f, _bSwapLR, filter);
  } else if (TransformAnimatorPrimitive* a = getPrimitiveAnimator(node)) {
    a->update(0.0f, _bSwapLR, filter);
  }
}

void Animation::setDefaultData(const char* name, unsigned long treeIndex) {
  if (name == nullptr || treeIndex >= _pSceneObject->_treeNum) return;
  // A name that finds no node gives null, which the node overload ignores.
  setDefaultData(_pSceneObject->_ppTree[treeIndex]->getNodeByName(name));
}

void Animation::setDefaultData(unsigned long number, unsigned long treeIndex) {
  // unsigned long can be 64 bits wide; without this test 4294967297 would be narrowed to 1 and
  // pose the wrong node.
  if (treeIndex >= _pSceneObject->_treeNum || number > UINT32_MAX) return;
  setDefaultData(_pSceneObject->_ppTree[treeIndex]->getNode(static_cast<uint32_t>(number)));
}

}  // namespace pelu
