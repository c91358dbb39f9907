// pelu::SceneObject: the scene trees of one scene database (one per skeleton, or one chosen
// skeleton) with the animations bound to them. It binds loaded animation databases as
// animations under 1-based IDs (0 asks for the first free slot), keeps the set of playing
// animations, mixes animations that play on the same nodes through blend rows, runs the
// per-frame update and queues its trees for drawing.
//
// The per-frame update (the update family) runs, in this order: every playing animation in
// ascending ID (the next one taken before each update, since an animation may leave the set
// during its own), the blend rows, the frame steps of the animations held for blending, the
// clearing of the rows, and the trees' world matrices. Because the rows come after the playing
// animations, a blend decides every node that it writes.
//
// A blend row is rebuilt before every update: its first entry is the base, evaluated for every
// node that the base animation drives; each further entry is mixed into the running value with
// its rate for the node (one rate for all nodes, or with per-node blending one per node, laid
// out tree after tree). Appends past the row or entry count, per-node calls on a scene object
// without per-node blending or without a setting under way, and rate indexes past the rates are
// ignored (a rate read there is 0).
//
// The scene object owns its trees, animations, maps and rows; it borrows the scene manager, the
// scene database, the animation databases and the skeleton filter. Everything runs on the
// owner's thread; a copy (clone) may be made on the engine's worker pool (BackgroundCloneUtil),
// reading the source while the owner leaves it alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "animation/Animation.h"
#include "engine/system/WorkerPool.h"
#include "platform/ThreadPool.h"

class _sSceneManager;
class _sTree;
namespace _sSerial {
class _sSceneDatabase;
}

namespace pelu {

class AnimDatabase;
class SkeletonFilter;

class SceneObject {
public:
  static constexpr uint32_t kALL_SKELETONS = 0xFFFFFFFFu;
  static constexpr uint32_t kMAX_ANIMATION_NUM = 0xFFFFu;

  // One blend entry.
  struct BlendInfo {
    Animation* _pAnimation = nullptr;  // null: not in use
    float _frame = 0.0f;
    float* _pBlendRate = nullptr;  // _blendRateNum rates, owned
    uint32_t _rateOffset = 0;      // the tree block the last per-node setting addressed
  };

  // A copy of a scene object made by a job on the engine's worker pool; the owner polls
  // _bFinished. Destroying or reusing a request waits for its queued or running job.
  class BackgroundCloneUtil {
  public:
    BackgroundCloneUtil(const SceneObject* source, SceneObject* destination);
    ~BackgroundCloneUtil();
    BackgroundCloneUtil(const BackgroundCloneUtil&) = delete;
    BackgroundCloneUtil& operator=(const BackgroundCloneUtil&) = delete;

    void init(const SceneObject* source, SceneObject* destination);
    // False, with nothing queued, without a worker pool, without source or destination, or
    // while the job is pending.
    bool executeClone();
    static void proc(void* request, tavlo::WorkerThread* worker);

    bool isFinished() const { return _bFinished.load(std::memory_order_acquire); }

    // Stored by the worker after the copy, with release order.
    std::atomic<bool> _bFinished{false};
    SceneObject* _pDestination;
    tavlo::ThreadPool::Job _job = {nullptr, nullptr, nullptr};
    const SceneObject* _pSource;

  private:
    void _waitJob();

    sWorkerPoolTicket _ticket;
  };

  // An empty scene object that owns nothing (a clone's destination).
  SceneObject();
  // Trees for every skeleton of the database (skeleton -1 in its low 32 bits) or for the one
  // of that index (none past the skeletons; none without a database); slots (at most 65535),
  // blend rows and their entries, all empty. The flag turns on per-node blend rates.
  SceneObject(_sSceneManager* manager, _sSerial::_sSceneDatabase* database, bool blendPerBone, unsigned long skeleton,
              unsigned long animationNum, unsigned long blendRowNum, unsigned long blendEntryNum);
  // destroy().
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Releases everything the scene object owns; it owns nothing afterwards.
  void destroy();

