// cGlobalSpace: the 2D layer's one global space, the game's implementation of the draw
// modules' seam (game/vostmodules/seam/GlobalSpace.h). It files every filed module under its
// trunk status with the control id of its authored record, so that screen objects reach the
// modules of their own trunk by control id (find), owns the soft-control stack of kept setter
// calls and replays them when a module's chain is set up, and holds the maps the draw modules
// share (branch shader, draw parameters, shadow modules) and the count of live drawing objects.
//
// The 2D layer manager creates it (create: the space, its stack, installed as the seam) and
// Finalize takes it down again. cVostGlobalSpace gives the static operations the modules and
// the screen objects call.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "game/vostmodules/seam/GlobalSpace.h"

class cVostSoftCtrlStack;

// One filed module: the module, then the control id of its record.
struct _MomentumStruct {
  _velkMomBase* pMomentum = nullptr;
  int32_t slControlId = 0;
};

class cGlobalSpace final : public iVostGlobalSpace {
public:
  // Entries of one trunk status keep their insertion order (a multimap inserts at the end of
  // the key's range); keys compare as pointers by std::less, a total order.
  using GlobalMap = std::multimap<const _velkTrunkStatus*, _MomentumStruct, std::less<const _velkTrunkStatus*>>;

  static cGlobalSpace* s_pGlobalSpace;

  // Every container empty, both counts 0, no stack.
  cGlobalSpace();
  ~cGlobalSpace() override;
  cGlobalSpace(const cGlobalSpace&) = delete;
  cGlobalSpace& operator=(const cGlobalSpace&) = delete;

  // Unless a space exists: makes it with a stack of `packets` packets, stores it in
  // s_pGlobalSpace and installs it as the seam. The space.
  static cGlobalSpace* create(unsigned long packets);
  // When a space exists: destroys and deletes the stack, releases every container, deletes the
  // space and uninstalls it. s_pGlobalSpace is null afterwards in every case. Modules still
  // filed are not touched.
  static void Finalize();

  // The first module filed under the trunk with the control id; null when none.
  _velkMomBase* find(const _velkTrunkStatus* trunk, int32_t controlId) const;

  // ---- iVostGlobalSpace ----
  void Insert(_velkTrunkStatus* trunk, _velkMomBase* module) override;
  void Remove(_velkTrunkStatus* trunk, _velkMomBase* module) override;
  int32_t callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module) override;
  bool findBranchShader(const _velkBranchStatus* branch, int32_t* shaderId) const override;
  void setBranchShader(_velkBranchStatus* branch, int32_t shaderId) override;
  void eraseBranchShader(const _velkBranchStatus* branch) override;
  const sDrawParam* findDrawParam(const _velkLeafStatus* leaf) const override;
  void setDrawParam(_velkLeafStatus* leaf, const sDrawParam& param) override;
  void eraseDrawParam(const _velkLeafStatus* leaf) override;
  const sDrawParam& getDefaultDrawParam() const override { return _defaultDrawParam; }
  _velkMomBase* findShadow(const _velkLeafStatus* leaf) const override;
  void setShadow(_velkLeafStatus* leaf, _velkMomBase* module) override;
  void eraseShadow(const _velkLeafStatus* leaf) override;
  void addDrawObject(int32_t delta) override { slDrawObjectCount += delta; }

  // The leaf's draw-parameter entry, made as {false, 0} when missing.
  sDrawParam& drawParamOf(const _velkLeafStatus* leaf) { return drawParamMap[leaf]; }

  // ---- The record, in order ----
  GlobalMap globalMap;
  std::map<const _velkBranchStatus*, int32_t, std::less<const _velkBranchStatus*>> branchMap;
  std::map<const _velkLeafStatus*, sDrawParam, std::less<const _velkLeafStatus*>> drawParamMap;
  std::map<const _velkLeafStatus*, _velkMomBase*, std::less<const _velkLeafStatus*>> leafMomMap;
  int32_t slFiledCount = 0;
  cVostSoftCtrlStack* pSoftCtrlStack = nullptr;
  int32_t slDrawObjectCount = 0;
  // Counts every change of the global multimap: lookups cached against an older count are
  // stale.
  uint32_t ulGeneration = 0;
  // Held with the record and released by Finalize; nothing uses them.
  std::map<const _velkLeafStatus*, int32_t, std::less<const _velkLeafStatus*>> leafValueMap;
  std::list<std::string> nameListA;
  std::list<std::string> nameListB;

private:
  sDrawParam _defaultDrawParam;
};

// The static operations of the global space. Without a space every one does nothing and
// finds nothing.
class cVostGlobalSpace {
public:
  // Files the module under the trunk with the control id of the record at the trunk's data
  // instance's module cursor; a negative id (or no record) files nothing.
  static void Insert(_velkTrunkStatus* trunk, _velkMomBase* module);
  // The replay hook of the modules' _swapCallback: 0 without a current record, a negative id
  // as it is, else the kept calls of (trunk, the current record's id) replayed (the count).
  static int32_t callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module);
  static _velkMomBase* find(const _velkTrunkStatus* trunk, int32_t controlId);
  static cVostSoftCtrlStack* getSoftCtrlStack();
  // The multimap's change count (0 without a space).
  static uint32_t getGeneration() {
    return cGlobalSpace::s_pGlobalSpace != nullptr ? cGlobalSpace::s_pGlobalSpace->ulGeneration : 0;
  }
};
