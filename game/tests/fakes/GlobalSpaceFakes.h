// A recording fake of the 2D layer's global space (game/vostmodules/seam/GlobalSpace.h): it
// keeps the module entries, the three maps and the draw-object counter as the real one does,
// logs every filing, removal and replay, and answers a replay with what a test kept for the
// key. The key of a filing is read as the real space reads it: from the module record the
// trunk's data instance selects at that moment.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_trunk.h"

namespace vosttest {

class RecordingGlobalSpace : public iVostGlobalSpace {
public:
  struct Entry {
    _velkTrunkStatus* trunk;
    _velkMomBase* module;
    int32_t key;
  };
  struct Call {
    std::string what;  // "Insert", "Remove", "Replay"
    _velkMomBase* module;
    int32_t key;
  };

  // The authored key of the selected module record; kNoRecord without one.
  static constexpr int32_t kNoRecord = INT32_MIN;
  static int32_t selectedKey(const _velkTrunkStatus* trunk) {
    if (trunk == nullptr || trunk->pDataInst == nullptr || !trunk->pDataInst->_pMomData) return kNoRecord;
    return trunk->pDataInst->_pMomData.controlId();
  }

  void Insert(_velkTrunkStatus* trunk, _velkMomBase* module) override {
    const int32_t key = selectedKey(trunk);
    calls.push_back({"Insert", module, key});
    if (key == kNoRecord || key < 0) return;
    entries.push_back({trunk, module, key});
  }
  void Remove(_velkTrunkStatus* trunk, _velkMomBase* module) override {
    calls.push_back({"Remove", module, 0});
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->trunk == trunk && it->module == module ? entries.erase(it) : it + 1;
    }
  }
  int32_t callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module) override {
    const int32_t key = selectedKey(trunk);
    calls.push_back({"Replay", module, key});
    if (key == kNoRecord) return 0;
    if (key < 0) return key;
    const auto it = replies.find(key);
    return it != replies.end() ? it->second : 0;
  }
  bool findBranchShader(const _velkBranchStatus* branch, int32_t* id) const override {
    const auto it = shaders.find(branch);
    if (it == shaders.end()) return false;
    *id = it->second;
    return true;
  }
  void setBranchShader(_velkBranchStatus* branch, int32_t id) override { shaders[branch] = id; }
  void eraseBranchShader(const _velkBranchStatus* branch) override { shaders.erase(branch); }
  const sDrawParam* findDrawParam(const _velkLeafStatus* leaf) const override {
    const auto it = drawParams.find(leaf);
    return it != drawParams.end() ? &it->second : nullptr;
  }
  void setDrawParam(_velkLeafStatus* leaf, const sDrawParam& p) override { drawParams[leaf] = p; }
  void eraseDrawParam(const _velkLeafStatus* leaf) override { drawParams.erase(leaf); }
  const sDrawParam& getDefaultDrawParam() const override { return defaultParam; }
  _velkMomBase* findShadow(const _velkLeafStatus* leaf) const override {
    const auto it = shadows.find(leaf);
    return it != shadows.end() ? it->second : nullptr;
  }
  void setShadow(_velkLeafStatus* leaf, _velkMomBase* module) override { shadows[leaf] = module; }
  void eraseShadow(const _velkLeafStatus* leaf) override { shadows.erase(leaf); }
  void addDrawObject(int32_t delta) override { drawObjects += delta; }

  // The first module filed under the trunk with the key, or null (the screen objects' lookup).
  _velkMomBase* find(const _velkTrunkStatus* trunk, int32_t key) const {
    for (const Entry& e : entries) {
      if (e.trunk == trunk && e.key == key) return e.module;
    }
    return nullptr;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what ? 1 : 0;
    return n;
  }

  std::vector<Entry> entries;
  std::vector<Call> calls;
  std::map<int32_t, int32_t> replies;
  std::map<const _velkBranchStatus*, int32_t> shaders;
  std::map<const _velkLeafStatus*, sDrawParam> drawParams;
  std::map<const _velkLeafStatus*, _velkMomBase*> shadows;
  sDrawParam defaultParam;
  int32_t drawObjects = 0;
};

// Installs a space for a scope.
class InstalledSpace {
public:
  explicit InstalledSpace(iVostGlobalSpace* space) { iVostGlobalSpace::install(space); }
  ~InstalledSpace() { iVostGlobalSpace::install(nullptr); }
  InstalledSpace(const InstalledSpace&) = delete;
  InstalledSpace& operator=(const InstalledSpace&) = delete;
};

}  // namespace vosttest
