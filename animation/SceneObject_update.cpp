// The scene object's blend rows and its per-frame update.
#include <algorithm>

#include "animation/AnimatorMath.h"
#include "animation/SceneObject.h"
#include "animation/TransformAnimator.h"
#include "animation/TransformAnimatorPrimitive.h"
#include "engine/node/zirn_tree.h"

namespace pelu {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

// ---- Appending ----

void SceneObject::_appendBlendEntry(Animation* animation, float rate, float frame, unsigned short row) {
  // A null animation, a row out of range or a full row drops the request silently. Otherwise the
  // entry takes the slot at the count, which then grows: a count of 1 fills slot 1 and becomes 2.
  if (animation == nullptr || row >= _blendRowNum || _pBlendEntryCount[row] >= _blendEntryNum) return;
  BlendInfo& entry = _ppBlendInfo[row][_pBlendEntryCount[row]++];
  entry._pAnimation = animation;
  entry._frame = frame;
  // Filling the whole table gives every node the same rate, whether getBlendRate() reads slot 0
  // or, per bone, offset 0 plus the node's id.
  std::fill(entry._pBlendRate, entry._pBlendRate + _blendRateNum, rate);
  entry._rateOffset = 0;
  animation->hold();
}

void SceneObject::addAnimBlend(Animation* animation, float rate) {
  // The null test is needed here as well, because _currentFrame is read before _appendBlendEntry()
  // can make its own. The entry goes to row 0.
  if (animation != nullptr) _appendBlendEntry(animation, rate, animation->_currentFrame, 0);
}

void SceneObject::addAnimBlend(Animation* animation, float rate, float frame, unsigned short row) {
  _appendBlendEntry(animation, rate, frame, row);
}

// Finds the entry being set, which lies at the row's count, just past the counted ones, so
// blending does not see it until endAnimBlendSettingPerBone() counts it. Returns null when
// per-bone blending is off, no setting is open or the row is full. Nothing else may be appended to
// that row between start and end, since _appendBlendEntry() would take the same slot.
SceneObject::BlendInfo* SceneObject::_settingEntry() const {
  if (!_bBlendPerBone || _settingRow < 0 || _settingRow >= _blendRowNum) return nullptr;
  const uint16_t next = _pBlendEntryCount[_settingRow];
  return next < _blendEntryNum ? &_ppBlendInfo[_settingRow][next] : nullptr;
}

void SceneObject::startAnimBlendSettingPerBone(Animation* animation, float frame, unsigned short row) {
  if (!_bBlendPerBone || animation == nullptr || row >= _blendRowNum || _pBlendEntryCount[row] >= _blendEntryNum) {
    return;
  }
  BlendInfo& entry = _ppBlendInfo[row][_pBlendEntryCount[row]];
  entry._pAnimation = animation;
  entry._frame = frame;
  // Rates that the setting does not set are 0, also after a setting that was never ended.
  std::fill(entry._pBlendRate, entry._pBlendRate + _blendRateNum, 0.0f);
  entry._rateOffset = 0;
  // Set last, so a rejected start leaves the setting row as it was. From here on the rate setters
  // and the end call find the entry through this row.
  _settingRow = row;
}

void SceneObject::setBlendRatePerBone(unsigned long node, float rate, unsigned long treeIndex) {
  BlendInfo* entry = _settingEntry();
  if (entry == nullptr || treeIndex >= _treeNum) return;
  const uint32_t start = getRateBlockStart(treeIndex);
  // The entry keeps a single offset, that of the last tree set, and getBlendRate() adds the node's
  // id to it.
  entry->_rateOffset = start;
  // The min() keeps the unsigned subtraction from wrapping. With 32 rates and a block starting at
  // 40 the room is 0 and nothing is written; with a block starting at 10, node 5 goes to slot 15.
  if (node < _blendRateNum - std::min<uint32_t>(start, _blendRateNum)) entry->_pBlendRate[start + node] = rate;
}

void SceneObject::setBlendRateAllBone(float rate, unsigned long treeIndex) {
  BlendInfo* entry = _settingEntry();
  if (entry == nullptr || treeIndex >= _treeNum) return;
  const uint32_t start = getRateBlockStart(treeIndex);
  entry->_rateOffset = start;
  // The tree's block spans the ids below ulNextNodeID, cut off at the table's end: start 10, next
  // id 4 and 12 rates fill slots 10 and 11 only.
  const uint32_t end = std::min<uint32_t>(start + _ppTree[treeIndex]->ulNextNodeID, _blendRateNum);
  for (uint32_t i = start; i < end; ++i) entry->_pBlendRate[i] = rate;
}

void SceneObject::endAnimBlendSettingPerBone() {
  BlendInfo* entry = _settingEntry();
  // Kept before the reset, because the count to raise is found by row. The setting closes on every
  // path, including the early return below.
  const int32_t row = _settingRow;
  _settingRow = -1;
  // An entry whose animation was destroyed meanwhile is not counted.
  if (entry == nullptr || entry->_pAnimation == nullptr) return;
  // Held only now that the entry counts, as _appendBlendEntry() does for its entries; an abandoned
  // setting takes no hold.
  entry->_pAnimation->hold();
  ++_pBlendEntryCount[row];
}

// Empties the counted entries and sets the counts to 0. _update() ends its use of the rows with
// this, so blends have to be added again before each update.
void SceneObject::clearBlendInfo() {
  for (uint16_t r = 0; r < _blendRowNum; ++r) {
    for (uint16_t e = 0; e < _pBlendEntryCount[r]; ++e) {
      BlendInfo& entry = _ppBlendInfo[r][e];
      entry._pAnimation = nullptr;
      entry._frame = 0.0f;
      std::fill(entry._pBlendRate, entry._pBlendRate + _blendRateNum, 0.0f);
      entry._rateOffset = 0;
    }
    _pBlendEntryCount[r] = 0;
  }
}

// Nulls the pointer in every slot, not only the counted ones, because an entry being set lies past
// the count. Counts and positions stay as they are, which is why code that walks the rows has to
// test _pAnimation for null.
void SceneObject::_forgetBlendEntries(const Animation* animation) {
  for (uint16_t r = 0; r < _blendRowNum; ++r) {
    for (uint16_t e = 0; e < _blendEntryNum; ++e) {
      if (_ppBlendInfo[r][e]._pAnimation == animation) _ppBlendInfo[r][e]._pAnimation = nullptr;
    }
  }
}

float SceneObject::getBlendRate(const BlendInfo& entry, const _sNode* node) const {
  // Without per-bone blending all nodes share slot 0. The sum is taken in 64 bits so that a large
  // id cannot wrap back into the table; past its end the rate is 0. Offset 10 and id 5 read slot
  // 15.
  const uint64_t index = _bBlendPerBone ? uint64_t{entry._rateOffset} + node->ulID : 0;
  return index < _blendRateNum ? entry._pBlendRate[index] : 0.0f;
}

// ---- Evaluating the rows ----

namespace {

// The row's values of node n for the base animator and the partners of the same form, and the
// base animator's write.
template <class A, class Lookup>
void blendNode(A* base, const SceneObject& object, const SceneObject::BlendInfo* row, uint16_t count, Lookup lookup) {
  const SkeletonFilter* filter = object._pSkeletonFilter;
  _sSceneNode* n = base->_pNode;
  // row[0] must have an animation; updateBlending() checks that before calling. Its values are the
  // starting point and its own rate is not read.
  const bool swap = row[0]._pAnimation->_bSwapLR;
  const float frame = row[0]._frame;
  _sVector3d t = animator::nodeTranslation(*base->_pProperty, n, frame, swap, filter);
  _sQuaternion q = animator::nodeRotation(*base->_pProperty, n, frame, swap);
  _sVector3d s;
  base->_pProperty->calcScale(s, frame);
  // Partners mix in one after another, each into the result so far, so their order matters and a
  // rate of 1 replaces what came before. Where the mix is linear, two partners at 0.5 leave the
  // base 0.25, the first 0.25 and the second 0.5.
  for (uint16_t j = 1; j < count; ++j) {
    const SceneObject::BlendInfo& entry = row[j];
    if (entry._pAnimation == nullptr) continue;
    const A* partner = lookup(*entry._pAnimation, n);
    // A partner that has no animator for this node leaves the running values unchanged.
    if (partner == nullptr) continue;
    const float r = object.getBlendRate(entry, n);
    // Each partner is evaluated with its own swap and its own entry's frame, not with the base's.
    const bool partnerSwap = entry._pAnimation->_bSwapLR;
    partner->calcTranslation(t, entry._frame, r, partnerSwap, filter);
    partner->calcQuaternion(q, entry._frame, r, partnerSwap);
    partner->calcScale(s, entry._frame, r);
  }
  // Written once, after all partners, so the node's matrix stays unchanged while they are being
  // mixed.
  base->update(t, q, s, swap);
}

}  // namespace

void SceneObject::updateBlending() {
  // Rows run in ascending order, and each writes whole local matrices: where two rows drive the
  // same node, the higher row's result stays.
  for (uint16_t r = 0; r < _blendRowNum; ++r) {
    const uint16_t count = _pBlendEntryCount[r];
    const BlendInfo* row = _ppBlendInfo[r];
    // A row whose base entry was forgotten is skipped whole, even if its partners remain.
    if (count == 0 || row[0]._pAnimation == nullptr) continue;
    const Animation& base = *row[0]._pAnimation;
    // The base animation decides which form is used, and the lookup passed on asks the partners
    // for that same form.
    const bool curveForm = base._pNode2AnimatorMap != nullptr && !base._pNode2AnimatorMap->empty();
    for (uint16_t i = 0; i < base._transformAnimatorNum; ++i) {
      if (curveForm) {
        blendNode(base._ppTransformAnimator[i], *this, row, count,
                  [](const Animation& a, _sNode* n) { return a.getAnimator(n); });
      } else if (base._ppPrimitiveAnimator != nullptr) {
        blendNode(base._ppPrimitiveAnimator[i], *this, row, count,
                  [](const Animation& a, _sNode* n) { return a.getPrimitiveAnimator(n); });
      }
    }
  }
}

// ---- The update family ----

void SceneObject::_update(Evaluate how, float frame, bool advanceBlends, bool worldMatrices) {
  if (_pPlayingMap != nullptr) {
    for (auto it = _pPlayingMap->begin(); it != _pPlayingMap->end();) {
      // Taken first: the animation may leave the set during its own update.
      Animation* animation = it->second;
      ++it;
      switch (how) {
        case Evaluate::kADVANCE:
          animation->update();
          break;
        case Evaluate::kAT_FRAME:
          animation->update(frame);
          break;
        case Evaluate::kAGAIN:
          animation->update(animation->_currentFrame);
          break;
      }
    }
  }
  // Runs after the playing animations, so for a node driven by both the blended matrix is the one
  // that remains.
  updateBlending();
  // The blended animations move on only after the rows were evaluated, so this pass used the
  // frames stored in the entries.
  if (advanceBlends) {
    for (uint16_t r = 0; r < _blendRowNum; ++r) {
      for (uint16_t e = 0; e < _pBlendEntryCount[r]; ++e) {
        if (_ppBlendInfo[r][e]._pAnimation != nullptr) _ppBlendInfo[r][e]._pAnimation->updateFrame();
      }
    }
  }
  // Has to follow the advance loop, which still reads the entries and counts.
  clearBlendInfo();
  // Last, because the world matrices are to reflect the local ones written above.
  if (worldMatrices) toWorldMatrix();
}

// The first flag lets blended animations advance, the second refreshes world matrices. Only the
// forms that advance the playing set also advance the blends; an explicit frame, or
// updateLocalMatrixOnly(), leaves their time alone.
void SceneObject::update() { _update(Evaluate::kADVANCE, 0.0f, true, true); }
void SceneObject::update(float frame) { _update(Evaluate::kAT_FRAME, frame, false, true); }
void SceneObject::updateLocalMatrix() { _update(Evaluate::kADVANCE, 0.0f, true, false); }
void SceneObject::updateLocalMatrix(float frame) { _update(Evaluate::kAT_FRAME, frame, false, false); }
void SceneObject::updateLocalMatrixOnly() { _update(Evaluate::kAGAIN, 0.0f, false, false); }
void SceneObject::updateLocalMatrixOnly(float frame) { _update(Evaluate::kAT_FRAME, frame, false, false); }

}  // namespace pelu
