// iVostGlobalSpace: the game's 2D global space as the game's draw modules use it. Every filed
// module enters itself under its trunk status with the authored key of the module record
// selected while it is made, so that the screen objects find it by key; its destructor takes
// its entries out again. Modules made by a list swap ask it to replay the setter calls the
// screen objects kept for their key. Beside that it holds three small maps the modules share:
// the shader preset a branch's primitive shader module chose, the draw parameters of a leaf
// (with one default entry for leaves without one) and the shadow draw module of a leaf; and
// the count of live quad batches and model sets.
//
// The 2D layer's global space implements it and installs itself while it exists. Until then
// (and in a program without screens) the null default stands: nothing is filed, every lookup
// finds nothing, the default draw parameters are {off, 0} and a replay answers 0.
//
// Main thread only.
#pragma once

#include <cstdint>

class _velkMomBase;
struct _velkBranchStatus;
struct _velkLeafStatus;
struct _velkTrunkStatus;

// The draw parameters of a leaf: they apply when enabled is set and the sort group is not 0.
struct sDrawParam {
  bool bEnable = false;
  int32_t slSortGroup = 0;
};

class iVostGlobalSpace {
public:
  virtual ~iVostGlobalSpace() = default;

  // ---- The module multimap ----
  // Files {module, authored key} under the trunk status, the key read from the module record
  // the trunk's data instance selects now; a negative key files nothing.
  virtual void Insert(_velkTrunkStatus* trunk, _velkMomBase* module) = 0;
  // Takes every entry of the module under the trunk status out.
  virtual void Remove(_velkTrunkStatus* trunk, _velkMomBase* module) = 0;
  // Replays the kept setter calls of the selected record's key onto the module: the key when
  // it is negative, 0 without a selected record, else what the replay answers.
  virtual int32_t callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module) = 0;

  // ---- The branch shader map (branch status -> shader preset id) ----
  // True and *shaderId when the branch has an entry.
  virtual bool findBranchShader(const _velkBranchStatus* branch, int32_t* shaderId) const = 0;
  // Made when missing, overwritten when present.
  virtual void setBranchShader(_velkBranchStatus* branch, int32_t shaderId) = 0;
  virtual void eraseBranchShader(const _velkBranchStatus* branch) = 0;

  // ---- The draw-parameter map (leaf status -> sDrawParam) ----
  // The leaf's entry, or null.
  virtual const sDrawParam* findDrawParam(const _velkLeafStatus* leaf) const = 0;
  virtual void setDrawParam(_velkLeafStatus* leaf, const sDrawParam& param) = 0;
  virtual void eraseDrawParam(const _velkLeafStatus* leaf) = 0;
  // The entry of every leaf without one.
  virtual const sDrawParam& getDefaultDrawParam() const = 0;

  // ---- The shadow map (leaf status -> its shadow draw module) ----
  virtual _velkMomBase* findShadow(const _velkLeafStatus* leaf) const = 0;
  virtual void setShadow(_velkLeafStatus* leaf, _velkMomBase* module) = 0;
  virtual void eraseShadow(const _velkLeafStatus* leaf) = 0;

  // ---- The draw-object counter (live quad batches and model sets; nothing reads it) ----
  virtual void addDrawObject(int32_t delta) = 0;

  // The installed space, or null.
  static iVostGlobalSpace* get() { return _pInstalled; }
  // The installed space, or the null default.
  static iVostGlobalSpace& current();
  // Null goes back to the null default.
  static void install(iVostGlobalSpace* space) { _pInstalled = space; }

private:
  static inline iVostGlobalSpace* _pInstalled = nullptr;
};
