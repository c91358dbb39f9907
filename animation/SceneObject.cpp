// The scene object: construction and release, binding animations, the playing set, the
// operations on every animation, the matching tables and the trees.
#include "animation/SceneObject.h"

#include <algorithm>

#include "animation/AnimDatabase.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/node/zirn_tree.h"

namespace pelu {

// Binds animations to a set of trees and keeps the lookups between names, IDs and animations in
// step. An animation enters through _chooseId and _enterAnimation, which fill its slot and both
// lookup maps, and leaves through destroyAnimation, which also takes it out of the playing set and
// the blend entries before deleting it. ID n lives in slot n - 1, so 0 is free to mean failure or
// no choice. Operations on all animations walk the ID map, and the matching tables share one loop
// that is given a search function. After destroy the maps are null and the slot count is 0, so
// lookups, bindings and walks find nothing to do.
SceneObject::SceneObject() = default;

SceneObject::SceneObject(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, bool blendPerBone,
                         unsigned long skeleton, unsigned long animationNum, unsigned long blendRowNum,
                         unsigned long blendEntryNum)
    : _pSceneManager(manager) {
  if (database != nullptr) {
    // The skeleton count is a 16-bit count; -1 of any width means every skeleton.
    const uint32_t count = static_cast<uint16_t>(database->getSkeletonNumber());
    const uint32_t chosen = static_cast<uint32_t>(skeleton);
    const uint32_t first = chosen == kALL_SKELETONS ? 0 : chosen;
    // With 3 skeletons, kALL_SKELETONS gives 3 trees from skeleton 0 on, index 1 gives one tree
    // for skeleton 1, and index 3 gives none.
    _treeNum = chosen == kALL_SKELETONS ? count : (chosen < count ? 1 : 0);
    if (_treeNum != 0) {
      _ppTree = new _sTree*[_treeNum];
      for (uint32_t i = 0; i < _treeNum; ++i) {
        _ppTree[i] = new _sTree;
        _ppTree[i]->initialize(manager, database, database->getSkeleton(static_cast<int32_t>(first + i)));
      }
    }
  }
  // IDs are handed to Animation as unsigned short, so a slot past 65535 could not be numbered.
  _maxAnimationNum = static_cast<uint32_t>(std::min<unsigned long>(animationNum, kMAX_ANIMATION_NUM));
  // The trailing parentheses null the slots, and a null slot is what _chooseId takes for free.
  _ppAnimation = _maxAnimationNum != 0 ? new Animation*[_maxAnimationNum]() : nullptr;
  _pName2IdMap = new Name2IdMap;
  _pId2AnimationMap = new Id2AnimationMap;
  _bBlendPerBone = blendPerBone;
  uint32_t rates = 1;
  // Needs the trees built above, since it adds up their node counts: trees of 20 and 35 nodes give
  // 55 rates per entry. Without per-node blending a single rate serves all nodes.
  if (blendPerBone) rates = getRateBlockStart(_treeNum);
  _createBlendRows(static_cast<uint16_t>(blendRowNum), static_cast<uint16_t>(blendEntryNum),
                   static_cast<uint16_t>(rates));
  _pPlayingMap = new Id2AnimationMap;
}

SceneObject::~SceneObject() { destroy(); }

void SceneObject::_createBlendRows(uint16_t rows, uint16_t entries, uint16_t rates) {
  _blendRowNum = rows;
  _blendEntryNum = entries;
  _blendRateNum = rates;
  _settingRow = -1;
  if (rows == 0) return;
  _pBlendEntryCount = new uint16_t[rows]();
  _ppBlendInfo = new BlendInfo*[rows];
  for (uint16_t r = 0; r < rows; ++r) {
    _ppBlendInfo[r] = new BlendInfo[entries];
    for (uint16_t e = 0; e < entries; ++e) _ppBlendInfo[r][e]._pBlendRate = new float[rates]();
  }
}

void SceneObject::_releaseBlendRows() {
  delete[] _pBlendEntryCount;
  _pBlendEntryCount = nullptr;
  // The rate arrays hang off the entries, so they go before their row, and the row and entry
  // counts must still hold the allocated sizes here; they are cleared only afterwards.
  for (uint16_t r = 0; _ppBlendInfo != nullptr && r < _blendRowNum; ++r) {
    for (uint16_t e = 0; e < _blendEntryNum; ++e) delete[] _ppBlendInfo[r][e]._pBlendRate;
    delete[] _ppBlendInfo[r];
  }
  delete[] _ppBlendInfo;
  _ppBlendInfo = nullptr;
  _blendRowNum = 0;
  _blendEntryNum = 0;
  _settingRow = -1;
}

// Nulling the pointers and clearing the sizes lets this run twice, as when the destructor follows
// an explicit call: the second run finds nothing to delete.
void SceneObject::destroy() {
  delete _pPlayingMap;
  _pPlayingMap = nullptr;
  _releaseBlendRows();
  delete _pName2IdMap;
  _pName2IdMap = nullptr;
  delete _pId2AnimationMap;
  _pId2AnimationMap = nullptr;
  for (uint32_t i = 0; _ppTree != nullptr && i < _treeNum; ++i) delete _ppTree[i];
  delete[] _ppTree;
  _ppTree = nullptr;
  _treeNum = 0;
  for (uint32_t i = 0; _ppAnimation != nullptr && i < _maxAnimationNum; ++i) delete _ppAnimation[i];
  delete[] _ppAnimation;
  _ppAnimation = nullptr;
  _maxAnimationNum = 0;
}

// ---- Binding ----

uint32_t SceneObject::_chooseId(unsigned long id) const {
  // With slots 0 and 1 taken and slot 2 empty, a request for 0 yields ID 3, while a request for 2
  // yields 0 because slot 1 is in use.
  if (id == 0) {
    for (uint32_t i = 0; i < _maxAnimationNum; ++i) {
      if (_ppAnimation[i] == nullptr) return i + 1;
    }
    return 0;
  }
  // The range test must come first: it keeps id - 1 inside the array, and after destroy, when the
  // limit is 0, it keeps the null array from being read.
  if (id > _maxAnimationNum || _ppAnimation[id - 1] != nullptr) return 0;
  return static_cast<uint32_t>(id);
}

// Expects an ID that _chooseId has just granted. emplace leaves an existing key alone: if IDs 2
// and 5 are entered in that order under one name, name2id gives 2 and the other is reached only by
// its ID.
unsigned long SceneObject::_enterAnimation(Animation* animation) {
  const uint32_t id = animation->_id;
  _ppAnimation[id - 1] = animation;
  // The first animation of a name keeps it, and the first of an ID.
  _pName2IdMap->emplace(animation->_pAnimDatabase->getAnimationName(), id);
  _pId2AnimationMap->emplace(id, animation);
  return id;
}

unsigned long SceneObject::addResource(AnimDatabase* database, unsigned long id, bool byName, bool swap) {
  if (database == nullptr) return 0;
  const uint32_t chosen = _chooseId(id);
  if (chosen == 0) return 0;
  // The ID is settled before the animation is made, so a refusal leaves nothing to undo.
  // destroyAnimation reads the name from the database again, so the borrowed database must outlive
  // the binding.
  return _enterAnimation(new Animation(this, database, static_cast<unsigned short>(chosen), byName, swap));
}

unsigned long SceneObject::addResourceWithTable(AnimDatabase* database, const Animation::MatchingTableElement* table,
                                                unsigned long id, bool swap) {
  if (database == nullptr) return 0;
  const uint32_t chosen = _chooseId(id);
  if (chosen == 0) return 0;
  return _enterAnimation(new Animation(this, database, static_cast<unsigned short>(chosen), table, swap));
}

unsigned long SceneObject::name2id(const char* name) const {
  // The lookup builds a std::string from the name, which must not be null.
  if (name == nullptr || _pName2IdMap == nullptr) return 0;
  const auto it = _pName2IdMap->find(name);
  return it != _pName2IdMap->end() ? it->second : 0;
}

void SceneObject::destroyAnimation(unsigned long id) {
  if (id == 0 || id > _maxAnimationNum || _ppAnimation[id - 1] == nullptr) return;
  Animation* animation = _ppAnimation[id - 1];
  // The name goes whichever animation it names.
  _pName2IdMap->erase(animation->_pAnimDatabase->getAnimationName());
  // The maps and blend entries hold plain pointers, so they must lose the animation before the
  // delete below, or a later walk would follow a dangling one.
  _pId2AnimationMap->erase(static_cast<uint32_t>(id));
  _pPlayingMap->erase(static_cast<uint32_t>(id));
  _forgetBlendEntries(animation);
  delete animation;
  _ppAnimation[id - 1] = nullptr;
}

void SceneObject::destroyAnimation(const char* name) {
  const unsigned long id = name2id(name);
  if (id != 0) destroyAnimation(id);
}

void SceneObject::destroyAllAnimation() {
  // Goes slot by slot through destroyAnimation, so the playing set and blend entries are cleaned
  // up too. The slot array stays, and its IDs can be given out again.
  for (uint32_t i = 0; i < _maxAnimationNum; ++i) destroyAnimation(i + 1);
  if (_pName2IdMap != nullptr) _pName2IdMap->clear();
  if (_pId2AnimationMap != nullptr) _pId2AnimationMap->clear();
}

// ---- The playing set ----

void SceneObject::addPlayingAnimation(Animation* animation) {
  // Adding an animation twice leaves one entry, since the map is keyed by ID.
  if (animation == nullptr || _pPlayingMap == nullptr) return;
  (*_pPlayingMap)[animation->_id] = animation;
}

void SceneObject::removePlayingAnimation(Animation* animation, unsigned long id) {
  if (_pPlayingMap == nullptr) return;
  // A nonzero id wins over the animation, which may then be null. With neither given, key 0 is
  // erased, an ID that _chooseId never grants.
  if (id == 0 && animation != nullptr) id = animation->_id;
  _pPlayingMap->erase(static_cast<uint32_t>(id));
}

// ---- Every bound animation ----

template <class F>
void SceneObject::_forEachAnimation(F f) const {
  // The callback must not destroy an animation, because erasing the current entry would invalidate
  // this loop's iterator. Changes to the playing set are no problem, as that is a separate map.
  if (_pId2AnimationMap == nullptr) return;
  for (const auto& entry : *_pId2AnimationMap) f(*entry.second);
}

void SceneObject::startAnimation(Animation::PLAY_MODE mode, float frame) {
  _forEachAnimation([&](Animation& a) { a.start(mode, frame); });
}

void SceneObject::stopAnimation() {
  _forEachAnimation([](Animation& a) { a.stop(0.0f); });
}

void SceneObject::suspendAnimation() {
  _forEachAnimation([](Animation& a) { a.suspend(); });
}

void SceneObject::restartAnimation() {
  _forEachAnimation([](Animation& a) { a.restart(); });
}

void SceneObject::setAnimationSpeed(float speed) {
  // Reaches only the animations bound at this moment; one added later is not given this speed.
  _forEachAnimation([&](Animation& a) { a._speed = speed; });
}

void SceneObject::updateAnimationState() {
  // Each animation takes both steps before the next one starts, and bound animations outside the
  // playing set are included.
  _forEachAnimation([](Animation& a) {
    a.updateFrame();
    a.updateState();
  });
}

// ---- Matching tables ----

namespace {

using Search = _sSceneNode* (*)(const SceneObject*, const SceneNodePropertyPrimitive*, unsigned long, unsigned long*);

// The caller provides the table, with room for as many elements as the database has compact
// records. Element i belongs to record i, and a null name marks a record for which no node was
// found.
void fillTable(const SceneObject* object, const AnimDatabase* database, Animation::MatchingTableElement* table,
               Search search) {
  if (database == nullptr || table == nullptr) return;
  const auto& records = database->_sceneNodePrimitiveVector;
  for (int32_t i = 0; i < records._size; ++i) {
    unsigned long tree = 0;
    const _sSceneNode* node = search(object, &records._pData[i], static_cast<unsigned long>(i), &tree);
    table[i]._pName = node != nullptr ? node->getName() : nullptr;
    table[i]._treeIndex = node != nullptr ? static_cast<uint32_t>(tree) : 0;
  }
}

}  // namespace

void SceneObject::createMatchingTable(const AnimDatabase* database, Animation::MatchingTableElement* table) const {
  fillTable(this, database, table,
            [](const SceneObject* o, const SceneNodePropertyPrimitive* r, unsigned long i, unsigned long* t) {
              // The lambdas capture nothing, so that they convert to the plain Search pointer;
              // this one passes the record's index on, while the two below ignore it.
              return Animation::searchSceneNode(o, i, r, t);
            });
}

void SceneObject::createMatchingTableByName(const AnimDatabase* database,
                                            Animation::MatchingTableElement* table) const {
  fillTable(this, database, table,
            [](const SceneObject* o, const SceneNodePropertyPrimitive* r, unsigned long, unsigned long* t) {
              return Animation::searchSceneNodeByName(o, r, t);
            });
}

void SceneObject::createMatchingTableSwapLR(const AnimDatabase* database,
                                            Animation::MatchingTableElement* table) const {
  fillTable(this, database, table,
            [](const SceneObject* o, const SceneNodePropertyPrimitive* r, unsigned long, unsigned long* t) {
              return Animation::searchSceneNodeSwapLR(o, r, t);
            });
}

void SceneObject::createMatchingTable(const AnimDatabase* database, bool byName, bool swap,
                                      Animation::MatchingTableElement* table) const {
  if (swap) {
    createMatchingTableSwapLR(database, table);
  } else if (byName) {
    createMatchingTableByName(database, table);
  } else {
    createMatchingTable(database, table);
  }
}

// ---- Trees ----

void SceneObject::setDefaultData() {
  for (uint32_t i = 0; i < _treeNum; ++i) _ppTree[i]->setDefaultData();
}

void SceneObject::addScene() {
  for (uint32_t i = 0; i < _treeNum; ++i) _ppTree[i]->addScene(static_cast<_sSceneManager*>(nullptr));
}

void SceneObject::toWorldMatrix() {
  for (uint32_t i = 0; i < _treeNum; ++i) _ppTree[i]->update();
}

// Trees of 20, 35 and 10 nodes have blocks starting at 0, 20 and 55. An index at or past the tree
// count gives the total, 65, which is how the constructor sizes the rates.
uint32_t SceneObject::getRateBlockStart(unsigned long treeIndex) const {
  uint32_t start = 0;
  for (uint32_t t = 0; t < _treeNum && t < treeIndex; ++t) start += _ppTree[t]->ulNextNodeID;
  return start;
}

}  // namespace pelu
