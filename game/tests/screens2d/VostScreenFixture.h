// What the entry and selection screens' tests share: the 2D layer fixture with the data tree's
// screen resources written, an input driver whose pressed word the test scripts, the game
// clock moved by hand, the interface cues heard, and the screens' resources loaded as their
// owners load them (one data instance each, the sub-panels started on it).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/camera/CourseCodeNames.h"
#include "game/input/Ui.h"
#include "files/FileManager.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSound.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "tools/mkvelostra/VostEntryScreens.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/render/xol_object3d.h"

namespace vostlayer_test {

// An input driver whose words only the test writes.
class ScriptedUi : public cUi {
public:
  void execute() override {}
  void postExecute() override {}

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// A course table of the first n code names, in order, all selectable; the first five on the
// display order. Published for its life.
class CourseTable : public cCourseDB {
public:
  explicit CourseTable(int32_t n = course_names::kCourseCount) {
    slCourseCount = n;
    pCourses = std::make_unique<cCourseData[]>(static_cast<size_t>(std::max(n, 1)));
    pDisplayOrder = std::make_unique<int32_t[]>(static_cast<size_t>(std::max(n, 1)));
    for (int32_t i = 0; i < n; ++i) {
      std::strcpy(pCourses[i].szIdentifier, course_names::kCodeName[i]);
      pCourses[i].ulFlags = 1;
      pDisplayOrder[i] = i < 5 ? i : -1;
    }
    publish();
  }
  ~CourseTable() override { unpublish(); }
};

inline std::vector<std::string>& heardCues() {
  static std::vector<std::string> cues;
  return cues;
}

class VostScreenFixture : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    heardCues().clear();
    previous_ = vostSetCueObserver([](const char* cue) { heardCues().emplace_back(cue); });
  }
  void TearDown() override {
    vostSetCueObserver(previous_);
    tInterfaceSupport<cUi>::pInstance = nullptr;
    for (auto& d : data_) d->destroy();
    data_.clear();
    for (auto& s : storages_) s->destroy();
    storages_.clear();
    VostLayerFixture::TearDown();
  }

  // The game resource's data instance (the Japanese folder), kept by the fixture.
  VelkDataInst* load(const char* name) {
    data_.push_back(std::make_unique<cVostData>());
    data_.back()->initialize(VOST_GAMEPATH_JP(name));
    return data_.back()->getDataInst();
  }

  // One tick of a screen with this pressed word (cleared afterwards).
  template <class Screen>
  void press(Screen& s, uint32_t word, int32_t ms = 16) {
    advance(ms);
    ui_.ulTrg = word;
    if constexpr (requires { s.tick(1.0f); }) {
      s.tick(1.0f);
    } else {
      s.tick();
    }
    ui_.ulTrg = 0;
  }

  // The text of a one-text module (UCS-2 units up to the terminator).
  static std::u16string textOf(const cVostEffect& e, int32_t key) {
    const auto* m = dynamic_cast<const _velmFiTDraw2*>(e.getMom(key));
    if (m == nullptr) return u"<none>";
    return std::u16string(reinterpret_cast<const char16_t*>(m->line.usText));
  }
  static std::u16string lineOf(const cVostEffect& e, int32_t key, int32_t line) {
    const auto* m = dynamic_cast<const _velmFiTArrayText2*>(e.getMom(key));
    if (m == nullptr || m->line(line) == nullptr) return u"<none>";
    return std::u16string(reinterpret_cast<const char16_t*>(m->line(line)->usText));
  }
  // The kept call of (control id, index) of the effect's trunk, or null.
  static const cVostSoftCtrlStack::sSoftCtrlPacket* kept(const cVostEffect& e, int32_t key, int32_t index = 0) {
    cVostSoftCtrlStack* s = stack();
    if (s == nullptr || e.getStatus() == nullptr) return nullptr;
    for (uint32_t i = 0; i < s->getSize(); ++i) {
      const auto* p = s->getPacket(i);
      if (p->isUsed() && p->pTrunk == e.getStatus() && p->slControlId == key && p->slIndex == index) return p;
    }
    return nullptr;
  }
  static cVostBlock blockOf(const cVostEffect& e, int32_t key) {
    const _velqMomParam* p = e.getMomParam(key);
    return p != nullptr ? cVostBlock(*p) : cVostBlock();
  }
  // Whether the list of (branch, first selector) in force is `second`: its marker module is
  // filed (the layouts of tools/mkvelostra/VostEntryScreens.cpp).
  static bool listShown(const cVostEffect& e, int32_t branch, int32_t first, int32_t second) {
    return e.getMom(mkvelostra::screenListMarker(branch, first, second)) != nullptr;
  }
  // Whether the last module-list switch was to this list (branch 0, first selector 0 unless
  // given).
  static bool listInForce(const cVostObject& o, uint32_t second, uint32_t first = 0, uint32_t branch = 0) {
    return o.ulSwapSecond == second && o.ulSwapFirst == first && o.ulSwapBranch == branch;
  }

  // A storage that has read every file of the list (as the screens' owners load them), kept by
  // the fixture until the data instances that may show its pictures are gone.
  cResourceStorage* loadedStorage(const cResourceList& list) {
    storages_.push_back(std::make_unique<cResourceStorage>());
    cResourceStorage* storage = storages_.back().get();
    storage->initialize(&list);
    // Bounded by time, not by passes: on a loaded machine the loading job may not run at all
    // during many thousand passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!storage->isCompletedLoad() && std::chrono::steady_clock::now() < until) {
      gorlan::FileManager::_pInstance->execute();
      storage->updateLoadingState(10);
      if (!storage->isCompletedLoad()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return storage;
  }
  // The picture database standing in the slot of the virtual id, or null.
  static const _sSerial::_sSceneDatabase* pictureOf(const VelkDataInst* data, int32_t virtualId) {
    if (data == nullptr) return nullptr;
    for (uint32_t i = 0; i < data->_resourceNum; ++i) {
      if (data->_pVirtualId[i] != virtualId || data->GetResourceType(i) != kVelkResourceTexture) continue;
      return static_cast<const XolTexture*>(data->GetResourcePtr(i))->_pDatabase;
    }
    return nullptr;
  }

  ScriptedUi ui_;
  VostCueObserver previous_ = nullptr;
  std::vector<std::unique_ptr<cVostData>> data_;
  std::vector<std::unique_ptr<cResourceStorage>> storages_;
};

}  // namespace vostlayer_test
