// The null default of the global space: it files nothing and finds nothing.
#include "game/vostmodules/seam/GlobalSpace.h"

namespace {

// Stands in while no global space is installed, so modules can call current() without a null test.
// Setters drop their arguments and lookups report nothing found, which sends callers down their
// default path.
class cNullVostGlobalSpace final : public iVostGlobalSpace {
public:
  void Insert(_velkTrunkStatus*, _velkMomBase*) override {}
  void Remove(_velkTrunkStatus*, _velkMomBase*) override {}
  int32_t callbackMakeMomentum(_velkTrunkStatus*, _velkMomBase*) override { return 0; }
  // The output is left untouched, so a caller must look at the result before reading it.
  bool findBranchShader(const _velkBranchStatus*, int32_t*) const override { return false; }
  void setBranchShader(_velkBranchStatus*, int32_t) override {}
  void eraseBranchShader(const _velkBranchStatus*) override {}
  const sDrawParam* findDrawParam(const _velkLeafStatus*) const override { return nullptr; }
  void setDrawParam(_velkLeafStatus*, const sDrawParam&) override {}
  void eraseDrawParam(const _velkLeafStatus*) override {}
  const sDrawParam& getDefaultDrawParam() const override { return _default; }
  _velkMomBase* findShadow(const _velkLeafStatus*) const override { return nullptr; }
  void setShadow(_velkLeafStatus*, _velkMomBase*) override {}
  void eraseShadow(const _velkLeafStatus*) override {}
  void addDrawObject(int32_t) override {}

private:
  // Keeps the struct's initial values, as nothing here writes to it; a member, so the returned
  // reference stays valid.
  sDrawParam _default;
};

cNullVostGlobalSpace g_nullSpace;

}  // namespace

// Chosen anew on each call, so a reference kept across an install may name the earlier space.
iVostGlobalSpace& iVostGlobalSpace::current() { return _pInstalled != nullptr ? *_pInstalled : g_nullSpace; }