  // ---- Binding ----
  // The ID of a new animation of the database; 0, with nothing made, for a null database, no
  // free slot (id 0), an ID outside 1 to _maxAnimationNum or a slot that holds an animation.
  unsigned long addResource(AnimDatabase* database, unsigned long id, bool byName, bool swap);
  unsigned long addResourceWithTable(AnimDatabase* database, const Animation::MatchingTableElement* table,
                                     unsigned long id, bool swap);
  // One element per compact scene-node record of the database, by order, by name, by the
  // other-side name, or as the flags choose (swap first, then by name).
  void createMatchingTable(const AnimDatabase* database, Animation::MatchingTableElement* table) const;
  void createMatchingTableByName(const AnimDatabase* database, Animation::MatchingTableElement* table) const;
  void createMatchingTableSwapLR(const AnimDatabase* database, Animation::MatchingTableElement* table) const;
  void createMatchingTable(const AnimDatabase* database, bool byName, bool swap,
                           Animation::MatchingTableElement* table) const;
  unsigned long name2id(const char* name) const;
  void destroyAnimation(unsigned long id);
  void destroyAnimation(const char* name);
  void destroyAllAnimation();

  // ---- The playing set ----
  void addPlayingAnimation(Animation* animation);
  // id 0: the animation's own.
  void removePlayingAnimation(Animation* animation, unsigned long id);

  // ---- Every bound animation, in ascending ID ----
  void startAnimation(Animation::PLAY_MODE mode, float frame);
  void stopAnimation();
  void suspendAnimation();
  void restartAnimation();
  void setAnimationSpeed(float speed);
  void updateAnimationState();

  // ---- Blending ----
  void addAnimBlend(Animation* animation, float rate);
  void addAnimBlend(Animation* animation, float rate, float frame, unsigned short row);
  void startAnimBlendSettingPerBone(Animation* animation, float frame, unsigned short row);
  void setBlendRatePerBone(unsigned long node, float rate, unsigned long treeIndex);
  void setBlendRateAllBone(float rate, unsigned long treeIndex);
  void endAnimBlendSettingPerBone();
  void clearBlendInfo();
  void updateBlending();

  // ---- The update family and the trees ----
  void update();
  void update(float frame);
  void updateLocalMatrix();
  void updateLocalMatrix(float frame);
  void updateLocalMatrixOnly();
  void updateLocalMatrixOnly(float frame);
  void setDefaultData();
  void addScene();
  void toWorldMatrix();

  // Makes destination a copy of this scene object (what it owned is released first).
  void clone(SceneObject* destination) const;

  // The rate of an entry for a node; 0 past the rates.
  float getBlendRate(const BlendInfo& entry, const _sNode* node) const;
  // The first rate of tree t's block.
  uint32_t getRateBlockStart(unsigned long treeIndex) const;

  using Name2IdMap = std::map<std::string, uint32_t>;
  using Id2AnimationMap = std::map<uint32_t, Animation*>;

  _sSceneManager* _pSceneManager = nullptr;
  _sTree** _ppTree = nullptr;
  uint32_t _treeNum = 0;
  Animation** _ppAnimation = nullptr;
  uint32_t _maxAnimationNum = 0;
  Name2IdMap* _pName2IdMap = nullptr;
  Id2AnimationMap* _pId2AnimationMap = nullptr;
  BlendInfo** _ppBlendInfo = nullptr;
  uint16_t _blendRowNum = 0;
  uint16_t _blendEntryNum = 0;
  uint16_t* _pBlendEntryCount = nullptr;
  uint16_t _blendRateNum = 0;
  int32_t _settingRow = -1;
  bool _bBlendPerBone = false;
  SkeletonFilter* _pSkeletonFilter = nullptr;
  Id2AnimationMap* _pPlayingMap = nullptr;

private:
  // How each member of the update family updates the playing animations.
  enum class Evaluate { kADVANCE, kAT_FRAME, kAGAIN };
  void _update(Evaluate how, float frame, bool advanceBlends, bool worldMatrices);
  // The slot of a new animation (id 0: the first free one); 0 when it cannot take one.
  uint32_t _chooseId(unsigned long id) const;
  // Enters a new animation under its ID.
  unsigned long _enterAnimation(Animation* animation);
  // Blend entries of the animation lose it (the animation goes).
  void _forgetBlendEntries(const Animation* animation);
  void _appendBlendEntry(Animation* animation, float rate, float frame, unsigned short row);
  BlendInfo* _settingEntry() const;
  void _createBlendRows(uint16_t rows, uint16_t entries, uint16_t rates);
  void _releaseBlendRows();
  template <class F>
  void _forEachAnimation(F f) const;
};

}  // namespace pelu
